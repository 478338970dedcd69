/*
 * Moves a catalogue's records between the database and CSV or XLSX files, and plans an import
 * before writing it. Export reads the records ordered by name through catalogueRecords and writes
 * them under the grid's titles. An import takes three calls. readCatalogueFile turns the file into
 * SheetRows. planImport matches the title row to the catalogue's columns and judges each later row
 * against the stored records, matched by trimmed name. applyImport writes only the new and changed
 * rows in one batch. The plan holds everything needed, so the caller can show it with
 * importPlanText before applying it, and applyImport refuses a plan that has any error row.
 */
#include "catalogues/cataloguetransfer.h"

#include "db/cataloguestatements.h"
#include "db/dberror.h"
#include "db/idlist.h"
#include "db/statementrunner.h"
#include "files/csvformat.h"
#include "files/fileerror.h"
#include "files/progress.h"
#include "files/savedfile.h"
#include "text/numbers.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <optional>

namespace {

// Rows between two reports of a long import's progress.
constexpr qsizetype kProgressRows = 1000;

using Kind = CatalogueColumn::Kind;
using Status = ImportRow::Status;

// Every catalogue keeps its id in the first column and its name in the second. The import leaves
// the id's value empty and matches rows by the name.
constexpr int kIdColumn = 0;
constexpr int kNameColumn = 1;

// A price as the file gives it, made readable: blanks and group separators dropped,
// a point taken for the decimal comma (as the price fields' key filter does).
QString cleanedPrice(const QString &text)
{
    // Example: " 1 234.50" becomes "1234,50". The no-break space of a thousands group also counts
    // as a blank and is dropped.
    QString cleaned;
    cleaned.reserve(text.size());
    for (QChar c : text) {
        if (c.isSpace() || c.unicode() < 32)
            continue;
        cleaned += c == QChar('.') ? QChar(',') : c;
    }
    return cleaned;
}

// The value the pricing reads from a price text; none for a text that is no number.
std::optional<double> priceValue(const QString &text)
{
    // Uses the same cleaning as the import, then cleanNumberText, so a stored price and an
    // imported price that differ only in how they are written compare by value.
    return parseNumber(cleanNumberText(cleanedPrice(text)));
}

// A filter list in its plain form, "3,7,12"; an empty text for an empty list.
std::optional<QString> plainFilterList(const QString &text)
{
    // parseIdList either gives the ids or throws IdListError. The ids are joined again with bare
    // commas, so lists that differ only in spacing give the same text.
    try {
        QStringList ids;
        for (qint64 id : parseIdList(text))
            ids.append(QString::number(id));
        return ids.join(QChar(','));
    } catch (const IdListError &) {
        return std::nullopt;
    }
}

// Tells whether an imported value leaves the stored one as it is, so that a difference in writing
// alone is not reported as a change. The imported values arrive already cleaned by readValues.
bool sameValue(Kind kind, const QString &stored, const QString &imported)
{
    switch (kind) {
    // Prices compare as numbers when both read as numbers: stored "12,5" and imported "12,50" are
    // equal. Otherwise the cleaned stored text must equal the imported text, so a blank stored
    // price equals a blank cell.
    case Kind::Price: {
        const std::optional<double> before = priceValue(stored);
        const std::optional<double> after = priceValue(imported);
        if (before && after)
            return *before == *after;
        return cleanedPrice(stored) == imported;
    }
    case Kind::FilterList:
        // A stored list that does not parse is compared by its trimmed text.
        return plainFilterList(stored).value_or(trim32(stored)) == imported;
    case Kind::Id:
        // The imported id's place is always empty, so the id never appears as a change.
        return true;
    case Kind::Text:
        break;
    }
    return trim32(stored) == imported;
}

// The columns of the file's title row, matched to the catalogue's: for each
// catalogue column the file's cell index, or -1 for the id when the file has none.
QList<int> matchTitles(Catalogue catalogue, const SheetRow &titleRow)
{
    const QList<CatalogueColumn> &columns = catalogueColumns(catalogue);
    const QString caption = catalogueCaption(catalogue);
    // A -1 remains only where the file has no such title. The check below allows that for the id
    // column alone.
    QList<int> cells(columns.size(), -1);
    const QStringList &titles = titleRow.cells;

    // A file saved with another separator arrives here as one cell holding the whole title line.
    // When only one title is non-empty and the first title holds a comma or a tab, the file is
    // taken for that case, and the message tells how to save it.
    int nonEmpty = 0;
    for (const QString &title : titles)
        nonEmpty += trim32(title).isEmpty() ? 0 : 1;
    if (nonEmpty == 1 && (titles.first().contains(QChar(',')) || titles.first().contains(QChar('\t'))))
        throw CatalogueFileError(
            QStringLiteral("В первой строке файла один столбец: столбцы разделены не точкой "
                           "с запятой «;». Сохраните таблицу как CSV с разделителем «;»."));

    for (int cell = 0; cell < titles.size(); ++cell) {
        const QString title = trim32(titles.at(cell));
        if (title.isEmpty())
            continue;
        // A title must equal a grid title exactly after trimming. An unknown title stops the whole
        // file; it is not skipped.
        int column = 0;
        while (column < columns.size() && columns.at(column).title != title)
            ++column;
        if (column == columns.size())
            throw CatalogueFileError(QStringLiteral("Столбец «%1» в первой строке файла не из справочника «%2». "
                                                    "Заголовки должны быть такими, как в таблице справочника.")
                                         .arg(title, caption));
        // Two cells with the same title would leave it unclear which one to read.
        if (cells.at(column) >= 0)
            throw CatalogueFileError(QStringLiteral("Столбец «%1» повторяется в первой строке файла.").arg(title));
        cells[column] = cell;
    }
    for (int column = 0; column < columns.size(); ++column) {
        if (cells.at(column) < 0 && columns.at(column).kind() != Kind::Id)
            throw CatalogueFileError(QStringLiteral("В первой строке файла нет столбца «%1» справочника «%2».")
                                         .arg(columns.at(column).title, caption));
    }
    return cells;
}

struct StoredRecord
{
    qint64 id = 0;
    QStringList values;  // in column order
};

// The stored records by trimmed name.
QHash<QString, QList<StoredRecord>> storedByName(const QSqlDatabase &db, Catalogue catalogue)
{
    // Names map to lists, not to single records, so that planImport can see when several stored
    // records share a name.
    QHash<QString, QList<StoredRecord>> byName;
    for (const QStringList &record : catalogueRecords(db, catalogue))
        byName[trim32(record.at(kNameColumn))].append({record.at(kIdColumn).toLongLong(), record});
    return byName;
}

// Reads the row's cells into the values the import stores; the first fault found is
// recorded in the row.
void readValues(const QList<CatalogueColumn> &columns, const QList<int> &cells, const SheetRow &sheetRow,
                ImportRow &row)
{
    // The list is sized to all columns first, so each row's values line up with catalogueColumns
    // and the id's place stays empty.
    row.values = QStringList(columns.size());
    for (int column = 0; column < columns.size(); ++column) {
        const int cell = cells.at(column);
        // A row shorter than the title row reads its missing cells as blank.
        const QString text = cell >= 0 && cell < sheetRow.cells.size() ? sheetRow.cells.at(cell) : QString();
        const CatalogueColumn &info = columns.at(column);
        QString value;
        switch (info.kind()) {
        case Kind::Id:
            // This is continue, not break: the id's value must stay empty, because applyImport
            // drops it and sameValue ignores it.
            continue;
        case Kind::Text:
            value = trim32(text);
            // No key types it, and a name holding it would end early wherever
            // the text is read as C text.
            if (value.contains(QChar(0)) && row.error.isEmpty()) {
                row.errorColumn = column;
                row.error = QStringLiteral("в столбце «%1» есть знак с кодом 0 (NUL)").arg(info.title);
            }
            break;
        case Kind::Price:
            value = cleanedPrice(text);
            // A blank price stays blank and is allowed. Only a non-blank text that still is no
            // number after cleaning is a fault.
            if (!value.isEmpty() && !parseNumber(value)) {
                value = trim32(text);  // shown as the file has it; such a row is never stored
                if (row.error.isEmpty()) {
                    row.errorColumn = column;
                    row.error = QStringLiteral("«%1» в столбце «%2» не число").arg(value, info.title);
                }
            }
            break;
        case Kind::FilterList:
            // A valid list is stored in the form plainFilterList gives. An invalid list keeps its
            // trimmed text for display and marks the row.
            if (const std::optional<QString> list = plainFilterList(text)) {
                value = *list;
            } else {
                value = trim32(text);
                if (row.error.isEmpty()) {
                    row.errorColumn = column;
                    row.error = QStringLiteral("«%1» в столбце «%2» не список номеров через запятую (например 3,7,12)")
                                    .arg(value, info.title);
                }
            }
            break;
        }
        row.values[column] = value;
    }
    // This check comes last and has no condition, so a missing name replaces any fault recorded
    // before it.
    if (row.values.at(kNameColumn).isEmpty()) {
        row.errorColumn = kNameColumn;
        row.error = QStringLiteral("нет наименования");
    }
}

// A row counts as blank when every cell trims to nothing. A row with no cells is blank too.
bool isBlankRow(const SheetRow &row)
{
    for (const QString &cell : row.cells) {
        if (!trim32(cell).isEmpty())
            return false;
    }
    return true;
}

}  // namespace

