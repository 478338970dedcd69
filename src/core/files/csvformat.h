#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <stdexcept>

class QIODevice;

// A CSV text the program cannot read; the text says what is wrong and where.
class CsvError : public std::runtime_error
{
public:
    explicit CsvError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// One record of a CSV text and the line it starts on (the first line is 1).
struct CsvRecord
{
    int line = 0;
    QStringList fields;
};

// CSV texts of any number of fields in the form the program reads and writes: UTF-8,
// fields separated by ";", a field holding ";", '"' or a line break enclosed in '"'
// with its quotes doubled, lines ended by "\n" or "\r\n". Faults raise CsvError.
namespace csv_format {

inline constexpr QChar kSeparator = QChar(';');

// Appends one record and the line end.
void appendLine(QString &out, const QStringList &fields, const QString &lineEnd);

// Reads a whole text into records (a leading byte order mark is skipped).
QList<CsvRecord> readRecords(const QByteArray &bytes);

// Reads records from a device one at a time, holding no more than the line being
// read, so that input of any length reads in the same memory. Every line is decoded
// on its own, so a byte sequence cut off at the end of the input is refused like any
// text not in UTF-8; a leading byte order mark is skipped.
class RecordReader
{
public:
    explicit RecordReader(QIODevice &device);

    // Reads the next record; false at the end of the input.
    bool read(QStringList &fields);
    // The line of the input the record last read begins on.
    int recordLine() const { return m_recordLine; }

private:
    bool fill();
    [[noreturn]] void fail(const QString &what) const;

    QIODevice &m_device;
    QStringDecoder m_decoder;
    QString m_text;  // the physical line being read, with its line end
    qsizetype m_pos = 0;
    int m_line = 0;  // the line m_text holds
    int m_recordLine = 0;
    bool m_end = false;
};

}  // namespace csv_format
