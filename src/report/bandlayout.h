#pragma once

#include "reportband.h"

#include <QList>
#include <QRectF>
#include <QStringList>

// Where a band's objects stand once their texts are known. The printed document
// and the designer both lay bands out here, so what the designer shows as grown
// or overflowing is what prints.
//
// A text that grows with its content takes the height its text needs in its
// width. Objects that share a top edge form a row; all of a row grow together by
// the growth of its tallest text, so frames stay aligned, and objects below a
// growing row move down by its growth. The band grows by what its lowest object
// moved or grew. A text that does not grow keeps its height and is cut at its
// edges when painted.
struct BandLayout
{
    QList<QRectF> rects;  // mm from the band's corner, one per object
    double height = 0;    // the band's height with the growth

    // texts holds one text per object of the band (empty for pictures and lines).
    static BandLayout of(const ReportBand &band, const QStringList &texts);

    // The band as the template gives it: nothing grows.
    static BandLayout unchanged(const ReportBand &band);

    // How far a text in the object's rectangle falls short of what it needs, in mm;
    // 0 when it fits.
    static double lackOf(const ReportObject &object, const QString &text);
};