const QList<CatalogueColumn> &catalogueColumns(Catalogue catalogue)
{
    return catalogueTable(catalogue).columns;
}

int catalogueNameColumn(Catalogue)
{
    return kNameColumn;
}

QString catalogueCaption(Catalogue catalogue)
{
    return catalogueTable(catalogue).caption;
}

QList<QStringList> catalogueRecords(const QSqlDatabase &db, Catalogue catalogue)
{
    const CatalogueTable &table = catalogueTable(catalogue);
    const qsizetype fields = table.columns.size();
    QSqlQuery query(db);
    // The query is forward-only because the rows are read once, in order.
    query.setForwardOnly(true);
    if (!query.exec(cataloguestatements::recordsByName(table)))
        throw DbError(query.lastError().text());
    QList<QStringList> records;
    while (query.next()) {
        QStringList record;
        record.reserve(fields);
        for (int i = 0; i < fields; ++i)
            record.append(query.value(i).toString());
        records.append(record);
    }
    // query.next() returns false both at the end and on a failed fetch. The error check tells the
    // two apart, so a list cut short is never returned as complete.
    if (query.lastError().isValid())
        throw DbError(query.lastError().text());
    return records;
}

QByteArray catalogueToCsv(Catalogue catalogue, const QList<QStringList> &records)
{
    const QString lineEnd = QStringLiteral("\r\n");
    QString out;
    QStringList titles;
    for (const CatalogueColumn &column : catalogueColumns(catalogue))
        titles.append(column.title);
    csv_format::appendLine(out, titles, lineEnd);
    for (const QStringList &record : records)
        csv_format::appendLine(out, record, lineEnd);
    // The UTF-8 byte order mark lets a spreadsheet program that opens the file detect the encoding
    // of the Cyrillic text.
    return QByteArray("\xEF\xBB\xBF") + out.toUtf8();
}

