#pragma once

#include "pricing/pricing.h"
#include "pricing/projecttable.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

// The message shown when a run stops at a line it cannot price.
inline const QString kRecalculationFailed = QStringLiteral(
    "Возможно  не корректное (например пустое, пробел или буква в вводимом числе, неверный разделитель "
    "дробного числа и т.п.) значение поле рассчитываемой таблицы");

struct RecalculationResult
{
    bool complete = true;  // every line priced
    int failedRow = 0;     // the row the run stopped at, when not complete
    PricingStep failedStep = PricingStep::None;
    QString databaseError;  // the database's text when a catalogue could not be read
};

// Prices every project line from the current catalogue prices, writing the result
// cells into the table; stops at the first line it cannot price, leaving that line
// with the cells written before the failing step and the lines after it untouched.
RecalculationResult recalculateProject(ProjectTable &table, const QSqlDatabase &db);

// Prices project lines one at a time, exactly as a run over the whole table prices
// each of them, for a table read row by row. The look-ups are prepared once; a
// name's prices are kept for the next lines that name it.
class RowPricer
{
public:
    // DbError when a catalogue cannot be read (a missing table or column).
    explicit RowPricer(const QSqlDatabase &db);

    // Prices the row's 19 cells in place; a row whose product is empty stays as it
    // is. The result tells where a line that cannot be priced stopped; DbError when
    // the database fails to answer a look-up (a damaged file, for one).
    LinePricing price(QStringList &cells);

private:
    class Lookup
    {
    public:
        Lookup(const QSqlDatabase &db, const QString &table, const QString &nameField, const QStringList &fields);
        CataloguePrices prices(const QString &name);

    private:
        QSqlQuery m_query;
        QHash<QString, CataloguePrices> m_known;
    };

    Lookup m_materials;
    Lookup m_paints;
};
