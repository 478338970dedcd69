/*
 * Lays out one report band whose growing texts need more height than their rectangles give.
 * TextBox measures each growing text's lack. Objects sharing a top grow by that row's largest
 * lack. Each object moves down by the growth above it, and the band grows by the lowest bottom's
 * growth; with no lack, the rectangles stay unchanged.
 */
#include "bandlayout.h"

#include "textbox.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kSameTop = 0.05;  // mm: objects this close share a row

}  // namespace

double BandLayout::lackOf(const ReportObject &object, const QString &text)
{
    if (object.kind != ReportObject::Kind::Text || text.isEmpty())
        return 0;
    const QRectF r = object.rect.normalized();
    return std::max(0.0, TextBox::neededHeight(object, text, r.width()) - r.height());
}

BandLayout BandLayout::unchanged(const ReportBand &band)
{
    BandLayout layout;
    layout.rects.reserve(band.objects.size());
    for (const ReportObject &o : band.objects)
        layout.rects.append(o.rect);
    layout.height = band.height;
    return layout;
}

BandLayout BandLayout::of(const ReportBand &band, const QStringList &texts)
{
    BandLayout layout = unchanged(band);
    const qsizetype n = band.objects.size();
    QList<double> lack(n, 0.0);
    bool grows = false;
    for (qsizetype i = 0; i < n; ++i) {
        const ReportObject &o = band.objects.at(i);
        // Texts match objects by index. Objects past the end of texts, or not marked grow, keep
        // zero lack.
        if (o.grow && i < texts.size())
            lack[i] = lackOf(o, texts.at(i));
        grows = grows || lack[i] > 0;
    }
    if (!grows)
        return layout;

    // A row grows by its tallest lack; rows below move down by what grew above them.
    QList<qsizetype> order(n);
    for (qsizetype i = 0; i < n; ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return band.objects.at(a).rect.top() < band.objects.at(b).rect.top();
    });
    QList<double> stretch(n, 0.0), shift(n, 0.0);
    for (qsizetype i = 0; i < n; ++i) {
        const QRectF &r = band.objects.at(i).rect;
        for (qsizetype j = 0; j < n; ++j) {
            // Every object within kSameTop of this top counts as the same row, so objects sharing
            // a top stretch together.
            if (std::abs(band.objects.at(j).rect.top() - r.top()) <= kSameTop)
                stretch[i] = std::max(stretch[i], lack[j]);
        }
    }
    double extra = 0;
    for (qsizetype k = 0; k < n; ++k) {
        const qsizetype i = order[k];
        const QRectF &r = band.objects.at(i).rect;
        for (qsizetype l = 0; l < k; ++l) {
            const qsizetype j = order[l];
            const QRectF &above = band.objects.at(j).rect;
            // An object counts as above when its top is higher and its bottom reaches no lower
            // than this top. Sorting by top makes shift[j] final before it is used, so a row at 0
            // growing by 4 pushes an object at top 10 to 14.
            if (above.top() < r.top() - kSameTop && std::max(above.top(), above.bottom()) <= r.top() + kSameTop)
                shift[i] = std::max(shift[i], shift[j] + stretch[j]);
        }
        QRectF &placed = layout.rects[i];
        placed.translate(0, shift[i]);
        placed.setHeight(placed.height() + (placed.height() >= 0 ? stretch[i] : -stretch[i]));
        extra = std::max(extra, shift[i] + stretch[i]);
    }
    layout.height = band.height + extra;
    return layout;
}
