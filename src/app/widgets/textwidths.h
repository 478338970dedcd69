#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>
#include <QString>

#include <cstdint>
#include <string_view>
#include <vector>

// The pixel widths of many texts in one font, each exactly as
// QFontMetrics::horizontalAdvance gives it, without laying out every text.
//
// A text's width is the sum of its characters' advances plus, for every two
// neighbouring characters, the change that the font's kerning makes to the pair.
// Both are measured with the font itself once, the first time a character or a
// pair occurs, in the font's own 1/64 pixel units, and the sum is rounded as
// the font rounds a whole text. That holds for the letters, digits and signs of
// Latin and Cyrillic texts that the font itself draws; a text with any other
// character (marks, controls, other scripts, characters drawn by a fallback
// font) or with a pair that the font joins into another glyph is measured whole,
// once per distinct text.
class TextWidths
{
public:
    explicit TextWidths(const QFont &font);

    const QFont &font() const { return m_font; }
    int width(const QString &text);
    // A text given as UTF-8, as the lists keep their cells.
    int width(std::string_view utf8);

private:
    static constexpr int kMaxChars = 256;
    static constexpr int16_t kUnknown = -1;
    static constexpr int16_t kWhole = -2;  // texts with this character are measured whole
    static constexpr int32_t kUnknownPair = INT32_MIN;
    static constexpr int32_t kWholePair = INT32_MIN + 1;

    int charIndex(char32_t c);
    int32_t pairAdjustment(int first, int second);
    int32_t units(const QString &text) const;
    int whole(const QString &text);

    QFont m_font;
    QFontMetricsF m_metrics;
    QFontMetrics m_roundedMetrics;
    std::vector<int16_t> m_index;     // per character of the basic plane: its place below, or kUnknown/kWhole
    std::vector<char32_t> m_chars;    // the characters measured so far
    std::vector<int32_t> m_advances;  // their advances, in 1/64 pixel
    std::vector<bool> m_neutral;      // true for digits, blanks and signs shared by every script
    std::vector<int32_t> m_pairs;     // kMaxChars × kMaxChars pair adjustments, in 1/64 pixel
    QHash<QString, int> m_wholeWidths;
};
