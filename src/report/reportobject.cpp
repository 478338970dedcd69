/*
 * Factory helpers that set the kind, name and geometry of an object and leave every other field at
 * its default.
 */
#include "reportobject.h"

ReportObject ReportObject::makeText(const QString &name, const QRectF &rect, const QString &text)
{
    ReportObject o;
    o.kind = Kind::Text;
    o.name = name;
    o.rect = rect;
    o.text = text;
    return o;
}

ReportObject ReportObject::makePicture(const QString &name, const QRectF &rect, const QByteArray &png)
{
    ReportObject o;
    o.kind = Kind::Picture;
    o.name = name;
    o.rect = rect;
    o.picture = png;
    return o;
}

ReportObject ReportObject::makeLine(const QString &name, const QPointF &from, const QPointF &to)
{
    ReportObject o;
    o.kind = Kind::Line;
    o.name = name;
    // The rectangle is not normalised, so the line runs from `from` to `to` even when the height
    // or width comes out negative.
    o.rect = QRectF(from, to);
    return o;
}
