/*
 * Configures the shared picker for paints: the list opens with the paints ordered by name, and the
 * paint name field is what goes into the project line.
 */
#include "selection/selpaintform.h"

#include "db/names.h"
#include "db/statements.h"
#include "main/appcontext.h"

namespace {

const QList<DataGrid::Column> kColumns = {
    {schema::fpaint_name, QStringLiteral("Наименование"), 379},
    {schema::fpaint_sign, QStringLiteral("Обознач."), 74},
    {schema::fpaint_price_n, QStringLiteral("Расценка за шт."), 0},
    {schema::fpaint_price_m2, QStringLiteral("Расценка за кв.м"), 0},
    {schema::fpaint_price_m, QStringLiteral("Расценка за пог.м"), 0},
    // Wide enough for a short remark.
    {schema::fpaint_comment, QStringLiteral("Примеч."), 160},
};

}  // namespace

// The final false makes a double click close the picker as Enter does.
SelPaintForm::SelPaintForm(AppContext &context, QWidget *parent)
    : PickerForm(context, {FilterKind::Paints, "ZQ_type_paints", statements::kPaintsByName, schema::fpaint_name, false},
                 kColumns, parent)
{
    setObjectName(QStringLiteral("f_sel_paint"));
    setWindowTitle(QStringLiteral("Выбор краски"));
}
