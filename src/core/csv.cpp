/*
 * Writes the project table as semicolon-separated UTF-8 text and reads such text back into a
 * TextTable. Writing runs projectToCsv → appendLine → appendField, which quotes only the fields
 * that need it. Reading decodes the bytes, then one Reader walks the text once, keeping a position
 * and a line count between calls, and hands out one record per call. The first record must equal
 * kProjectColumnTitles, and every later record must have ProjectTable::kColumns fields.
 */
#include "csv.h"

#include "projectcolumns.h"

#include <QStringDecoder>

namespace {

const QChar kSeparator(';');
const QChar kQuote('"');

void appendField(QString &out, const QString &field)
{
    // Only a field holding the separator, a quote or either line-break character is quoted; any
    // other field, the empty one included, is written as it stands.
    const bool quoted = field.contains(kSeparator) || field.contains(kQuote) || field.contains(QChar('\n'))
                        || field.contains(QChar('\r'));
    if (!quoted) {
        out += field;
        return;
    }
    QString doubled = field;
    // Each quote is doubled inside the enclosing quotes, so a"b is written as "a""b".
    doubled.replace(kQuote, QStringLiteral("\"\""));
    out += kQuote + doubled + kQuote;
}

void appendLine(QString &out, const QStringList &fields)
{
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out += kSeparator;
        appendField(out, fields.at(i));
    }
    out += QChar('\n');
}

// Splits the text into records of fields, keeping the line each record starts on.
class Reader
{
public:
    explicit Reader(const QString &text) : m_text(text) {}

    bool atEnd() const { return m_pos >= m_text.size(); }
    int line() const { return m_line; }

    // Reads fields up to a line end or the end of the text, leaving the position after that line
    // end. A trailing separator gives a last empty field, and a blank line gives one empty field.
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
            // Only a quoted field can stop here, since a plain field ends just at a separator, a
            // \n or a \r\n, all handled above.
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
            // A \r counts only as the first half of \r\n; a lone one is refused rather than kept
            // in the value.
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
            // A break inside quotes stays in the value but still advances the line count, so later
            // records report their real line; errors in this field name the line it started on.
            if (c == QChar('\n'))
                ++m_line;
            field += c;
            ++m_pos;
        }
        throw CsvError(QStringLiteral("CSV, строка %1: кавычка поля не закрыта").arg(start));
    }

    // Held by reference, so the text must outlive the Reader.
    const QString &m_text;
    qsizetype m_pos = 0;
    int m_line = 1;
};

void checkFieldCount(const QStringList &fields, int line)
{
    if (fields.size() != ProjectTable::kColumns)
        throw CsvError(QStringLiteral("CSV, строка %1: полей %2, а должно быть %3")
                           .arg(line)
                           .arg(fields.size())
                           .arg(ProjectTable::kColumns));
}

}  // namespace

QByteArray projectToCsv(const ProjectTable &table)
{
    QString out;
    appendLine(out, kProjectColumnTitles);
    QStringList fields;
    // Rows are written from 1 up, each as exactly ProjectTable::kColumns cells.
    for (int row = 1; row < table.rowCount(); ++row) {
        fields.clear();
        for (int column = 0; column < ProjectTable::kColumns; ++column)
            fields.append(table.cell(column, row));
        appendLine(out, fields);
    }
    return out.toUtf8();
}

TextTable projectFromCsv(const QByteArray &csv)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(csv);
    if (decoder.hasError())
        throw CsvError(QStringLiteral("CSV: текст не в кодировке UTF-8"));
    // Without this check, the reader would give one empty field and the count check would report
    // that field count instead.
    if (text.isEmpty())
        throw CsvError(QStringLiteral("CSV: пустой текст, нет строки заголовков"));

    Reader reader(text);
    const QStringList titles = reader.record();
    checkFieldCount(titles, 1);
    for (int column = 0; column < ProjectTable::kColumns; ++column) {
        // Titles must match exactly, case included; the message gives the column as a zero-based
        // index.
        if (titles.at(column) != kProjectColumnTitles.at(column))
            throw CsvError(QStringLiteral("CSV, строка 1: заголовок столбца %1 «%2», а должен быть «%3»")
                               .arg(column)
                               .arg(titles.at(column), kProjectColumnTitles.at(column)));
    }

    TextTable table(0);
    // A final line end starts no extra record, because the loop stops once the position reaches
    // the end.
    while (!reader.atEnd()) {
        const int line = reader.line();
        const QStringList fields = reader.record();
        checkFieldCount(fields, line);
        table.appendRow(fields);
    }
    return table;
}
