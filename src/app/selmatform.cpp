/*
 * Configures the shared picker for materials, naming the fields by literal strings. The list opens
 * with the materials ordered by name, "fmaterial_name" is written into the project line, and a
 * double click keeps the window open. A catalogue menu runs through the context's ZQ_exe.
 */
#include "selmatform.h"

#include "cataloguemenu.h"
#include "db/statements.h"
#include "appcontext.h"
#include "db/maindata.h"

namespace {

const QList<DataGrid::Column> kColumns = {
    {QStringLiteral("fmaterial_name"), QStringLiteral("Наименование"), 353},
    {QStringLiteral("fmaterial_sign"), QStringLiteral("Обозначение"), 114},
    {QStringLiteral("fmaterial_price_n"), QStringLiteral("Расценка за шт."), 0},
    {QStringLiteral("fmaterial_price_m2"), QStringLiteral("Расценка за м2"), 88},
    {QStringLiteral("fmaterial_price_m"), QStringLiteral("Расценка за м"), 95},
};

}  // namespace

SelMatForm::SelMatForm(AppContext &context, QWidget *parent)
    : PickerForm(context,
                 {FilterKind::Materials, "ZQ_type_materials", statements::kMaterialsByName,
                  QStringLiteral("fmaterial_name"), true},
                 kColumns, parent)
{
    setObjectName(QStringLiteral("F_sel_mat"));
    setWindowTitle(QStringLiteral("Выбор материала"));
    // The menu is built over the picker's own list, so its commands act on this grid's current
    // record.
    pm2 = new CatalogueMenu(context.dialogs(), context.data().ZQ_exe, Catalogue::Materials, list(), this);
    pm2->setObjectName(QStringLiteral("pm2"));
    DBGrid1->setPopupMenu(pm2);
}
