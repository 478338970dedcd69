#pragma once

#include "pricing/pricing.h"
#include "pricing/projecttable.h"

#include <QSqlDatabase>
#include <QString>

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
