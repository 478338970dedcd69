#pragma once

#include "orders/orders.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class List;
class MainData;
class ProjectTable;
class StatementRunner;

// The stored specification of an order: entering project lines into it, deleting
// lines with the order's totals recomputed, and reading lines back as project cells.

// The order's record stamp as stored; nothing when there is no such order.
std::optional<QString> orderStamp(const StatementRunner &runner, qint64 orderId);

// The order's three stored totals: each text trimmed, an empty one read as 0, any
// other cleaned of blanks and read as a number. CostTextError names a total that is
// not a number; DbError when there is no such order.
OrderTotals storedTotals(const StatementRunner &runner, qint64 orderId);

// The sums of the material, painting and total costs of the order's stored lines,
// each cost read as a stored total is. CostTextError names a line whose cost is not
// a number.
OrderTotals lineTotals(const StatementRunner &runner, qint64 orderId);

// Enters project rows first to last (inclusive) into the order, in one transaction:
// their material, total and painting costs are added to the order's stored totals,
// written back as amount texts, and every one of the rows that names a product
// (column 0 trimmed not empty) is stored as a line of the order, its 19 cells as
// they stand. Returns the number of lines stored. On CostTextError or DbError
// nothing is stored.
int enterLinesIntoOrder(const StatementRunner &runner, qint64 orderId, const ProjectTable &project, int first,
                        int last);

// Deletes those of the given lines that belong to the order and writes the totals
// of the lines that remain into the order as plain currency texts, in one
// transaction; returns the totals written. Where the order itself is no longer
// stored, its lines are deleted, no totals are written anywhere and nothing is
// returned. On CostTextError or DbError nothing is changed.
std::optional<OrderTotals> deleteLinesOfOrder(const StatementRunner &runner, qint64 orderId,
                                              const QList<qint64> &lineIds);

// After lines of the order were deleted: the specification list reads its own
// statement again, and so does the orders list, its cursor back on the order.
void reopenAfterLinesDeleted(MainData &data, qint64 orderId);

// After lines were entered into the order: the orders list reads all orders by id
// with its cursor on the order; the specification list, where it is open, reads its
// own statement again and ends on its last record.
void reopenAfterLinesEntered(MainData &data, qint64 orderId);

// The 19 project cells of a stored line: the list's record at `row`, field by
// field in project column order, each text as stored.
QStringList projectCellsOfLine(const List &lines, int row);

// An item of the batch deletion list: the line's id, "|" and its product name.
QString batchItemText(const QString &id, const QString &productName);
// The id of such an item: the text before its first "|"; nothing when that is not
// a whole number.
std::optional<qint64> batchItemId(const QString &item);
// The ids joined by commas, without blanks: "12,15,18".
QString idListText(const QList<qint64> &ids);
