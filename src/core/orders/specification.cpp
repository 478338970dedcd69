/*
 * Reads and rewrites the specification lines of stored orders and keeps the order's three totals
 * in step with them. Reads go through select(), which throws DbError on any prepare or execute
 * failure. Entering lines adds the project's sums to the stored totals, while deleting lines
 * recomputes the totals from the lines that remain; each of these writes runs in one
 * TransactionGuard. The reopen functions then refresh the shared MainData lists and move to the
 * order. The batch item helpers pack and unpack a line id with its product name as id|name text.
 */
#include "orders/specification.h"

#include "db/dberror.h"
#include "db/list.h"
#include "db/maindata.h"
#include "db/orderstatements.h"
#include "db/statements.h"
#include "db/statementrunner.h"
#include "db/transactionguard.h"
#include "text/numbers.h"
#include "pricing/projectcolumns.h"
#include "pricing/projecttable.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

QSqlQuery select(const StatementRunner &runner, const QString &sql, const QVariantList &values)
{
    // The query is forward-only because each result is read once with next(). Values are bound
    // positionally in the order given.
    QSqlQuery query(runner.connection());
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw DbError(query.lastError().text());
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        throw DbError(query.lastError().text());
    return query;
}

// A stored cost or total: trimmed, empty as 0, otherwise cleaned and read.
std::optional<double> storedNumber(const QString &text)
{
    const QString trimmed = trim32(text);
    // An empty stored text counts as 0 rather than as an error.
    if (trimmed.isEmpty())
        return 0.0;
    return parseNumber(cleanNumberText(trimmed));
}

// The totals as the order stores them after a deletion; a sum too large for that
// form is refused rather than written as an empty text.
struct CurrencyTotals
{
    QString material;
    QString total;
    QString painting;
};

CurrencyTotals currencyTotals(const OrderTotals &totals)
{
    // An empty text from any one of the three refuses the whole set before kSetTotals runs, so the
    // order's totals keep their old values.
    CurrencyTotals texts{currencyText(totals.material), currencyText(totals.total), currencyText(totals.painting)};
    if (texts.material.isEmpty() || texts.total.isEmpty() || texts.painting.isEmpty())
        throw CostTextError(
            QStringLiteral("Суммы строк спецификации слишком велики, чтобы записать их в заказ. "
                           "Проверьте стоимости строк; ничего не изменено."));
    return texts;
}

}  // namespace

std::optional<QString> orderStamp(const StatementRunner &runner, qint64 orderId)
{
    QSqlQuery query = select(runner, orderstatements::kOrderStamp, {orderId});
    // No row means there is no such order; deleteLinesOfOrder uses this to tell a deleted order
    // apart.
    if (!query.next())
        return std::nullopt;
    return query.value(0).toString();
}

OrderTotals storedTotals(const StatementRunner &runner, qint64 orderId)
{
    QSqlQuery query = select(runner, orderstatements::kTotals, {orderId});
    // A missing order is a DbError here, not an empty result.
    if (!query.next())
        throw DbError(QStringLiteral("Заказ с id=%1 не найден в базе данных").arg(orderId));
    // The titles follow kTotals' columns 0 to 2: material, total and painting, the same order in
    // which OrderTotals is built at the end.
    static const char *const titles[] = {"Цена без окр.", "Стоимость", "Цена окраски"};
    double values[3] = {};
    for (int i = 0; i < 3; ++i) {
        const QString text = query.value(i).toString();
        const std::optional<double> value = storedNumber(text);
        if (!value)
            throw CostTextError(QStringLiteral("В заказе с id=%1 сумма «%2» записана как «%3» — это не число. "
                                               "Исправьте её и повторите; ничего не записано.")
                                    .arg(orderId)
                                    .arg(QString::fromUtf8(titles[i]), text));
        values[i] = *value;
    }
    return {values[0], values[1], values[2]};
}

OrderTotals lineTotals(const StatementRunner &runner, qint64 orderId)
{
    QSqlQuery query = select(runner, orderstatements::kLineCosts, {orderId});
    static const char *const titles[] = {"Стоимость р.", "кр.стоим. р.", "Стоим. с окр. р."};
    OrderTotals totals;
    // Column 0 is the line id, used only in the message. Columns 1 to 3 go to material, painting
    // and total in that order, which differs from OrderTotals' field order.
    double *sums[] = {&totals.material, &totals.painting, &totals.total};
    // An order with no lines gives 0 for all three totals.
    while (query.next()) {
        for (int i = 0; i < 3; ++i) {
            const QString text = query.value(i + 1).toString();
            const std::optional<double> value = storedNumber(text);
            if (!value)
                throw CostTextError(
                    QStringLiteral("В строке спецификации с ID в БД %1 в столбце «%2» записано «%3» — это не число. "
                                   "Суммы заказа не пересчитать; ничего не изменено.")
                        .arg(query.value(0).toString(), QString::fromUtf8(titles[i]), text));
            *sums[i] += *value;
        }
    }
    return totals;
}

