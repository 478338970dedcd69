#include "selmatform.h"

#include "cataloguemenu.h"
#include "db/statements.h"
#include "appcontext.h"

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
    DBGrid1->setPopupMenu(context.pm2);
}