void exportCatalogue(const QSqlDatabase &db, Catalogue catalogue, const QString &path)
{
    // The suffix is checked before the database is read, so a wrong file name fails without a
    // query.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != QStringLiteral("csv") && suffix != QStringLiteral("xlsx"))
        throw CatalogueFileError(QStringLiteral("Файл %1: выгрузить можно в файл .csv или .xlsx").arg(path));
    // This read sits outside the try, so a DbError passes through unchanged, while file and XLSX
    // errors become CatalogueFileError.
    const QList<QStringList> records = catalogueRecords(db, catalogue);
    try {
        if (suffix == QStringLiteral("csv")) {
            SavedFile saved(path);
            saved.write(catalogueToCsv(catalogue, records));
            saved.commit();
            return;
        }
        const QList<CatalogueColumn> &columns = catalogueColumns(catalogue);
        QList<XlsxColumn> sheetColumns;
        for (int c = 0; c < columns.size(); ++c) {
            const CatalogueColumn &column = columns.at(c);
            // Ids become whole numbers and prices become money cells. Everything else stays text,
            // filter lists included, so "3,7,12" is not read as a number.
            const XlsxColumn::Kind kind = column.kind() == Kind::Id      ? XlsxColumn::Kind::Whole
                                          : column.kind() == Kind::Price ? XlsxColumn::Kind::Money
                                                                         : XlsxColumn::Kind::Text;
            // Widths are 40 for the name, 8 for the id and 16 for every other column.
            const double width = c == kNameColumn ? 40 : column.kind() == Kind::Id ? 8 : 16;
            sheetColumns.append({column.title, kind, width});
        }
        QList<QVariantList> rows;
        rows.reserve(records.size());
        for (const QStringList &record : records) {
            QVariantList row;
            row.reserve(record.size());
            for (int c = 0; c < record.size(); ++c) {
                const QString &text = record.at(c);
                if (columns.at(c).kind() == Kind::Id) {
                    row.append(text.toLongLong());
                } else if (columns.at(c).kind() == Kind::Price) {
                    const std::optional<double> value = priceValue(text);
                    // A stored price that does not read as a number is written as its text, so it
                    // is not lost.
                    row.append(value ? QVariant(*value) : QVariant(text));
                } else {
                    row.append(text);
                }
            }
            rows.append(row);
        }
        writeXlsx(path, catalogueCaption(catalogue), sheetColumns, rows);
    } catch (const FileError &error) {
        throw CatalogueFileError(error.message());
    } catch (const XlsxError &error) {
        throw CatalogueFileError(error.message());
    }
}

