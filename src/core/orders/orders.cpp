/*
 * Turns the pricing project table into stored orders, and changes or deletes stored orders.
 * projectTotals reads each cost cell through costOf, which refuses any text that is not a number.
 * createOrder sums the project before opening its transaction, so such a refusal writes nothing.
 * Each write runs in a TransactionGuard and reaches commit() only when every statement before it
 * has returned.
 */
#include "orders/orders.h"

#include "db/names.h"
#include "db/orderstatements.h"
#include "db/statementrunner.h"
#include "db/transactionguard.h"
#include "text/numbers.h"
#include "pricing/projectcolumns.h"
#include "pricing/projecttable.h"
#include "orders/stamp.h"

#include <QVariantList>

namespace {

double costOf(const ProjectTable &project, int column, int row)
{
    // Only an exactly empty cell counts as 0; any other text, a blank-only one included, goes
    // through cleanNumberText and parseNumber.
    const QString text = project.cell(column, row);
    if (text.isEmpty())
        return 0;
    if (const std::optional<double> value = parseNumber(cleanNumberText(text)))
        return *value;
    // The message gives the row number and the column's title from kProjectColumnTitles, so the
    // user can find the cell.
    throw CostTextError(QStringLiteral("В проекте спецификации в строке %1 столбца «%2» стоит «%3» — это не число. "
                                       "Исправьте ячейку и повторите; ничего не записано.")
                            .arg(row)
                            .arg(kProjectColumnTitles.at(column), text));
}

}  // namespace

OrderTotals projectTotals(const ProjectTable &project, int first, int last)
{
    OrderTotals totals;
    for (int row = first; row <= last; ++row) {
        totals.material += costOf(project, ProjectColumn::MaterialCost, row);
        totals.total += costOf(project, ProjectColumn::Total, row);
        totals.painting += costOf(project, ProjectColumn::PaintingCost, row);
    }
    return totals;
}

QVariantList orderLineValues(const ProjectTable &project, int row, qint64 orderId)
{
    QVariantList values;
    // Room is reserved for every column plus the order id. The values are positional, so their
    // order must match the placeholders of kInsertLine.
    values.reserve(ProjectTable::kColumns + 1);
    for (int column = 0; column < ProjectTable::kColumns; ++column)
        values << project.cell(column, row);
    values << orderId;
    return values;
}

qint64 createOrder(const StatementRunner &runner, const OrderFields &fields, const ProjectTable &project,
                   const QDateTime &now)
{
    // Rows 1 to rowCount()-1 are summed and stored; row 0 is not read here.
    const int last = project.rowCount() - 1;
    const OrderTotals totals = projectTotals(project, 1, last);
    // Only row 1's product name decides whether lines are stored. When it is set, every row from 1
    // to last is inserted, including rows whose name is empty.
    const bool hasLines = !trim32(project.cell(ProjectColumn::ProductName, 1)).isEmpty();

    TransactionGuard transaction(runner.connection());
    // These values are bound positionally to kInsertOrder, so the list follows that statement's
    // column order. The three totals go in as amount texts and the four costs are completed to two
    // decimals.
    const qint64 id = runner.insert(
        orderstatements::kInsertOrder,
        {trim32(fields.name), trim32(fields.sign), trim32(fields.comment), recordStamp(now),
         amountText(totals.material), amountText(totals.total), recordDate(now), amountText(totals.painting),
         fields.phone, fields.address, completeCost(fields.podbor), completeCost(fields.design),
         completeCost(fields.fitting), completeCost(fields.delivery), fields.manager});
    if (hasLines) {
        QList<QVariantList> lines;
        // Rows 1 to last make last lines.
        lines.reserve(last);
        for (int row = 1; row <= last; ++row)
            lines << orderLineValues(project, row, id);
        runner.execBatch(orderstatements::kInsertLine, lines);
    }
    transaction.commit();
    return id;
}

void changeOrder(const StatementRunner &runner, qint64 id, const OrderFields &fields)
{
    struct Change
    {
        const QString &column;
        const QString &text;
        bool cost;
    };
    // Each entry pairs a column name with the field text, both held by reference, and marks the
    // four costs that completeCost completes.
    const Change changes[] = {
        {schema::forder_FIO, fields.name, false},           {schema::forder_sign, fields.sign, false},
        {schema::forder_phone, fields.phone, false},        {schema::forder_addresse, fields.address, false},
        {schema::forder_podbor_paint, fields.podbor, true}, {schema::forder_design, fields.design, true},
        {schema::forder_fitting, fields.fitting, true},     {schema::forder_manager, fields.manager, false},
        {schema::forder_delivery, fields.delivery, true},   {schema::forder_comment, fields.comment, false},
    };
    TransactionGuard transaction(runner.connection());
    for (const Change &change : changes) {
        const QString value = trim32(change.text);
        // A blank field is skipped rather than clearing its column, so this function never empties
        // a column.
        if (value.isEmpty())
            continue;
        // Each column is set by its own statement built from its name, bound with the trimmed
        // value and the id.
        runner.exec(orderstatements::setOrderColumn(change.column), {change.cost ? completeCost(value) : value, id});
    }
    transaction.commit();
}

void deleteOrder(const StatementRunner &runner, qint64 id)
{
    TransactionGuard transaction(runner.connection());
    runner.exec(orderstatements::kDeleteOrder, {id});
    transaction.commit();
}
