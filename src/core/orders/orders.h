#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <stdexcept>

class ProjectTable;
class StatementRunner;

// The ten fields of an order as the main window holds them.
struct OrderFields
{
    QString name;
    QString sign;
    QString phone;
    QString address;
    QString comment;
    QString podbor;
    QString design;
    QString fitting;
    QString delivery;
    QString manager;
};

// A cost in the project or in a stored order that is not a number; the text says
// where, for the user.
class CostTextError : public std::invalid_argument
{
public:
    explicit CostTextError(const QString &message) : std::invalid_argument(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// The three order totals: material cost without painting, total with painting, painting.
struct OrderTotals
{
    double material = 0;
    double total = 0;
    double painting = 0;
};

// Sums the material, total and painting columns of project rows first to last
// (inclusive); an empty cell adds 0, any other is cleaned of blanks and read as a
// number. CostTextError names the row and column of a cell that is not a number.
OrderTotals projectTotals(const ProjectTable &project, int first, int last);

// A project row as the values bound to the insert of an order line: its cells in
// column order, then the order's id.
QVariantList orderLineValues(const ProjectTable &project, int row, qint64 orderId);

// Stores a new order and, when the project holds lines (row 1 names a product),
// every project row as a line of it, all in one transaction: the order's fields,
// its creation stamp and date from the given time, the project's totals as amount
// texts and the four costs completed to two decimals. Returns the new order's id.
// Nothing is stored on DbError.
qint64 createOrder(const StatementRunner &runner, const OrderFields &fields, const ProjectTable &project,
                   const QDateTime &now);

// Writes every field whose trimmed text is not empty into the order, in one
// transaction; empty fields leave their columns as they are. The costs are
// completed to two decimals.
void changeOrder(const StatementRunner &runner, qint64 id, const OrderFields &fields);

// Deletes the order; its lines stay.
void deleteOrder(const StatementRunner &runner, qint64 id);