QList<SheetRow> readCatalogueFile(const QString &path, const Progress &progress)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    try {
        // A pipe or a device would keep the reading waiting for ever.
        if (QFileInfo::exists(path) && !QFileInfo(path).isFile())
            throw CatalogueFileError(QStringLiteral("%1 не является файлом: это не обычный файл").arg(path));
        // XLSX is read in one call by readXlsx, which is given the progress. The 0-of-1 report
        // marks the start at once.
        if (suffix == QStringLiteral("xlsx")) {
            reportProgress(progress, 0, 1);
            return readXlsx(path, progress);
        }
        if (suffix != QStringLiteral("csv"))
            throw CatalogueFileError(QStringLiteral("Файл %1: загрузить можно файл .csv или .xlsx").arg(path));
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw CatalogueFileError(QStringLiteral("Файл %1 не прочитан: %2").arg(path, file.errorString()));
        // Read record by record, so that the progress follows the bytes read.
        const qint64 size = file.size();
        csv_format::RecordReader reader(file);
        QList<SheetRow> rows;
        QStringList fields;
        while (reader.read(fields)) {
            rows.append({reader.recordLine(), fields});
            // Every 1000 records, the bytes read so far are reported against the file's size, so a
            // long read can be stopped partway.
            if (rows.size() % kProgressRows == 0)
                reportProgress(progress, file.pos(), size);
        }
        // read() stops at a read failure just as at the end of the file. The device's error is
        // what tells the two apart.
        if (file.error() != QFileDevice::NoError)
            throw CatalogueFileError(QStringLiteral("Файл %1 не прочитан: %2").arg(path, file.errorString()));
        // The last report always reaches the whole, even when the record count is not a multiple
        // of kProgressRows.
        reportProgress(progress, size, size);
        return rows;
    } catch (const CsvError &error) {
        throw CatalogueFileError(error.message());
    } catch (const XlsxError &error) {
        throw CatalogueFileError(error.message());
    }
}

