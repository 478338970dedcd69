/*
 * Searches the shown texts of text objects on laid-out pages, ignoring case. hitsOn gathers a
 * page's hits in the order objectsOn gives the objects, next walks the pages round from a given
 * hit through hitsOn, and rectsOf turns a hit back into pixel rectangles on its sheet through
 * TextBox.
 */
#include "documentsearch.h"

#include "reportunits.h"
#include "textbox.h"

namespace {

QRectF toPx(const QRectF &mm)
{
    return QRectF(mmToPx(mm.x()), mmToPx(mm.y()), mmToPx(mm.width()), mmToPx(mm.height()));
}

}  // namespace

QList<TextHit> DocumentSearch::hitsOn(const ReportDocument &document, int page, const QString &text)
{
    QList<TextHit> hits;
    if (text.isEmpty() || page < 0 || page >= document.finishedPages())
        return hits;
    const QList<PlacedObject> objects = document.objectsOn(page);
    // The object index counts every object of the page, pictures and lines included, so it matches
    // objectsOn again in rectsOf.
    for (int i = 0; i < objects.size(); ++i) {
        if (objects.at(i).object->kind != ReportObject::Kind::Text)
            continue;
        const QString shown = TextBox::shownText(objects.at(i).text);
        // The next search starts past the whole match, so hits never overlap: "aa" in "aaa" is
        // found once, at 0.
        for (qsizetype at = shown.indexOf(text, 0, Qt::CaseInsensitive); at >= 0;
             at = shown.indexOf(text, at + text.size(), Qt::CaseInsensitive))
            hits.append(TextHit{page, i, at, text.size()});
    }
    return hits;
}

std::optional<TextHit> DocumentSearch::next(const ReportDocument &document, const QString &text,
                                            const std::optional<TextHit> &after, bool backwards)
{
    const int pages = document.finishedPages();
    if (text.isEmpty() || pages == 0)
        return std::nullopt;
    auto before = [](const TextHit &a, const TextHit &b) {
        return std::tie(a.page, a.object, a.from) < std::tie(b.page, b.object, b.from);
    };
    // A place on a page that is no longer laid out is clamped to the last finished page.
    const int first = after ? std::clamp(after->page, 0, pages - 1) : (backwards ? pages - 1 : 0);
    // The starting page twice: its hits past the place, then, after going round,
    // those before it.
    for (int step = 0; step <= pages; ++step) {
        // Going backwards from page 0 of 3, steps 1 and 2 visit pages 2 and 1, and step 3 returns
        // to page 0.
        const int page = backwards ? (first - step % pages + pages) % pages : (first + step) % pages;
        const QList<TextHit> hits = hitsOn(document, page, text);
        if (backwards) {
            for (auto it = hits.crbegin(); it != hits.crend(); ++it) {
                // Only on the starting page's first visit is a hit measured against after; on the
                // return visit any hit counts, so a lone hit is found again.
                if (!after || step > 0 || before(*it, *after))
                    return *it;
            }
        } else {
            for (const TextHit &hit : hits) {
                if (!after || step > 0 || before(*after, hit))
                    return hit;
            }
        }
    }
    return std::nullopt;
}

QList<QRectF> DocumentSearch::rectsOf(const ReportDocument &document, const TextHit &hit)
{
    QList<QRectF> rects;
    if (hit.page < 0 || hit.page >= document.pageCount())
        return rects;
    const QList<PlacedObject> objects = document.objectsOn(hit.page);
    if (hit.object < 0 || hit.object >= objects.size())
        return rects;
    const PlacedObject &placed = objects.at(hit.object);
    const double scale = document.scale();
    for (const QRectF &r : TextBox::textRects(*placed.object, placed.text, toPx(placed.rect), hit.from, hit.length))
        rects.append(QRectF(r.topLeft() * scale, r.size() * scale));
    return rects;
}
