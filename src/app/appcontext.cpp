/*
 * Builds the context's two catalogue pop-up menus, one for products and one for paints, over the
 * main data's lists, and deletes both in the destructor.
 */
#include "appcontext.h"

#include "cataloguemenu.h"
#include "db/maindata.h"

AppContext::AppContext(MainData &data, Dialogs &dialogs, const QString &programFolder)
    : m_data(data), m_dialogs(dialogs), m_programFolder(programFolder)
{
    pm1 = new CatalogueMenu(dialogs, data.ZQ_exe, Catalogue::Products, data.ZQ_type_products);
    pm1->setObjectName(QStringLiteral("pm1"));
    pm3 = new CatalogueMenu(dialogs, data.ZQ_exe, Catalogue::Paints, data.ZQ_type_paints);
    pm3->setObjectName(QStringLiteral("pm3"));
}

AppContext::~AppContext()
{
    delete pm1;
    delete pm3;
}
