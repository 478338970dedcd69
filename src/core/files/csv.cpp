/*
 * Writes the project table as CSV and reads it back, on top of the record reader and line writer
 * of csv_format. Writing takes the column titles and then every row from row 1 on, one line each
 * through csvLine. Reading goes through ProjectCsvReader, which has to be called in order: first
 * readTitles to check the title line, then readRow until it gives false. Every record is checked
 * against the table's column count.
 */
#include "files/csv.h"

#include "pricing/projectcolumns.h"

#include <QBuffer>

namespace {

// The line number appears only in the message, so callers pass the line the record begins on.
void checkFieldCount(const QStringList &fields, int line)
{
    if (fields.size() != ProjectTable::kColumns)
        throw CsvError(QStringLiteral("CSV, строка %1: полей %2, а должно быть %3")
                           .arg(line)
                           .arg(fields.size())
                           .arg(ProjectTable::kColumns));
}

}  // namespace

QByteArray csvLine(const QStringList &fields)
{
    QString out;
    out.reserve(256);
    // appendLine quotes each field where needed and ends it with "\n". The text is encoded to
    // UTF-8 only at the end.
    csv_format::appendLine(out, fields, QStringLiteral("\n"));
    return out.toUtf8();
}

QByteArray projectToCsv(const ProjectTable &table)
{
    QByteArray out = csvLine(kProjectColumnTitles);
    QStringList fields;
    // Row 0 is not written here; the title line comes from kProjectColumnTitles instead.
    for (int row = 1; row < table.rowCount(); ++row) {
        fields.clear();
        for (int column = 0; column < ProjectTable::kColumns; ++column)
            fields.append(table.cell(column, row));
        out += csvLine(fields);
    }
    return out;
}

TextTable projectFromCsv(const QByteArray &csv)
{
    // QBuffer needs a pointer it may change, so it works on a copy of the const input.
    QByteArray data = csv;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    ProjectCsvReader reader(buffer);
    reader.readTitles();
    TextTable table(0);
    QStringList cells;
    while (reader.readRow(cells))
        table.appendRow(cells);
    return table;
}

// The device must outlive the reader, since m_records keeps a reference to it.
ProjectCsvReader::ProjectCsvReader(QIODevice &device) : m_records(device)
{}

void ProjectCsvReader::readTitles()
{
    QStringList titles;
    if (!m_records.read(titles))
        throw CsvError(QStringLiteral("CSV: пустой текст, нет строки заголовков"));
    // Titles must match exactly, column by column. A count check comes first so that at() never
    // reads beyond the list.
    checkFieldCount(titles, 1);
    for (int column = 0; column < ProjectTable::kColumns; ++column) {
        if (titles.at(column) != kProjectColumnTitles.at(column))
            throw CsvError(QStringLiteral("CSV, строка 1: заголовок столбца %1 «%2», а должен быть «%3»")
                               .arg(column)
                               .arg(titles.at(column), kProjectColumnTitles.at(column)));
    }
}

bool ProjectCsvReader::readRow(QStringList &cells)
{
    if (!m_records.read(cells))
        return false;
    // recordLine is the line the record starts on, so a quoted field that runs over several lines
    // reports its first line.
    checkFieldCount(cells, m_records.recordLine());
    return true;
}