int ImportPlan::count(ImportRow::Status status) const
{
    int n = 0;
    for (const ImportRow &row : rows)
        n += row.status == status ? 1 : 0;
    return n;
}

QList<int> ImportPlan::errorRows() const
{
    QList<int> numbers;
    for (const ImportRow &row : rows) {
        if (row.status == Status::Error)
            numbers.append(row.fileRow);
    }
    return numbers;
}

ImportPlan planImport(const QSqlDatabase &db, Catalogue catalogue, const QList<SheetRow> &sheet,
                      const Progress &progress)
{
    qsizetype first = 0;
    // Leading blank rows are skipped, so the title row is the first row with any non-blank cell.
    while (first < sheet.size() && isBlankRow(sheet.at(first)))
        ++first;
    if (first == sheet.size())
        throw CatalogueFileError(QStringLiteral("Файл пуст: в нем нет строки заголовков столбцов."));
    const QList<int> cells = matchTitles(catalogue, sheet.at(first));
    // This is the rightmost title cell; a non-blank cell beyond it in a data row has no column.
    // cells always holds the name's index, so the maximum is a real cell.
    const int lastCell = *std::max_element(cells.cbegin(), cells.cend());
    const QList<CatalogueColumn> &columns = catalogueColumns(catalogue);
    const QHash<QString, QList<StoredRecord>> stored = storedByName(db, catalogue);

    ImportPlan plan;
    plan.catalogue = catalogue;
    QHash<QString, int> seen;  // name -> the file row that first gave it
    for (qsizetype i = first + 1; i < sheet.size(); ++i) {
        // i counts sheet rows, blank ones included, so progress is reported at the 1000th row, the
        // 2000th row and so on.
        if (i % kProgressRows == 0)
            reportProgress(progress, i, sheet.size());
        const SheetRow &sheetRow = sheet.at(i);
        if (isBlankRow(sheetRow))
            continue;
        ImportRow row;
        row.fileRow = sheetRow.number;
        readValues(columns, cells, sheetRow, row);
        // Extra non-blank cells fault the row as a whole, so errorColumn stays -1.
        for (qsizetype cell = lastCell + 1; cell < sheetRow.cells.size() && row.error.isEmpty(); ++cell) {
            if (!trim32(sheetRow.cells.at(cell)).isEmpty())
                row.error = QStringLiteral("в строке больше полей, чем столбцов в заголовке");
        }
        const QString name = row.values.at(kNameColumn);
        if (row.error.isEmpty()) {
            // A row is flagged as a duplicate only if it has no other fault. The message names the
            // file row that first gave the name.
            if (const auto earlier = seen.constFind(name); earlier != seen.cend()) {
                row.errorColumn = kNameColumn;
                row.error = QStringLiteral("наименование «%1» уже есть в строке %2 файла").arg(name).arg(*earlier);
            }
        }
        // The first row with a name is remembered even when that row is itself faulty, so every
        // later row with the name is flagged.
        if (!name.isEmpty() && !seen.contains(name))
            seen.insert(name, row.fileRow);

        const QList<StoredRecord> matches = stored.value(name);
        // Several stored records with one name leave no single record to change. The message lists
        // their ids, for example "(ID 4, 9)".
        if (row.error.isEmpty() && matches.size() > 1) {
            QStringList ids;
            for (const StoredRecord &match : matches)
                ids.append(QString::number(match.id));
            row.errorColumn = kNameColumn;
            row.error = QStringLiteral(
                            "в справочнике несколько записей «%1» (ID %2): по наименованию не "
                            "выбрать, какую изменить")
                            .arg(name, ids.join(QStringLiteral(", ")));
        }
        // Any fault gives Error, and no stored record gives New. Otherwise the single match is
        // compared column by column, and Changed holds only the columns that differ. Example:
        // stored "12,5" and a file's "12.50" give no change, because sameValue compares prices by
        // value.
        if (!row.error.isEmpty()) {
            row.status = Status::Error;
        } else if (matches.isEmpty()) {
            row.status = Status::New;
        } else {
            const StoredRecord &record = matches.first();
            row.id = record.id;
            for (int column = 0; column < columns.size(); ++column) {
                if (!sameValue(columns.at(column).kind(), record.values.at(column), row.values.at(column)))
                    row.changes.append({column, record.values.at(column), row.values.at(column)});
            }
            row.status = row.changes.isEmpty() ? Status::Unchanged : Status::Changed;
        }
        plan.rows.append(row);
    }
    reportProgress(progress, sheet.size(), sheet.size());
    return plan;
}

