/*
 * Builds an order document. The current order's columns are copied once into a hash keyed by
 * lower-case names, and the specification list is wrapped as a data set registered under
 * kDataSetName. Both reach the ReportDocument's evaluator through variableValue. The members are
 * initialised in their declared order, so m_order and m_lines exist before the lambdas of
 * m_variables and m_document that capture this can run.
 */
#include "orderdocument.h"

#include "db/list.h"
#include "db/names.h"
#include "listdataset.h"
#include "reporterror.h"

namespace {

// Keys are lower-cased so that the lookup in the constructor's lambda matches a column named in
// any case. A closed list, or one with no current record, gives an empty hash, and every column
// then reads as empty text.
QHash<QString, QString> currentRecord(const List &orders)
{
    QHash<QString, QString> record;
    if (!orders.isOpen() || !orders.hasCurrent())
        return record;
    for (const QString &field : orders.fieldNames())
        record.insert(field.toLower(), orders.text(field));
    return record;
}

// Collects the total column of every specification row as text, in row order. The result is empty
// when the list is closed or has no such column.
QStringList lineTotals(const List &lines)
{
    QStringList totals;
    if (!lines.isOpen() || lines.fieldIndex(schema::fnomenkl_sum_all) < 0)
        return totals;
    for (int row = 0; row < lines.recordCount(); ++row)
        totals.append(lines.text(row, schema::fnomenkl_sum_all));
    return totals;
}

}  // namespace

OrderDocument::OrderDocument(ReportTemplate report, const List &orders, const List &lines)
    : m_order(currentRecord(orders)),
      m_lines(std::make_unique<ListDataSet>(lines)),
      m_variables([this](const QString &column) { return m_order.value(column.toLower()); }, lineTotals(lines))
{
    m_document = std::make_unique<ReportDocument>(
        std::move(report), ExpressionEvaluator([this](const QString &name) { return variableValue(name); },
                                               {{kDataSetName, m_lines.get()}}));
}

std::optional<QString> OrderDocument::variableValue(const QString &name) const
{
    // A VariableError is rethrown as ReportError, so callers of build and start meet a single
    // error type carrying the same message.
    try {
        return m_variables.value(name);
    } catch (const VariableError &error) {
        throw ReportError(error.message());
    }
}

OrderDocument::~OrderDocument() = default;

void OrderDocument::build(const ReportDocument::Progress &progress)
{
    m_document->build(progress);
}
