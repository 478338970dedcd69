/*
 * Rewrites a TrueType font so that its Unicode character maps keep only chosen characters, and can
 * also rename its family and reset its line metrics. rewritten reads the table directory and
 * rebuilds the cmap through rewrittenMap. That function reads each format 4 subtable with
 * readSegments, filters it and writes it back with writeSegments, while format 0 and 6 subtables
 * are copied unchanged. rewritten then replaces the name table and the metric fields, and writes a
 * new directory with fresh checksums and the head table's adjustment. Input that is malformed or
 * unsupported gives an empty array.
 */
#include "main/fontcharacters.h"

#include <QString>
#include <QtEndian>

#include <algorithm>
#include <functional>

#include <map>
#include <optional>
#include <vector>

namespace {

// One table of the font: its four-byte tag and its bytes, kept in directory order.
struct Table
{
    quint32 tag;
    QByteArray data;
};

// True when size bytes from at lie inside data; the subtraction avoids overflowing at + size. For
// 10 bytes, at 8 with size 2 fits, but size 3 does not.
bool fits(const QByteArray &data, qsizetype at, qsizetype size)
{
    return at >= 0 && size >= 0 && at <= data.size() && size <= data.size() - at;
}

// Big-endian numbers read byte by byte: the callers have checked that they fit.
quint16 u16(const QByteArray &data, qsizetype at)
{
    return quint16(quint16(uchar(data.at(at))) << 8 | uchar(data.at(at + 1)));
}

quint32 u32(const QByteArray &data, qsizetype at)
{
    return quint32(u16(data, at)) << 16 | u16(data, at + 2);
}

void put16(QByteArray &data, quint16 value)
{
    char bytes[2];
    qToBigEndian(value, bytes);
    data.append(bytes, 2);
}

void put32(QByteArray &data, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    data.append(bytes, 4);
}

// The sum of the data read as big-endian 32-bit words, the last one padded with zeros.
quint32 checksum(const QByteArray &data)
{
    quint32 sum = 0;
    for (qsizetype at = 0; at < data.size(); at += 4) {
        quint32 word = 0;
        for (qsizetype i = 0; i < 4; ++i)
            word = (word << 8) | quint8(at + i < data.size() ? data.at(at + i) : 0);
        // The unsigned sum wraps modulo 2^32, as the font's table checksums require.
        sum += word;
    }
    return sum;
}

// A format 4 subtable (the basic plane by segments) read into character to glyph.
std::optional<std::map<quint16, quint16>> readSegments(const QByteArray &table)
{
    // Anything that is not format 4, or is shorter than its 14-byte header, is refused.
    if (!fits(table, 0, 14) || u16(table, 0) != 4)
        return std::nullopt;
    // Offset 6 holds twice the segment count.
    const qsizetype segments = u16(table, 6) / 2;
    // The four arrays follow a 2-byte pad after the end codes. With 3 segments: ends at 14, starts
    // at 22, deltas at 28, range offsets at 34.
    const qsizetype ends = 14, starts = ends + 2 * segments + 2, deltas = starts + 2 * segments,
                    rangeOffsets = deltas + 2 * segments;
    // Checking the last array covers the earlier ones, which lie before it.
    if (!fits(table, rangeOffsets, 2 * segments))
        return std::nullopt;
    std::map<quint16, quint16> glyphs;
    for (qsizetype s = 0; s < segments; ++s) {
        const quint32 end = u16(table, ends + 2 * s), start = u16(table, starts + 2 * s);
        const quint16 delta = u16(table, deltas + 2 * s);
        const qsizetype rangeAt = rangeOffsets + 2 * s;
        const quint16 rangeOffset = u16(table, rangeAt);
        // c is 32-bit, so the loop ends even when end is 0xFFFF; the 0xFFFF character itself is
        // never mapped.
        for (quint32 c = start; c <= end && c != 0xFFFF; ++c) {
            quint16 glyph = 0;
            // The glyph is the character plus the delta modulo 65536: 0x41 with delta 0xFFE3 gives
            // glyph 0x24.
            if (rangeOffset == 0) {
                glyph = quint16(c + delta);
            } else {
                // The range offset counts bytes from its own entry. rangeAt 34, rangeOffset 6 and
                // c - start 2 read the glyph at 44.
                const qsizetype at = rangeAt + rangeOffset + 2 * qsizetype(c - start);
                if (!fits(table, at, 2))
                    return std::nullopt;
                glyph = u16(table, at);
                if (glyph != 0)
                    glyph = quint16(glyph + delta);
            }
            // Glyph 0 is the missing glyph and is left out of the map.
            if (glyph != 0)
                glyphs[quint16(c)] = glyph;
        }
    }
    return glyphs;
}

// A format 4 subtable for the map: one segment per run of characters whose
// glyphs run alongside them, each by its delta alone.
QByteArray writeSegments(const std::map<quint16, quint16> &glyphs)
{
    struct Segment
    {
        quint16 start, end, delta;
    };
    std::vector<Segment> segments;
    for (const auto &[c, glyph] : glyphs) {
        // Taken modulo 65536, so that adding it to the character gives back the glyph; 0x41 with
        // glyph 0x24 gives 0xFFE3.
        const quint16 delta = quint16(glyph - c);
        // A character joins the last segment only when it follows that segment directly with the
        // same delta: 0x41→5 and 0x42→6 share one segment, while 0x44 starts another.
        if (!segments.empty() && segments.back().end + 1 == c && segments.back().delta == delta)
            segments.back().end = c;
        else
            segments.push_back({c, c, delta});
    }
    // The closing segment that a format 4 subtable ends with; it maps 0xFFFF, by delta 1, to glyph
    // 0.
    segments.push_back({0xFFFF, 0xFFFF, 1});
    const quint16 count = quint16(segments.size());
    // power becomes the largest power of two not above count. Count 5 gives power 4 and log2 2, so
    // the header stores 8, 2 and 2.
    quint16 power = 1, log2 = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++log2;
    }
    QByteArray table;
    put16(table, 4);
    // Length: 14 header bytes, the 2-byte pad and four arrays of 2 * count bytes each.
    put16(table, quint16(16 + 8 * count));
    put16(table, 0);
    put16(table, quint16(2 * count));
    put16(table, quint16(2 * power));
    put16(table, log2);
    put16(table, quint16(2 * count - 2 * power));
    for (const Segment &s : segments)
        put16(table, s.end);
    put16(table, 0);
    for (const Segment &s : segments)
        put16(table, s.start);
    for (const Segment &s : segments)
        put16(table, s.delta);
    // Every range offset is zero, so glyphs come from the deltas alone.
    for (qsizetype i = 0; i < count; ++i)
        put16(table, 0);
    return table;
}