int applyImport(const StatementRunner &runner, const ImportPlan &plan, const Progress &progress)
{
    // This check comes before any statement is built, so a faulty plan writes nothing.
    if (plan.hasErrors())
        throw CatalogueFileError(QStringLiteral("В файле есть строки с ошибками; ничего не записано."));
    const CatalogueTable &table = catalogueTable(plan.catalogue);
    const QString insert = cataloguestatements::insertRecord(table, table.dataFields());
    QList<StatementRunner::Row> rows;
    for (const ImportRow &row : plan.rows) {
        if (row.status == Status::New) {
            // The id's empty place at index 0 is dropped, and the remaining values are bound in
            // column order.
            rows.append({insert, QVariantList(row.values.cbegin() + 1, row.values.cend())});
        } else if (row.status == Status::Changed) {
            QStringList fields;
            QVariantList values;
            for (const ImportRow::Change &change : row.changes) {
                fields.append(table.columns.at(change.column).field);
                values.append(change.after);
            }
            // The id is bound after the values of the changed columns, as the update's last value.
            values.append(row.id);
            rows.append({cataloguestatements::updateRecord(table, fields), values});
        }
    }
    // A stop asked for while the rows are written rolls the whole import back.
    runner.execBatch(rows, progress);
    // Unchanged rows produce no statement, so the count is the new rows plus the changed rows.
    return int(rows.size());
}

QString importStatusText(ImportRow::Status status)
{
    switch (status) {
    case Status::New:
        return QStringLiteral("новая");
    case Status::Changed:
        return QStringLiteral("изменена");
    case Status::Unchanged:
        return QStringLiteral("без изменений");
    case Status::Error:
        // Error, and any value this switch does not list, end at "ошибка" below.
        break;
    }
    return QStringLiteral("ошибка");
}

QString importTotalsText(const ImportPlan &plan)
{
    return QStringLiteral("Новых: %1, измененных: %2, без изменений: %3, с ошибками: %4")
        .arg(plan.count(Status::New))
        .arg(plan.count(Status::Changed))
        .arg(plan.count(Status::Unchanged))
        .arg(plan.count(Status::Error));
}

QString importPlanText(const ImportPlan &plan)
{
    const QList<CatalogueColumn> &columns = catalogueColumns(plan.catalogue);
    QString text;
    for (const ImportRow &row : plan.rows) {
        // Unchanged rows get no line of their own but are still counted in the totals.
        if (row.status == Status::Unchanged)
            continue;
        QString line = QStringLiteral("Строка %1: %2: «%3»")
                           .arg(row.fileRow)
                           .arg(importStatusText(row.status), row.values.value(kNameColumn));
        if (row.status == Status::Changed) {
            QStringList changes;
            for (const ImportRow::Change &change : row.changes)
                changes.append(QStringLiteral("%1: «%2» → «%3»")
                                   .arg(columns.at(change.column).title, change.before, change.after));
            line += QStringLiteral(": ") + changes.join(QStringLiteral("; "));
        } else if (row.status == Status::Error) {
            line += QStringLiteral(": ") + row.error;
        }
        text += line + QChar('\n');
    }
    // The totals line always ends the text, even when no row is listed.
    return text + importTotalsText(plan) + QChar('\n');
}
