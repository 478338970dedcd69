#pragma once

#include "files/csvformat.h"
#include "pricing/texttable.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class QIODevice;

// The project table as CSV in UTF-8: fields separated by ";", a field holding ";",
// '"' or a line break enclosed in '"' with its quotes doubled, every line ended by
// "\n". The first line holds the 19 column titles, then one line per row of the
// table from row 1 on, empty rows included.
QByteArray projectToCsv(const ProjectTable &table);

// One line of that text: the fields joined, quoted where needed, with its "\n".
QByteArray csvLine(const QStringList &fields);

// Reads such a text back (lines may also end with "\r\n"; a leading byte order mark
// is skipped). Raises CsvError for text that is not UTF-8, a line without exactly 19
// fields, bad quoting, or a first line other than the column titles.
TextTable projectFromCsv(const QByteArray &csv);

// Reads a project table's CSV from a device one row at a time, holding no more
// than the line being read, so that input of any length reads in the same memory.
// The same rules as projectFromCsv; every line is decoded on its own, so a byte
// sequence cut off at the end of the input is refused like any text not in UTF-8.
class ProjectCsvReader
{
public:
    explicit ProjectCsvReader(QIODevice &device);

    // Reads the first line; CsvError unless it holds the column titles.
    void readTitles();
    // Reads the next row's 19 cells; false at the end of the input.
    bool readRow(QStringList &cells);
    // The line of the input the row last read begins on.
    int rowLine() const { return m_records.recordLine(); }

private:
    csv_format::RecordReader m_records;
};
