/*
 * Holds references to the shared data and the dialogs and the data folder, names the shared lists
 * by the names windows and tests look them up by, and builds the two catalogue menus, pm1 for
 * products and pm3 for paints.
 */
#include "main/appcontext.h"

#include "catalogues/cataloguemenu.h"
#include "db/maindata.h"

AppContext::AppContext(MainData &data, Dialogs &dialogs, const QString &dataFolder)
    : m_data(data), m_dialogs(dialogs), m_dataFolder(dataFolder)
{
    // The shared lists go by the names the windows and their tests know them by.
    data.products.setName(QStringLiteral("ZQ_type_products"));
    data.materials.setName(QStringLiteral("ZQ_type_materials"));
    data.paints.setName(QStringLiteral("ZQ_type_paints"));
    data.orders.setName(QStringLiteral("ZQ_order"));
    data.orderLines.setName(QStringLiteral("ZQ_nomenkl"));
    data.lastLine.setName(QStringLiteral("ZQ_count_nom"));
    // The menus get no Qt parent; the destructor deletes them, so the context owns them.
    pm1 = new CatalogueMenu(dialogs, data.runner, Catalogue::Products, data.products);
    pm1->setObjectName(QStringLiteral("pm1"));
    pm3 = new CatalogueMenu(dialogs, data.runner, Catalogue::Paints, data.paints);
    pm3->setObjectName(QStringLiteral("pm3"));
}

AppContext::~AppContext()
{
    delete pm1;
    delete pm3;
}