// The character map with its Unicode subtables holding only the characters kept.
std::optional<QByteArray> rewrittenMap(const QByteArray &cmap, const std::function<bool(char16_t)> &kept)
{
    if (!fits(cmap, 0, 4))
        return std::nullopt;
    // Each encoding record is 8 bytes: platform, encoding and a 32-bit offset.
    const qsizetype records = u16(cmap, 2);
    if (!fits(cmap, 4, 8 * records))
        return std::nullopt;
    // Each subtable once, in the order first named, with where it now stands.
    std::map<quint32, qsizetype> placed;
    QByteArray subtables;
    // The header keeps its size because the record count is unchanged, so the new subtables start
    // right after it.
    const qsizetype headerSize = 4 + 8 * records;
    for (qsizetype r = 0; r < records; ++r) {
        const quint32 offset = u32(cmap, 4 + 8 * r + 4);
        // Records that shared a subtable keep sharing the rewritten one.
        if (placed.count(offset))
            continue;
        if (!fits(cmap, offset, 4))
            return std::nullopt;
        const quint16 format = u16(cmap, offset);
        // Formats other than 0, 4 and 6 make the whole rewrite fail; the length is read as a
        // 16-bit field at offset 2.
        if ((format != 0 && format != 4 && format != 6) || !fits(cmap, offset, u16(cmap, offset + 2)))
            return std::nullopt;
        const QByteArray table = cmap.mid(offset, u16(cmap, offset + 2));
        placed[offset] = headerSize + subtables.size();
        if (format == 4) {
            std::optional<std::map<quint16, quint16>> glyphs = readSegments(table);
            if (!glyphs)
                return std::nullopt;
            std::erase_if(*glyphs, [&kept](const auto &entry) { return !kept(char16_t(entry.first)); });
            subtables += writeSegments(*glyphs);
        } else {
            // Format 0 and 6 subtables are copied as they are, since the filter applies to format
            // 4 only.
            subtables += table;
        }
        // Each subtable starts on a 4-byte boundary.
        while (subtables.size() % 4 != 0)
            subtables.append('\0');
    }
    QByteArray map;
    put16(map, 0);
    put16(map, quint16(records));
    for (qsizetype r = 0; r < records; ++r) {
        put16(map, u16(cmap, 4 + 8 * r));
        put16(map, u16(cmap, 4 + 8 * r + 2));
        put32(map, quint32(placed[u32(cmap, 4 + 8 * r + 4)]));
    }
    return map + subtables;
}

