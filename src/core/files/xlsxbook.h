#pragma once

#include "files/progress.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>
#include <stdexcept>

// A workbook that cannot be written or read; the text says why, in Russian.
class XlsxError : public std::runtime_error
{
public:
    explicit XlsxError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// The workbook library's error in writing the file target: "Файл … не записан: "
// and the cause in Russian ("Диск заполнен: файл … не записан" for a full disk),
// the library's own text on a second line.
XlsxError workbookFailure(const QString &target, int error);

// Where the workbook library writes a workbook, by its own file calls, before it is
// saved at its target: a file in a folder of its own under the system's temporary
// folder, removed with it.
class WorkbookScratch
{
public:
    WorkbookScratch();  // XlsxError when no such folder can be made
    // The file's name, encoded for the library.
    QByteArray path() const;
    // The written workbook's bytes once they read as a whole zip archive: the
    // library may have met a full disk without saying so. XlsxError naming target.
    QByteArray bytes(const QString &target) const;

private:
    QTemporaryDir m_folder;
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
// at all, as SavedFile puts it in place; XlsxError or FileError.
void writeXlsx(const QString &path, const QString &sheetName, const QList<XlsxColumn> &columns,
               const QList<QVariantList> &rows);

// Reads the first sheet of a workbook: every row that has a cell, in order. Text
// cells give their text; number cells the shortest number text with a decimal
// comma ("12,5"). Raises XlsxError for a file that is not a zip archive or not a
// workbook. The progress follows the sheet's rows as they are read, in the sheet's
// text; WorkCancelled when it says stop.
QList<SheetRow> readXlsx(const QString &path, const Progress &progress = {});
