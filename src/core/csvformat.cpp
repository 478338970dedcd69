/*
 * Shared CSV plumbing for texts with any number of fields. appendLine writes one record with the
 * caller's line end, decodeUtf8 turns bytes into text or raises CsvError, and readRecords splits
 * text into records, each tagged with the line it starts on. Reading runs through one Reader,
 * which walks the text once and keeps its position and line count between calls to record().
 */
#include "csvformat.h"

#include <QStringDecoder>

namespace {

const QChar kQuote('"');
using csv_format::kSeparator;

void appendField(QString &out, const QString &field)
{
    // Quoting is needed only for the separator, a quote, \n or \r; other fields, empty ones too,
    // are written bare.
    const bool quoted = field.contains(kSeparator) || field.contains(kQuote) || field.contains(QChar('\n'))
                        || field.contains(QChar('\r'));
    if (!quoted) {
        out += field;
        return;
    }
    QString doubled = field;
    doubled.replace(kQuote, QStringLiteral("\"\""));
    out += kQuote + doubled + kQuote;
}

// Splits the text into records of fields, keeping the line each record starts on.
class Reader
{
public:
    explicit Reader(const QString &text) : m_text(text) {}

    bool atEnd() const { return m_pos >= m_text.size(); }
    int line() const { return m_line; }

    // Ends after a line end or at the end of the text. A trailing separator yields a final empty
    // field, and a blank line yields one empty field.
    QStringList record()
    {
        QStringList fields;
        const int start = m_line;
        while (true) {
            fields.append(atQuote() ? quotedField(start) : plainField(start));
            if (atEnd())
                return fields;
            const QChar c = m_text.at(m_pos);
            if (c == kSeparator) {
                ++m_pos;
                continue;
            }
            if (lineEnd())
                return fields;
            // Reached only after a quoted field, since a plain field stops only at a separator or
            // at a line end.
            throw CsvError(QStringLiteral("CSV, строка %1: после закрывающей кавычки поля должен идти «;» "
                                          "или конец строки")
                               .arg(start));
        }
    }

private:
    bool atQuote() const { return !atEnd() && m_text.at(m_pos) == kQuote; }

    // Consumes a line end ("\n" or "\r\n") when one stands at the position.
    bool lineEnd()
    {
        if (m_text.at(m_pos) == QChar('\n')) {
            ++m_pos;
            ++m_line;
            return true;
        }
        if (m_text.at(m_pos) == QChar('\r') && m_pos + 1 < m_text.size() && m_text.at(m_pos + 1) == QChar('\n')) {
            m_pos += 2;
            ++m_line;
            return true;
        }
        return false;
    }

    QString plainField(int start)
    {
        const qsizetype begin = m_pos;
        while (!atEnd()) {
            const QChar c = m_text.at(m_pos);
            if (c == kSeparator || c == QChar('\n'))
                break;
            // A \r counts only as half of \r\n; a lone one raises CsvError.
            if (c == QChar('\r')) {
                if (m_pos + 1 < m_text.size() && m_text.at(m_pos + 1) == QChar('\n'))
                    break;
                throw CsvError(QStringLiteral("CSV, строка %1: перевод строки внутри поля без кавычек").arg(start));
            }
            if (c == kQuote)
                throw CsvError(
                    QStringLiteral("CSV, строка %1: кавычка внутри поля, не заключенного в кавычки").arg(start));
            ++m_pos;
        }
        return m_text.mid(begin, m_pos - begin);
    }

    QString quotedField(int start)
    {
        ++m_pos;  // the opening quote
        QString field;
        while (!atEnd()) {
            const QChar c = m_text.at(m_pos);
            if (c == kQuote) {
                if (m_pos + 1 < m_text.size() && m_text.at(m_pos + 1) == kQuote) {
                    field += kQuote;
                    m_pos += 2;
                    continue;
                }
                ++m_pos;  // the closing quote
                return field;
            }
            // A break inside quotes stays in the value yet advances the line count, so later
            // records report their real starting line.
            if (c == QChar('\n'))
                ++m_line;
            field += c;
            ++m_pos;
        }
        throw CsvError(QStringLiteral("CSV, строка %1: кавычка поля не закрыта").arg(start));
    }

    // A reference: the text must outlive the Reader, as readRecords' parameter does.
    const QString &m_text;
    qsizetype m_pos = 0;
    int m_line = 1;
};

}  // namespace

namespace csv_format {

void appendLine(QString &out, const QStringList &fields, const QString &lineEnd)
{
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out += kSeparator;
        appendField(out, fields.at(i));
    }
    // Nothing but the caller's line end is added after the last field.
    out += lineEnd;
}

QString decodeUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throw CsvError(QStringLiteral("CSV: текст не в кодировке UTF-8"));
    return text;
}

QList<CsvRecord> readRecords(const QString &text)
{
    QList<CsvRecord> records;
    Reader reader(text);
    // An empty text gives no records, and a final line end starts no extra record, because the
    // loop stops at the end.
    while (!reader.atEnd()) {
        const int line = reader.line();
        records.append({line, reader.record()});
    }
    return records;
}

}  // namespace csv_format
