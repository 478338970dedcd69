/*
 * Paints documents with QPainter on any device. paintPage draws one page in 96-dpi pixels, shrunk
 * by the document's scale. paintPages scales the painter from 96 dpi to the device's logical dpi
 * and starts a device page before every page but the first. writePdf drives paintPages into a PDF
 * writer inside ExportFile::write. Texts are handed to TextBox, while pictures and lines are drawn
 * here.
 */
#include "reportrenderer.h"

#include "exportfile.h"
#include "files/savedfile.h"
#include "reporterror.h"
#include "reportunits.h"
#include "textbox.h"

#include <QDir>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace {

QRectF toPx(const QRectF &mm)
{
    // For example, 25.4 mm gives 96 px.
    return QRectF(mmToPx(mm.x()), mmToPx(mm.y()), mmToPx(mm.width()), mmToPx(mm.height()));
}

void paintPicture(QPainter &painter, const PlacedObject &placed)
{
    QImage image;
    // A picture whose bytes do not load as PNG draws nothing and raises no error.
    if (!image.loadFromData(placed.object->picture, "PNG"))
        return;
    const QRectF target = toPx(placed.rect);
    QSizeF size = image.size();
    // The image is fitted with its aspect ratio kept and centred in the target. For example, a
    // 200×100 image in a 50×50 target becomes 50×25, with 12.5 px above and below it.
    size.scale(target.size(), Qt::KeepAspectRatio);
    const QRectF r(target.left() + (target.width() - size.width()) / 2,
                   target.top() + (target.height() - size.height()) / 2, size.width(), size.height());
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(r, image);
    painter.restore();
}

void paintLine(QPainter &painter, const PlacedObject &placed)
{
    const ReportObject &o = *placed.object;
    QPen pen(o.color);
    // The width is converted from millimetres, so 0.25 mm is about 0.94 px.
    pen.setWidthF(mmToPx(o.lineWidth));
    painter.save();
    painter.setPen(pen);
    const QRectF r = toPx(placed.rect);
    painter.drawLine(r.topLeft(), r.bottomRight());
    painter.restore();
}

QPageSize pageSizeOf(const ReportDocument &document)
{
    // ExactMatch keeps the document's own size instead of snapping it to a nearby standard paper
    // size.
    return QPageSize(document.pageSize(), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

}  // namespace

void ReportRenderer::paintPage(QPainter &painter, const ReportDocument &document, int page)
{
    painter.save();
    // This scale comes after the caller's device scaling, so the enlarged layout sheet shrinks
    // onto the real sheet.
    painter.scale(document.scale(), document.scale());
    for (const PlacedObject &placed : document.objectsOn(page)) {
        switch (placed.object->kind) {
        case ReportObject::Kind::Text:
            TextBox::paint(painter, *placed.object, placed.text, toPx(placed.rect));
            break;
        case ReportObject::Kind::Picture:
            paintPicture(painter, placed);
            break;
        case ReportObject::Kind::Line:
            paintLine(painter, placed);
            break;
        }
    }
    painter.restore();
}

void ReportRenderer::paintPages(const ReportDocument &document, QPagedPaintDevice &device, QPainter &painter,
                                const QList<int> &pages, const Progress &progress)
{
    // For example, a device with 600 logical dpi gives a factor of 6.25.
    const double scaleX = device.logicalDpiX() / kReportDpi;
    const double scaleY = device.logicalDpiY() / kReportDpi;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        // The device already holds an open first page, so a new page is started only before the
        // second and later pages.
        if (i > 0)
            device.newPage();
        // Saving and restoring the painter around each page keeps the scaling from accumulating
        // across pages.
        painter.save();
        painter.scale(scaleX, scaleY);
        paintPage(painter, document, pages.at(i));
        painter.restore();
        if (progress)
            progress(int(i + 1), int(pages.size()));
    }
}

void ReportRenderer::writePdf(const ReportDocument &document, const QString &path, const Progress &progress)
{
    ExportFile::write(path, [&](SavedFile &file) {
        QPdfWriter writer(file.device());
        writer.setCreator(QStringLiteral("c_tamrik"));
        writer.setTitle(QStringLiteral("c_tamrik"));
        writer.setResolution(600);
        // pageSize is already oriented and the document draws its own margins, so the page is set
        // up as portrait with no margins.
        writer.setPageLayout(QPageLayout(pageSizeOf(document), QPageLayout::Portrait, QMarginsF()));
        QPainter painter;
        if (!painter.begin(&writer))
            throw ReportError(QStringLiteral("не удалось начать запись PDF в %1").arg(QDir::toNativeSeparators(path)));
        QList<int> pages;
        for (int i = 0; i < document.pageCount(); ++i)
            pages.append(i);
        paintPages(document, writer, painter, pages, progress);
        // The writer's own failure; one of the disk's is reported by the commit.
        if (!painter.end())
            throw ReportError(
                QStringLiteral("не удалось закончить запись PDF в %1").arg(QDir::toNativeSeparators(path)));
    });
}
