#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <stdexcept>

// A workbook that cannot be written or read; the text says why, in Russian.
class XlsxError : public std::runtime_error
{
public:
    explicit XlsxError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// One column of a sheet the program writes.
struct XlsxColumn
{
    enum class Kind {
        Text,
        Whole,
        Money
    };
    QString title;
    Kind kind = Kind::Text;
    double width = 12;  // in characters
};

// One row of a sheet as read back: its row number (the first row is 1) and the
// texts of its cells from column A on.
struct SheetRow
{
    int number = 0;
    QStringList cells;
};

// Writes a workbook of one sheet: the column titles in bold in row 1, kept in view
// when the sheet scrolls, then the rows. A cell of a Whole or Money column that
// holds a number (qint64 or double) is written as a number, a Money one shown with
// two decimals; every other cell is written as text. The file appears whole or not
// at all: it is written beside the target and renamed over it.
void writeXlsx(const QString &path, const QString &sheetName, const QList<XlsxColumn> &columns,
               const QList<QVariantList> &rows);

// Reads the first sheet of a workbook: every row that has a cell, in order. Text
// cells give their text; number cells the shortest number text with a decimal
// comma ("12,5"). Raises XlsxError for a file that is not a zip archive or not a
// workbook.
QList<SheetRow> readXlsx(const QString &path);
