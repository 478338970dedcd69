#include "textbox.h"

#include "reportunits.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QTextLayout>

namespace {

Qt::Alignment horizontal(ReportObject::HAlign a)
{
    switch (a) {
    case ReportObject::HAlign::Center:
        return Qt::AlignHCenter;
    case ReportObject::HAlign::Right:
        return Qt::AlignRight;
    case ReportObject::HAlign::Left:
        break;
    }
    return Qt::AlignLeft;
}

// A word wider than a line: where it starts and ends in the text, and the width
// of its characters from its start up to each of them.
struct LongWord
{
    qsizetype start = 0;
    qsizetype end = 0;
    QList<double> widths;  // widths.at(i): the first i characters; widths.last() the word's

    double widthFrom(qsizetype at) const { return widths.last() - widths.at(at - start); }
};

// The words of the text wider than a line.
QList<LongWord> longWords(const QString &text, const QFont &font, double width)
{
    QList<LongWord> words;
    const QFontMetricsF metrics(font);
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    qsizetype start = 0;
    for (qsizetype end = breaks.toNextBoundary(); end > 0; start = end, end = breaks.toNextBoundary()) {
        if (end - start < 2 || metrics.horizontalAdvance(text.mid(start, end - start)) <= width)
            continue;
        LongWord word{start, end, {0.0}};
        word.widths.reserve(end - start + 1);
        for (qsizetype i = start; i < end; ++i)
            word.widths.append(word.widths.last() + metrics.horizontalAdvance(text.at(i)));
        words.append(word);
    }
    return words;
}

// Breaks the text into lines of the given width (no limit without word wrap) and
// gives the height of all lines.
//
// The layout breaks a word wider than a line by measuring it again from each
// line's start to the word's end, which takes square time in the word's length.
// A line that starts in such a word, where the rest of the word does not fit,
// is therefore laid out breaking anywhere: it fills the line as the layout's own
// breaking would, in time of the line's length. The word's last piece is laid out
// as usual, so that the next words may follow it on its line.
double layOut(QTextLayout &layout, const ReportObject &object, double width)
{
    QTextOption option(horizontal(object.hAlign));
    option.setWrapMode(object.wordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    QTextOption anywhere = option;
    anywhere.setWrapMode(QTextOption::WrapAnywhere);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    const QList<LongWord> words = object.wordWrap ? longWords(layout.text(), layout.font(), width) : QList<LongWord>();
    qsizetype word = 0;
    double y = 0;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        if (!words.isEmpty()) {
            const qsizetype at = line.textStart();
            while (word < words.size() && words.at(word).end <= at)
                ++word;
            const bool inLongWord =
                word < words.size() && words.at(word).start <= at && words.at(word).widthFrom(at) > width;
            layout.setTextOption(inLongWord ? anywhere : option);
        }
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    layout.setTextOption(option);
    return y;
}

QString layoutText(const QString &text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    t.replace(QLatin1Char('\n'), QChar::LineSeparator);
    t.replace(QLatin1Char('\r'), QChar::LineSeparator);
    return t;
}

}  // namespace

QFont TextBox::fontOf(const ReportObject &object)
{
    QFont font(object.fontFamily);
    font.setPixelSize(object.fontSize);
    font.setBold(object.bold);
    font.setItalic(object.italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

double TextBox::neededHeight(const ReportObject &object, const QString &text, double widthMm)
{
    if (text.isEmpty())
        return 0;
    QTextLayout layout(layoutText(text), fontOf(object));
    const double width = std::max(1.0, mmToPx(widthMm) - 2 * kPaddingX);
    return pxToMm(layOut(layout, object, width) + 2 * kPaddingY);
}

QString TextBox::shownText(const QString &text)
{
    return layoutText(text);
}

QPointF TextBox::placeLines(QTextLayout &layout, const ReportObject &object, const QRectF &rectPx)
{
    const QRectF inner = rectPx.adjusted(kPaddingX, kPaddingY, -kPaddingX, -kPaddingY);
    const double height = layOut(layout, object, std::max(1.0, inner.width()));
    double top = inner.top();
    if (object.vAlign == ReportObject::VAlign::Center)
        top += (inner.height() - height) / 2;
    else if (object.vAlign == ReportObject::VAlign::Bottom)
        top += inner.height() - height;
    return QPointF(inner.left(), top);
}

QList<QRectF> TextBox::textRects(const ReportObject &object, const QString &text, const QRectF &rectPx, qsizetype from,
                                 qsizetype length)
{
    QList<QRectF> rects;
    if (text.isEmpty() || length <= 0)
        return rects;
    QTextLayout layout(layoutText(text), fontOf(object));
    const QPointF origin = placeLines(layout, object, rectPx);
    const qsizetype end = from + length;
    const QRectF box = rectPx.normalized();
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        const qsizetype start = std::max<qsizetype>(from, line.textStart());
        const qsizetype stop = std::min<qsizetype>(end, line.textStart() + line.textLength());
        if (start >= stop)
            continue;
        const double x1 = line.cursorToX(int(start));
        const double x2 = line.cursorToX(int(stop));
        const QRectF r = QRectF(origin.x() + std::min(x1, x2), origin.y() + line.y(), std::abs(x2 - x1), line.height())
                             .intersected(box);
        if (!r.isEmpty())
            rects.append(r);
    }
    return rects;
}

void TextBox::paint(QPainter &painter, const ReportObject &object, const QString &text, const QRectF &rectPx)
{
    if (object.background.isValid())
        painter.fillRect(rectPx, object.background);
    if (!text.isEmpty()) {
        QTextLayout layout(layoutText(text), fontOf(object));
        const QPointF origin = placeLines(layout, object, rectPx);
        painter.save();
        // What does not fit is cut at the object's edges, never drawn over its neighbours.
        painter.setClipRect(rectPx.normalized(), Qt::IntersectClip);
        painter.setPen(object.color);
        layout.draw(&painter, origin);
        painter.restore();
    }
    if (object.frame) {
        painter.save();
        QPen pen(Qt::black);
        pen.setWidthF(mmToPx(object.lineWidth));
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const ReportFrame &f = object.frame;
        if (f.all()) {
            painter.drawRect(rectPx);
        } else {
            if (f.left)
                painter.drawLine(rectPx.topLeft(), rectPx.bottomLeft());
            if (f.top)
                painter.drawLine(rectPx.topLeft(), rectPx.topRight());
            if (f.right)
                painter.drawLine(rectPx.topRight(), rectPx.bottomRight());
            if (f.bottom)
                painter.drawLine(rectPx.bottomLeft(), rectPx.bottomRight());
        }
        painter.restore();
    }
}
