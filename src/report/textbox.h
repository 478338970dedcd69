#pragma once

#include "reportobject.h"

#include <QFont>
#include <QList>
#include <QRectF>

class QPainter;
class QTextLayout;

// Lays out and draws the text of a text object. Measuring and drawing break the
// lines the same way, so a row measured for the page is drawn as measured on
// every device.
class TextBox
{
public:
    // Gaps between the object's edges and its text, in pixels of 1/96 inch.
    static constexpr double kPaddingX = 2;
    static constexpr double kPaddingY = 1;

    static QFont fontOf(const ReportObject &object);

    // The height in millimetres the text needs in the object's width, gaps included.
    static double neededHeight(const ReportObject &object, const QString &text, double widthMm);

    // Draws the object (background, text, frame) into a rectangle in pixels of 1/96 inch.
    static void paint(QPainter &painter, const ReportObject &object, const QString &text, const QRectF &rectPx);

    // The text as it is laid out: every line end is one character. Positions given
    // to textRects count in this text.
    static QString shownText(const QString &text);
    // Where a part of the text stands when painted into the rectangle: one
    // rectangle per line it takes, cut at the object's edges, in the same pixels.
    static QList<QRectF> textRects(const ReportObject &object, const QString &text, const QRectF &rectPx,
                                   qsizetype from, qsizetype length);

private:
    // Breaks the text into lines for the rectangle and gives where the first line starts.
    static QPointF placeLines(QTextLayout &layout, const ReportObject &object, const QRectF &rectPx);
};
