#pragma once

#include <QByteArray>
#include <QColor>
#include <QRectF>
#include <QString>

// The sides of a text's frame. Assigning true or false sets all four sides, so
// "frame = true" keeps meaning a rectangle around the object; the frame counts as
// true when any side is drawn.
struct ReportFrame
{
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;

    constexpr ReportFrame() = default;
    constexpr ReportFrame(bool all) : left(all), top(all), right(all), bottom(all) {}

    constexpr bool any() const { return left || top || right || bottom; }
    constexpr bool all() const { return left && top && right && bottom; }
    constexpr explicit operator bool() const { return any(); }

    bool operator==(const ReportFrame &other) const = default;
};

// One object of a band: a text, a picture or a line. Geometry is in millimetres
// from the band's left and top edges.
//
// Text: `text` may hold expressions in square brackets (see expression.h); the
// font size is in pixels of 1/96 inch, as the designer shows it. Word wrap breaks a
// long text into lines of the object's width. A text that grows with its content
// takes the height its lines need, and its band grows with it (see bandlayout.h
// for how the other objects of the band follow); one that does not grow keeps its
// height. Either way nothing is drawn outside the object: what does not fit is cut
// at its edges.
// Picture: `picture` holds the PNG file's bytes, drawn scaled into the rectangle
// with its aspect ratio kept.
// Line: drawn from the rectangle's top-left to its bottom-right corner; a width
// of 0 makes it vertical, a height of 0 horizontal.
struct ReportObject
{
    enum class Kind {
        Text,
        Picture,
        Line
    };
    enum class HAlign {
        Left,
        Center,
        Right
    };
    enum class VAlign {
        Top,
        Center,
        Bottom
    };

    Kind kind = Kind::Text;
    QString name;
    QRectF rect;  // mm

    // Text
    QString text;
    QString fontFamily = QStringLiteral("Arial");
    int fontSize = 13;  // px
    bool bold = false;
    bool italic = false;
    QColor color = Qt::black;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wordWrap = true;
    bool grow = true;   // "Растягивать по содержимому"
    ReportFrame frame;  // lines along the chosen sides
    QColor background;  // invalid: none

    // Picture
    QByteArray picture;  // PNG

    // Line, and the frame of a text
    double lineWidth = 0.25;  // mm

    static ReportObject makeText(const QString &name, const QRectF &rect, const QString &text);
    static ReportObject makePicture(const QString &name, const QRectF &rect, const QByteArray &png);
    static ReportObject makeLine(const QString &name, const QPointF &from, const QPointF &to);

    bool operator==(const ReportObject &other) const = default;
};
