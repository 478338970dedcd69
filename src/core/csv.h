#pragma once

#include "texttable.h"

#include <QByteArray>
#include <QString>
#include <stdexcept>

// A CSV text that is not a project table; the text says what is wrong and where.
class CsvError : public std::runtime_error
{
public:
    explicit CsvError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// The project table as CSV in UTF-8: fields separated by ";", a field holding ";",
// '"' or a line break enclosed in '"' with its quotes doubled, every line ended by
// "\n". The first line holds the 19 column titles, then one line per row of the
// table from row 1 on, empty rows included.
QByteArray projectToCsv(const ProjectTable &table);

// Reads such a text back (lines may also end with "\r\n"; a leading byte order mark
// is skipped). Raises CsvError for text that is not UTF-8, a line without exactly 19
// fields, bad quoting, or a first line other than the column titles.
TextTable projectFromCsv(const QByteArray &csv);