int enterLinesIntoOrder(const StatementRunner &runner, qint64 orderId, const ProjectTable &project, int first, int last)
{
    // The project's costs are checked before anything is written.
    const OrderTotals added = projectTotals(project, first, last);

    // The stored totals are read inside the transaction, so the read and the update are committed
    // together.
    TransactionGuard transaction(runner.connection());
    OrderTotals totals = storedTotals(runner, orderId);
    totals.material += added.material;
    totals.total += added.total;
    totals.painting += added.painting;
    // Bound as painting, material, total, then id, the placeholder order of kSetTotals. For
    // example, a stored total of 100,00 plus 50 from the project is written as 150,00.
    runner.exec(orderstatements::kSetTotals,
                {amountText(totals.painting), amountText(totals.material), amountText(totals.total), orderId});
    QList<QVariantList> lines;
    // Rows whose product name is blank still add their costs above, but they are not inserted as
    // lines.
    for (int row = first; row <= last; ++row) {
        if (!trim32(project.cell(ProjectColumn::ProductName, row)).isEmpty())
            lines << orderLineValues(project, row, orderId);
    }
    runner.execBatch(orderstatements::kInsertLine, lines);
    transaction.commit();
    // The count of lines actually inserted, which can be smaller than last-first+1.
    return int(lines.size());
}

std::optional<OrderTotals> deleteLinesOfOrder(const StatementRunner &runner, qint64 orderId,
                                              const QList<qint64> &lineIds)
{
    TransactionGuard transaction(runner.connection());
    // Ids 5 and 12 become the JSON text [5,12]; an empty list gives [].
    QString json = QStringLiteral("[");
    json += idListText(lineIds);
    json += QChar(']');
    runner.exec(orderstatements::kDeleteLinesOfOrder, {orderId, json});
    // Lines left behind by a deleted order are deleted alone: there is no order
    // to hold their totals.
    if (!orderStamp(runner, orderId)) {
        transaction.commit();
        return std::nullopt;
    }
    // The totals are recomputed from the remaining lines rather than by subtracting the deleted
    // ones, so afterwards the stored totals equal the sums of the order's lines.
    const OrderTotals totals = lineTotals(runner, orderId);
    const CurrencyTotals texts = currencyTotals(totals);
    runner.exec(orderstatements::kSetTotals, {texts.painting, texts.material, texts.total, orderId});
    transaction.commit();
    // Returns the recomputed numbers, not the texts that were written.
    return totals;
}

void reopenAfterLinesDeleted(MainData &data, qint64 orderId)
{
    // The lines list is refreshed only when it is already open. The orders list is always reopened
    // and then moved to the order.
    if (data.orderLines.isOpen())
        data.orderLines.reopen();
    data.orders.reopen();
    data.orders.locate(QStringLiteral("id"), QString::number(orderId), List::Match::Exact);
}

void reopenAfterLinesEntered(MainData &data, qint64 orderId)
{
    // The statement is replaced while the list is closed, then the list is opened with kOrdersById
    // before the order is located.
    data.orders.close();
    data.orders.setStatement(statements::kOrdersById);
    data.orders.open();
    data.orders.locate(QStringLiteral("id"), QString::number(orderId), List::Match::Exact);
    if (data.orderLines.isOpen()) {
        data.orderLines.reopen();
        // After reopening, the lines list moves to its last row.
        data.orderLines.last();
    }
}

QStringList projectCellsOfLine(const List &lines, int row)
{
    QStringList cells;
    cells.reserve(ProjectTable::kColumns);
    // One cell per kLineFields entry, in that list's order; the reserve uses the project column
    // count.
    for (const QString &field : orderstatements::kLineFields)
        cells.append(lines.text(row, field));
    return cells;
}

QString batchItemText(const QString &id, const QString &productName)
{
    // The id comes first, so batchItemId can split at the first bar even when the product name
    // holds one: 42|A|B gives 42.
    return id + QChar('|') + productName;
}

std::optional<qint64> batchItemId(const QString &item)
{
    const qsizetype bar = item.indexOf(QChar('|'));
    bool ok = false;
    // Without a bar the whole item is read as the id; any text that is not a whole number gives
    // nothing.
    const qint64 id = (bar < 0 ? item : item.left(bar)).toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return id;
}

QString idListText(const QList<qint64> &ids)
{
    QString text;
    // Capacity hint of eight characters per id; longer ids only make the string grow.
    text.reserve(ids.size() * 8);
    for (qint64 id : ids) {
        // Commas go only between ids, so 5 and 12 give 5,12 and an empty list gives an empty text.
        if (!text.isEmpty())
            text += QChar(',');
        text += QString::number(id);
    }
    return text;
}
