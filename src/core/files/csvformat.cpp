#include "files/csvformat.h"

#include <QBuffer>
#include <QFileDevice>

namespace {

const QChar kQuote('"');
const QChar kByteOrderMark(0xFEFF);
using csv_format::kSeparator;

bool needsQuotes(const QString &field)
{
    for (const QChar c : field) {
        if (c == kSeparator || c == kQuote || c == QChar('\n') || c == QChar('\r'))
            return true;
    }
    return false;
}

void appendField(QString &out, const QString &field)
{
    if (!needsQuotes(field)) {
        out += field;
        return;
    }
    QString doubled = field;
    doubled.replace(kQuote, QStringLiteral("\"\""));
    out += kQuote + doubled + kQuote;
}

}  // namespace

namespace csv_format {

void appendLine(QString &out, const QStringList &fields, const QString &lineEnd)
{
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out += kSeparator;
        appendField(out, fields.at(i));
    }
    out += lineEnd;
}

QList<CsvRecord> readRecords(const QByteArray &bytes)
{
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    RecordReader reader(buffer);
    QList<CsvRecord> records;
    QStringList fields;
    while (reader.read(fields))
        records.append({reader.recordLine(), fields});
    return records;
}

// A byte order mark is dropped by hand at the start of the input only: a decoder
// that dropped it would drop it at the start of every line.
RecordReader::RecordReader(QIODevice &device)
    : m_device(device),
      m_decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom)
{}

// Makes the next character available in m_text; false at the end of the input.
bool RecordReader::fill()
{
    while (m_pos >= m_text.size()) {
        if (m_end)
            return false;
        // A device may hand a long line over in pieces; a line is decoded whole.
        QByteArray bytes;
        while (!bytes.endsWith('\n')) {
            const QByteArray piece = m_device.readLine();
            if (piece.isEmpty())
                break;
            bytes += piece;
        }
        const auto *file = qobject_cast<const QFileDevice *>(&m_device);
        if (file && file->error() != QFileDevice::NoError)
            throw CsvError(QStringLiteral("CSV: ошибка чтения: ") + file->errorString());
        if (bytes.isEmpty()) {
            m_end = true;
            return false;
        }
        m_text = m_decoder.decode(bytes);
        if (m_decoder.hasError())
            throw CsvError(QStringLiteral("CSV: текст не в кодировке UTF-8 (строка %1)").arg(m_line + 1));
        if (m_line == 0 && m_text.startsWith(kByteOrderMark))
            m_text.remove(0, 1);
        m_pos = 0;
        ++m_line;
    }
    return true;
}

void RecordReader::fail(const QString &what) const
{
    throw CsvError(QStringLiteral("CSV, строка %1: %2").arg(m_recordLine).arg(what));
}

// Reads one record: fields separated by ";", ended by "\n", "\r\n" or the end of
// the input; a quoted field may hold line ends and carries on into the next lines.
bool RecordReader::read(QStringList &fields)
{
    fields.clear();
    if (!fill())
        return false;
    m_recordLine = m_line;
    QString field;
    while (true) {
        // At the start of a field.
        if (fill() && m_text.at(m_pos) == kQuote) {
            ++m_pos;
            bool closed = false;
            while (!closed) {
                if (!fill())
                    fail(QStringLiteral("кавычка поля не закрыта"));
                const QChar c = m_text.at(m_pos++);
                if (c != kQuote) {
                    field += c;
                } else if (m_pos < m_text.size() && m_text.at(m_pos) == kQuote) {
                    field += kQuote;
                    ++m_pos;
                } else {
                    closed = true;
                }
            }
            fields.append(field);
            field.clear();
            if (!fill())
                return true;
            const QChar c = m_text.at(m_pos);
            const bool lineEnd =
                c == QChar('\n')
                || (c == QChar('\r') && m_pos + 1 < m_text.size() && m_text.at(m_pos + 1) == QChar('\n'));
            if (c == kSeparator) {
                ++m_pos;
                continue;
            }
            if (lineEnd) {
                m_pos = m_text.size();
                return true;
            }
            fail(QStringLiteral("после закрывающей кавычки поля должен идти «;» или конец строки"));
        }

        // A plain field, read up to the separator or the line end within the line.
        const qsizetype begin = m_pos;
        while (m_pos < m_text.size()) {
            const QChar c = m_text.at(m_pos);
            if (c == kSeparator || c == QChar('\n'))
                break;
            if (c == QChar('\r')) {
                if (m_pos + 1 < m_text.size() && m_text.at(m_pos + 1) == QChar('\n'))
                    break;
                fail(QStringLiteral("перевод строки внутри поля без кавычек"));
            }
            if (c == kQuote)
                fail(QStringLiteral("кавычка внутри поля, не заключенного в кавычки"));
            ++m_pos;
        }
        fields.append(m_text.mid(begin, m_pos - begin));
        if (m_pos >= m_text.size())
            return true;  // the end of the input
        if (m_text.at(m_pos) == kSeparator) {
            ++m_pos;
            continue;
        }
        m_pos = m_text.size();  // the line end
        return true;
    }
}

}  // namespace csv_format
