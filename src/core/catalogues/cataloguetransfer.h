#pragma once

#include "catalogues/catalogues.h"
#include "files/progress.h"
#include "files/xlsxbook.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <stdexcept>

class StatementRunner;

// A catalogue's records in and out of spreadsheet files (CSV and XLSX) with the
// column titles its window's grid shows, and the import's plan: every row of a file
// judged new, changed, unchanged or in error before anything is written.

// The catalogue's columns, in its grid's order, with the grid's titles.
const QList<CatalogueColumn> &catalogueColumns(Catalogue catalogue);
// The column that names a record; imported rows are matched by it.
int catalogueNameColumn(Catalogue catalogue);
// The caption of the catalogue's window ("Материалы").
QString catalogueCaption(Catalogue catalogue);

// A file that cannot be exported or imported as a whole; nothing has been written.
class CatalogueFileError : public std::runtime_error
{
public:
    explicit CatalogueFileError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// The catalogue's records ordered by name, each as its stored texts in column order.
QList<QStringList> catalogueRecords(const QSqlDatabase &db, Catalogue catalogue);

// The records as CSV: UTF-8 with a byte order mark, ";" between fields, quoting as
// RFC 4180 has it, lines ended by "\r\n", the titles first; numbers as stored.
QByteArray catalogueToCsv(Catalogue catalogue, const QList<QStringList> &records);

// Writes the catalogue to a .csv or .xlsx file, by the file's suffix. In XLSX the
// ids are whole numbers and the prices numbers shown with two decimals, as the
// pricing reads them; other cells are text. The file appears whole or not at all.
// CatalogueFileError or DbError.
void exportCatalogue(const QSqlDatabase &db, Catalogue catalogue, const QString &path);

// The rows of a .csv or .xlsx file; CatalogueFileError when it cannot be read.
// The progress follows the bytes read; WorkCancelled when it says stop.
QList<SheetRow> readCatalogueFile(const QString &path, const Progress &progress = {});

// One row of the file as the import would treat it.
struct ImportRow
{
    enum class Status {
        New,
        Changed,
        Unchanged,
        Error
    };

    struct Change
    {
        int column = 0;  // into catalogueColumns()
        QString before;
        QString after;
    };

    int fileRow = 0;
    Status status = Status::New;
    // The texts the import stores, in column order (the id's place left empty).
    QStringList values;
    qint64 id = 0;  // the matched record of a changed or unchanged row
    QList<Change> changes;
    int errorColumn = -1;  // the column at fault, -1 for the row as a whole
    QString error;
};

struct ImportPlan
{
    Catalogue catalogue = Catalogue::Materials;
    QList<ImportRow> rows;

    int count(ImportRow::Status status) const;
    bool hasErrors() const { return count(ImportRow::Status::Error) > 0; }
    // The file row numbers of the rows in error.
    QList<int> errorRows() const;
};

// Judges every row of the file against the catalogue. The first row holds the column
// titles as the grid shows them (the id's column may be left out; it is not read);
// a missing, repeated or unknown title raises CatalogueFileError. Rows are matched
// to records by name. Prices are cleaned (blanks and group separators dropped, a
// point read as the decimal comma) and must then read as numbers or be empty;
// filter lists must be whole numbers separated by commas; names must be present
// and not repeated in the file. Rows whose cells are all blank are passed over.
// The progress follows the rows judged; WorkCancelled when it says stop.
ImportPlan planImport(const QSqlDatabase &db, Catalogue catalogue, const QList<SheetRow> &sheet,
                      const Progress &progress = {});

// Adds the new rows and writes the changed columns of the changed ones in one
// transaction: all of them or, on any failure, none (DbError). A plan with errors
// is refused with CatalogueFileError before anything is written. Returns the
// number of records added or changed. The progress follows the rows written; when
// it says stop, WorkCancelled is raised and nothing is written.
int applyImport(const StatementRunner &runner, const ImportPlan &plan, const Progress &progress = {});

// "новая", "изменена", "без изменений", "ошибка".
QString importStatusText(ImportRow::Status status);
// The plan as text, one line per new, changed or faulty row and the totals last.
QString importPlanText(const ImportPlan &plan);
// "Новых: 1, измененных: 2, без изменений: 3, с ошибками: 0".
QString importTotalsText(const ImportPlan &plan);
