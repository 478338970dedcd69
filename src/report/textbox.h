#pragma once

#include "reportobject.h"

#include <QFont>
#include <QRectF>

class QPainter;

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
};