// A four-letter table name packed big-endian, the way it stands in the directory.
constexpr quint32 tag(const char (&name)[5])
{
    return quint32(quint8(name[0])) << 24 | quint32(quint8(name[1])) << 16 | quint32(quint8(name[2])) << 8
           | quint32(quint8(name[3]));
}

// Name records of the Windows platform (Unicode, US English): family, style, full
// name and PostScript name.
QByteArray nameTable(const QString &family)
{
    // The PostScript name is the family without its spaces.
    QString postScript = family;
    postScript.remove(QChar(' '));
    const QList<std::pair<quint16, QString>> names = {
        {1, family}, {2, QStringLiteral("Regular")}, {4, family}, {6, postScript}};
    QByteArray strings;
    QByteArray table;
    put16(table, 0);
    put16(table, quint16(names.size()));
    // Strings start after the 6-byte header and 12 bytes per record: 54 for four names.
    put16(table, quint16(6 + 12 * names.size()));
    for (const auto &[id, text] : names) {
        QByteArray utf16;
        for (QChar c : text)
            put16(utf16, c.unicode());
        // Platform 3, encoding 1, language 0x409, then the name id, the length in bytes and the
        // offset into the strings.
        for (quint16 value :
             {quint16(3), quint16(1), quint16(0x409), id, quint16(utf16.size()), quint16(strings.size())})
            put16(table, value);
        strings += utf16;
    }
    return table + strings;
}

// Writes the low 16 bits big-endian in place, so -200 becomes 0xFF38.
void set16(QByteArray &data, qsizetype at, qint32 value)
{
    char bytes[2];
    qToBigEndian(quint16(value), bytes);
    data.replace(at, 2, QByteArray(bytes, 2));
}

// The character filter, plus an optional new family name and line metrics.
struct Rewrite
{
    std::function<bool(char16_t)> kept;
    QString family;                  // empty: the font keeps its names
    double ascent = 0, descent = 0;  // in ems; 0: the font keeps its line metrics
};

