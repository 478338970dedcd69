#pragma once

#include "reportdocument.h"

#include <QList>
#include <QRectF>
#include <optional>

// A place where a searched text was found: the page, the object among the page's
// objects (as objectsOn gives them) and the characters in the object's shown text
// (see TextBox::shownText).
struct TextHit
{
    int page = 0;
    int object = 0;
    qsizetype from = 0;
    qsizetype length = 0;

    bool operator==(const TextHit &other) const = default;
};

// Finds a text in the laid-out pages of a document, ignoring case.
class DocumentSearch
{
public:
    // Every place on a page where the text stands, in reading order of the objects.
    static QList<TextHit> hitsOn(const ReportDocument &document, int page, const QString &text);

    // The next place after `after` (or the first one when there is none), or the one
    // before it when backwards; the search goes round the pages laid out so far.
    static std::optional<TextHit> next(const ReportDocument &document, const QString &text,
                                       const std::optional<TextHit> &after, bool backwards = false);

    // Where a hit is drawn on its sheet, in pixels of 1/96 inch from the sheet's corner.
    static QList<QRectF> rectsOf(const ReportDocument &document, const TextHit &hit);
};
