#include "textwidths.h"

#include <QRawFont>
#include <QTextLayout>

#include <cmath>

namespace {

// Decodes the UTF-8 character at `at`, moving past it; false for a malformed
// sequence, which the caller measures through Qt's own decoding.
bool nextCharacter(std::string_view text, size_t &at, char32_t &c)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) {
        c = lead;
        ++at;
        return true;
    }
    int length = 0;
    char32_t min = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        c = lead & 0x1F;
        min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        c = lead & 0x0F;
        min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        c = lead & 0x07;
        min = 0x10000;
    } else {
        return false;
    }
    if (at + size_t(length) > text.size())
        return false;
    for (int i = 1; i < length; ++i) {
        const unsigned char next = byte(at + size_t(i));
        if ((next & 0xC0) != 0x80)
            return false;
        c = (c << 6) | (next & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return false;
    at += size_t(length);
    return true;
}

// A character whose advance does not depend on its neighbours beyond kerning:
// a letter, digit, blank or sign of Latin or Cyrillic texts, no control, mark or format character.
bool isSummable(char32_t c)
{
    if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c >= 0x10000)
        return false;
    const QChar ch(static_cast<char16_t>(c));
    if (ch.isSurrogate() || ch.isMark())
        return false;
    switch (ch.category()) {
    case QChar::Other_Format:
    case QChar::Other_NotAssigned:
    case QChar::Other_PrivateUse:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return false;
    default:
        break;
    }
    const QChar::Script script = ch.script();
    return script == QChar::Script_Common || script == QChar::Script_Latin || script == QChar::Script_Cyrillic;
}

}  // namespace

TextWidths::TextWidths(const QFont &font)
    : m_font(font),
      m_metrics(font),
      m_roundedMetrics(font),
      m_index(0x10000, kUnknown),
      m_pairs(size_t(kMaxChars) * kMaxChars, kUnknownPair)
{}

int32_t TextWidths::units(const QString &text) const
{
    return int32_t(std::lround(m_metrics.horizontalAdvance(text) * 64.0));
}

int TextWidths::whole(const QString &text)
{
    const auto known = m_wholeWidths.constFind(text);
    if (known != m_wholeWidths.cend())
        return *known;
    const int width = m_roundedMetrics.horizontalAdvance(text);
    if (m_wholeWidths.size() < 100000)
        m_wholeWidths.insert(text, width);
    return width;
}

int TextWidths::charIndex(char32_t c)
{
    if (c >= 0x10000)
        return kWhole;
    int16_t &index = m_index[c];
    if (index != kUnknown)
        return index;
    if (!isSummable(c) || m_chars.size() >= size_t(kMaxChars)
        || !QRawFont::fromFont(m_font).supportsCharacter(uint(c))) {
        index = kWhole;
        return index;
    }
    const QChar ch(static_cast<char16_t>(c));
    index = int16_t(m_chars.size());
    m_chars.push_back(c);
    m_advances.push_back(units(QString(ch)));
    m_neutral.push_back(ch.script() == QChar::Script_Common);
    return index;
}

// What the font changes in the width of two neighbouring characters against
// their own advances: its kerning of the pair. A pair that the font turns into
// other glyphs (a ligature), and a kerned pair that begins with a character
// shared by every script (whose kerning depends on the script before it), give
// kWholePair.
int32_t TextWidths::pairAdjustment(int first, int second)
{
    int32_t &adjustment = m_pairs[size_t(first) * kMaxChars + size_t(second)];
    if (adjustment != kUnknownPair)
        return adjustment;
    QString pair;
    pair.append(QChar(static_cast<char16_t>(m_chars[size_t(first)])));
    pair.append(QChar(static_cast<char16_t>(m_chars[size_t(second)])));
    adjustment = units(pair) - m_advances[size_t(first)] - m_advances[size_t(second)];
    if (adjustment == 0)
        return adjustment;
    if (m_neutral[size_t(first)] && !m_neutral[size_t(second)]) {
        adjustment = kWholePair;
        return adjustment;
    }
    QTextLayout layout(pair, m_font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    qsizetype glyphs = 0;
    for (const QGlyphRun &run : layout.glyphRuns())
        glyphs += run.glyphIndexes().size();
    if (glyphs != 2)
        adjustment = kWholePair;
    return adjustment;
}

int TextWidths::width(std::string_view utf8)
{
    int32_t sum = 0;
    int previous = -1;
    size_t at = 0;
    while (at < utf8.size()) {
        char32_t c = 0;
        if (!nextCharacter(utf8, at, c))
            return whole(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
        const int index = charIndex(c);
        if (index < 0)
            return whole(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
        sum += m_advances[size_t(index)];
        if (previous >= 0) {
            const int32_t adjustment = pairAdjustment(previous, index);
            if (adjustment == kWholePair)
                return whole(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
            sum += adjustment;
        }
        previous = index;
    }
    // The font rounds a text's width to the nearest pixel, halves up.
    return sum >= 0 ? (sum + 32) >> 6 : whole(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
}

int TextWidths::width(const QString &text)
{
    int32_t sum = 0;
    int previous = -1;
    for (const QChar ch : text) {
        const int index = charIndex(ch.unicode());
        if (index < 0)
            return whole(text);
        sum += m_advances[size_t(index)];
        if (previous >= 0) {
            const int32_t adjustment = pairAdjustment(previous, index);
            if (adjustment == kWholePair)
                return whole(text);
            sum += adjustment;
        }
        previous = index;
    }
    return sum >= 0 ? (sum + 32) >> 6 : whole(text);
}
