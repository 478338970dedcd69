#pragma once

#include "csv.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// One record of a CSV text and the line it starts on (the first line is 1).
struct CsvRecord
{
    int line = 0;
    QStringList fields;
};

// CSV texts of any number of fields in the form the program reads and writes: UTF-8,
// fields separated by ";", a field holding ";", '"' or a line break enclosed in '"'
// with its quotes doubled. Faults raise CsvError.
namespace csv_format {

inline constexpr QChar kSeparator = QChar(';');

// Appends one record and the line end.
void appendLine(QString &out, const QStringList &fields, const QString &lineEnd);

// Decodes the UTF-8 text (a leading byte order mark is skipped); raises CsvError for
// bytes that are not UTF-8.
QString decodeUtf8(const QByteArray &bytes);

// Splits the text into records; lines may end with "\n" or "\r\n". Raises CsvError
// for bad quoting or a lone carriage return inside an unquoted field.
QList<CsvRecord> readRecords(const QString &text);

}  // namespace csv_format
