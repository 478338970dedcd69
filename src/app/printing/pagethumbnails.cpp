/*
 * A list model with one row per finished page of a document. Each row gives the page number, a
 * tooltip and, for the decoration role, a 120-pixel-wide picture of the page. updatePages appends
 * rows as layout proceeds, and setDocument resets the rows and the picture cache.
 */
#include "printing/pagethumbnails.h"

#include "reportdocument.h"
#include "reportrenderer.h"
#include "reportunits.h"

#include <QPainter>

PageThumbnails::PageThumbnails(const ReportDocument &document, QObject *parent)
    : QAbstractListModel(parent), m_document(&document), m_rows(document.finishedPages())
{}

void PageThumbnails::setDocument(const ReportDocument &document)
{
    beginResetModel();
    m_document = &document;
    m_pictures.clear();
    m_rows = document.finishedPages();
    endResetModel();
}

void PageThumbnails::updatePages()
{
    // The row count only grows here; if the document reports fewer finished pages than there are
    // rows, nothing changes until setDocument.
    const int rows = m_document->finishedPages();
    if (rows > m_rows) {
        beginInsertRows({}, m_rows, rows - 1);
        m_rows = rows;
        endInsertRows();
    }
}

QSize PageThumbnails::pictureSize() const
{
    const QSizeF page = m_document->pageSize();
    // The height keeps the page's proportions: A4 (210 × 297) gives 120 × 170, since 120·297/210 =
    // 169.7 rounds to 170. The height is never less than 1.
    return QSize(kWidth, std::max(1, int(std::lround(kWidth * page.height() / page.width()))));
}

int PageThumbnails::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

QVariant PageThumbnails::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows)
        return {};
    const int page = index.row();
    if (role == Qt::DisplayRole)
        return QString::number(page + 1);
    if (role == Qt::ToolTipRole)
        return QStringLiteral("Страница %1").arg(page + 1);
    if (role != Qt::DecorationRole)
        return {};
    // The cache holds up to 400 entries and each insert costs 1, so the pictures of the least
    // recently used pages are dropped first.
    if (const QPixmap *cached = m_pictures.object(page))
        return *cached;
    const QSize size = pictureSize();
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The page is painted in pixel units at 100 %, so this scale shrinks the page's full pixel
        // width down to the picture width.
        const double scale = size.width() / mmToPx(m_document->pageSize().width());
        painter.scale(scale, scale);
        ReportRenderer::paintPage(painter, *m_document, page);
        painter.resetTransform();
        painter.setPen(QColor(0x90, 0x90, 0x90));
        painter.drawRect(QRect(QPoint(0, 0), size - QSize(1, 1)));
    }
    auto *picture = new QPixmap(QPixmap::fromImage(image));
    m_pictures.insert(page, picture);
    return *picture;
}
