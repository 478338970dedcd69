#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// A TrueType font file with some characters taken out of its character map, so
// that text drawn in it takes those characters from the next font of its family
// list. Every other character keeps its glyph, and the font its name and metrics.
// Gives an empty array where the file is not a TrueType font whose map can be
// rewritten this way (a map beyond the basic plane, a damaged table).
QByteArray fontWithoutCharacters(const QByteArray &font, const QList<char16_t> &characters);

// The same file holding only the given characters, under a family name of its own,
// with its line's ascent and descent (in ems) set as given: a font that lends a few
// glyphs to another font's lines without making those lines any taller.
QByteArray fontOfCharacters(const QByteArray &font, const QList<char16_t> &characters, const QString &family,
                            double ascent, double descent);
