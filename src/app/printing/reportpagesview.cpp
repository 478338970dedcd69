#include "printing/reportpagesview.h"

#include "reportdocument.h"
#include "reportrenderer.h"
#include "reportunits.h"

#include <QPaintEvent>
#include <QPainter>

ReportPagesView::ReportPagesView(const ReportDocument &document, QWidget *parent)
    : QWidget(parent), m_document(document)
{
    setObjectName(QStringLiteral("reportPages"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setZoom(1.0);
}

QSizeF ReportPagesView::pageSizePx() const
{
    const QSizeF mm = m_document.pageSize();
    // The screen's logical pixels stand for 1/96 inch, so 100 % shows paper size.
    return QSizeF(mmToPx(mm.width()) * m_zoom, mmToPx(mm.height()) * m_zoom);
}

void ReportPagesView::setZoom(double zoom)
{
    m_zoom = std::clamp(zoom, 0.1, 8.0);
    const QSizeF page = pageSizePx();
    const int pages = std::max(1, m_document.pageCount());
    resize(int(page.width()) + 2 * kGap, pages * (int(page.height()) + kGap) + kGap);
    update();
}

int ReportPagesView::pageTop(int page) const
{
    return kGap + page * (int(pageSizePx().height()) + kGap);
}

int ReportPagesView::pageAt(int y) const
{
    const int step = int(pageSizePx().height()) + kGap;
    return std::clamp((y - kGap / 2) / std::max(1, step), 0, std::max(0, m_document.pageCount() - 1));
}

void ReportPagesView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), QColor(0x80, 0x80, 0x80));
    const QSizeF size = pageSizePx();
    const int left = std::max(kGap, (width() - int(size.width())) / 2);
    for (int page = pageAt(event->rect().top()); page < m_document.pageCount(); ++page) {
        const QRect sheet(left, pageTop(page), int(size.width()), int(size.height()));
        if (sheet.top() > event->rect().bottom())
            break;
        if (!sheet.intersects(event->rect()))
            continue;
        painter.fillRect(sheet.translated(3, 3), QColor(0x50, 0x50, 0x50));
        painter.fillRect(sheet, Qt::white);
        painter.save();
        painter.setClipRect(sheet.intersected(event->rect()));
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.translate(sheet.topLeft());
        painter.scale(m_zoom, m_zoom);
        ReportRenderer::paintPage(painter, m_document, page);
        painter.restore();
        ++m_painted;
    }
}