QByteArray rewritten(const QByteArray &font, const Rewrite &rewrite)
{
    // Only fonts with TrueType outlines (version 0x00010000) are accepted.
    if (!fits(font, 0, 12) || u32(font, 0) != 0x00010000)
        return {};
    // The table count is at offset 4, and each directory record is 16 bytes.
    const qsizetype count = u16(font, 4);
    if (!fits(font, 12, 16 * count))
        return {};
    std::vector<Table> tables;
    bool mapped = false;
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype record = 12 + 16 * i;
        const quint32 name = u32(font, record);
        const quint32 offset = u32(font, record + 8), length = u32(font, record + 12);
        if (!fits(font, offset, length))
            return {};
        QByteArray data = font.mid(offset, length);
        if (name == tag("cmap")) {
            std::optional<QByteArray> map = rewrittenMap(data, rewrite.kept);
            if (!map)
                return {};
            data = *map;
            mapped = true;
        }
        if (name == tag("head")) {
            if (data.size() < 12)
                return {};
            // Filled in once the whole file is known.
            data.replace(8, 4, QByteArray(4, '\0'));
        }
        tables.push_back({name, data});
    }
    // A font without a cmap cannot be filtered and gives an empty array.
    if (!mapped)
        return {};
    if (!rewrite.family.isEmpty() || rewrite.ascent > 0) {
        const auto found = [&tables](quint32 name) {
            const auto table =
                std::find_if(tables.begin(), tables.end(), [name](const Table &t) { return t.tag == name; });
            return table == tables.end() ? nullptr : &table->data;
        };
        QByteArray *head = found(tag("head")), *hhea = found(tag("hhea")), *os2 = found(tag("OS/2"));
        // These minimum sizes cover every field written below: unitsPerEm at head 18, hhea's
        // metrics at 4 to 9, and OS/2's up to byte 78.
        if (!head || head->size() < 54 || !hhea || hhea->size() < 36 || !os2 || os2->size() < 78)
            return {};
        if (!rewrite.family.isEmpty()) {
            QByteArray *names = found(tag("name"));
            if (!names)
                return {};
            *names = nameTable(rewrite.family);
        }
        if (rewrite.ascent > 0) {
            // With 2048 units, an ascent of 0.75 gives 1536 and a descent of 0.16 gives 328.
            const double unitsPerEm = u16(*head, 18);
            const qint32 ascent = qRound(rewrite.ascent * unitsPerEm), descent = qRound(rewrite.descent * unitsPerEm);
            // hhea's ascender, its negative descender and a zero line gap.
            set16(*hhea, 4, ascent);
            set16(*hhea, 6, -descent);
            set16(*hhea, 8, 0);
            // OS/2's typographic ascender, descender and line gap, then the Windows ascent and
            // descent, where the descent is positive.
            set16(*os2, 68, ascent);
            set16(*os2, 70, -descent);
            set16(*os2, 72, 0);
            set16(*os2, 74, ascent);
            set16(*os2, 76, descent);
        }
    }

    // The 12-byte header is kept: its search fields depend only on the table count, which has not
    // changed.
    QByteArray out = font.left(12);
    qsizetype offset = 12 + 16 * count;
    std::vector<qsizetype> offsets;
    for (const Table &table : tables) {
        put32(out, table.tag);
        put32(out, checksum(table.data));
        put32(out, quint32(offset));
        put32(out, quint32(table.data.size()));
        offsets.push_back(offset);
        // Each table starts on a 4-byte boundary, so the offset advances by the padded length.
        offset += (table.data.size() + 3) / 4 * 4;
    }
    qsizetype head = -1;
    for (std::size_t i = 0; i < tables.size(); ++i) {
        if (tables[i].tag == tag("head"))
            head = offsets[i];
        out += tables[i].data;
        while (out.size() % 4 != 0)
            out.append('\0');
    }
    if (head >= 0) {
        char adjustment[4];
        // The head table's adjustment field is zero at this point, so the whole file then sums to
        // 0xB1B0AFBA.
        qToBigEndian(quint32(0xB1B0AFBA - checksum(out)), adjustment);
        out.replace(head + 8, 4, QByteArray(adjustment, 4));
    }
    return out;
}

}  // namespace

QByteArray fontWithoutCharacters(const QByteArray &font, const QList<char16_t> &characters)
{
    // An empty family and zero metrics leave the names and line metrics as they are.
    return rewritten(font, {[&characters](char16_t c) { return !characters.contains(c); }, {}, 0, 0});
}

QByteArray fontOfCharacters(const QByteArray &font, const QList<char16_t> &characters, const QString &family,
                            double ascent, double descent)
{
    // Only the listed characters stay mapped; the glyph data itself is copied unchanged.
    return rewritten(font, {[&characters](char16_t c) { return characters.contains(c); }, family, ascent, descent});
}
