/*
 * Configures the shared picker for materials: the list opens with the materials ordered by name,
 * the material name field is what goes into the project line, and a double click keeps the window
 * open. A catalogue menu is hung on the grid.
 */
#include "selection/selmatform.h"

#include "catalogues/cataloguemenu.h"
#include "db/names.h"
#include "db/statements.h"
#include "main/appcontext.h"
#include "db/maindata.h"

namespace {

const QList<DataGrid::Column> kColumns = {
    {schema::fmaterial_name, QStringLiteral("Наименование"), 353},
    {schema::fmaterial_sign, QStringLiteral("Обозначение"), 114},
    {schema::fmaterial_price_n, QStringLiteral("Расценка за шт."), 0},
    {schema::fmaterial_price_m2, QStringLiteral("Расценка за м2"), 88},
    {schema::fmaterial_price_m, QStringLiteral("Расценка за м"), 95},
};

}  // namespace

SelMatForm::SelMatForm(AppContext &context, QWidget *parent)
    : PickerForm(
        context,
        {FilterKind::Materials, "ZQ_type_materials", statements::kMaterialsByName, schema::fmaterial_name, true},
        kColumns, parent)
{
    setObjectName(QStringLiteral("F_sel_mat"));
    setWindowTitle(QStringLiteral("Выбор материала"));
    // The menu works on the picker's own list, so its commands act on the record current in this
    // grid.
    pm2 = new CatalogueMenu(context.dialogs(), context.data().runner, Catalogue::Materials, list(), this);
    pm2->setObjectName(QStringLiteral("pm2"));
    DBGrid1->setPopupMenu(pm2);
}
