/*
 * Draws a document's finished pages stacked vertically on a grey background at the current zoom,
 * with found text highlighted. The widget resizes itself to fit all pages, so updatePages must
 * follow any change to the page count, page size or zoom. pageTop, pageAt, toView and paintEvent
 * share the same layout arithmetic, with kGap around each sheet.
 */
#include "printing/reportpagesview.h"

#include "reportdocument.h"
#include "reportrenderer.h"
#include "reportunits.h"

#include <QPaintEvent>
#include <QPainter>

ReportPagesView::ReportPagesView(const ReportDocument &document, QWidget *parent)
    : QWidget(parent), m_document(&document)
{
    setObjectName(QStringLiteral("reportPages"));
    // Each paint fills its whole dirty rectangle with grey first, so Qt need not clear the
    // background.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setZoom(1.0);
}

void ReportPagesView::setDocument(const ReportDocument &document)
{
    m_document = &document;
    // The current hit refers to the old document's pages, so it is dropped.
    m_current.reset();
    updatePages();
}

int ReportPagesView::pageCount() const
{
    return m_document->finishedPages();
}

QSizeF ReportPagesView::pageSizePx() const
{
    const QSizeF mm = m_document->pageSize();
    // The screen's logical pixels stand for 1/96 inch, so 100 % shows paper size.
    return QSizeF(mmToPx(mm.width()) * m_zoom, mmToPx(mm.height()) * m_zoom);
}

void ReportPagesView::setZoom(double zoom)
{
    m_zoom = std::clamp(zoom, 0.1, 8.0);
    updatePages();
}

void ReportPagesView::updatePages()
{
    const QSizeF page = pageSizePx();
    // Room for at least one page is kept, so an empty document still gets a sheet-sized area.
    const int pages = std::max(1, pageCount());
    // The height is one gap plus, for each page, its height and a gap: two pages of height h give
    // 2·(h + kGap) + kGap.
    const QSize size(int(page.width()) + 2 * kGap, pages * (int(page.height()) + kGap) + kGap);
    if (size != this->size())
        resize(size);
    update();
}

int ReportPagesView::pageTop(int page) const
{
    return kGap + page * (int(pageSizePx().height()) + kGap);
}

int ReportPagesView::pageAt(int y) const
{
    const int step = int(pageSizePx().height()) + kGap;
    // The half-gap offset counts a y in the gap above a sheet toward that sheet. The result is
    // clamped to existing pages, and the step is at least 1 so there is no division by zero.
    return std::clamp((y - kGap / 2) / std::max(1, step), 0, std::max(0, pageCount() - 1));
}

QPointF ReportPagesView::toView(int page, const QPointF &sheet) const
{
    // This uses the same centring as paintEvent: the sheet is centred but never nearer the left
    // edge than one gap.
    const int left = std::max(kGap, (width() - int(pageSizePx().width())) / 2);
    return QPointF(left, pageTop(page)) + sheet * m_zoom;
}

void ReportPagesView::setFound(const QString &text, const std::optional<TextHit> &current)
{
    m_found = text;
    m_current = current;
    update();
}

void ReportPagesView::paintFound(QPainter &painter, int page)
{
    if (m_found.isEmpty())
        return;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xff, 0xe0, 0x30, 110));
    for (const TextHit &hit : DocumentSearch::hitsOn(*m_document, page, m_found)) {
        for (const QRectF &r : DocumentSearch::rectsOf(*m_document, hit))
            painter.drawRect(r);
    }
    if (m_current && m_current->page == page) {
        QPen pen(QColor(0xe0, 0x60, 0x00));
        // Dividing by the zoom keeps the outline 1.5 screen pixels wide, because the painter is
        // already scaled.
        pen.setWidthF(1.5 / m_zoom);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        for (const QRectF &r : DocumentSearch::rectsOf(*m_document, *m_current))
            painter.drawRect(r.adjusted(-1, -1, 1, 1));
    }
}

void ReportPagesView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), QColor(0x80, 0x80, 0x80));
    const QSizeF size = pageSizePx();
    const int left = std::max(kGap, (width() - int(size.width())) / 2);
    const int pages = pageCount();
    // The loop starts at the first sheet touching the dirty rectangle and stops at the first one
    // below it, so only visible pages are rendered.
    for (int page = pageAt(event->rect().top()); page < pages; ++page) {
        const QRect sheet(left, pageTop(page), int(size.width()), int(size.height()));
        if (sheet.top() > event->rect().bottom())
            break;
        if (!sheet.intersects(event->rect()))
            continue;
        // The shadow is drawn before the sheet, so the white page covers all of it but a 3-pixel
        // strip at the right and bottom.
        painter.fillRect(sheet.translated(3, 3), QColor(0x50, 0x50, 0x50));
        painter.fillRect(sheet, Qt::white);
        painter.save();
        painter.setClipRect(sheet.intersected(event->rect()));
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.translate(sheet.topLeft());
        painter.scale(m_zoom, m_zoom);
        ReportRenderer::paintPage(painter, *m_document, page);
        paintFound(painter, page);
        painter.restore();
        ++m_painted;
    }
}
