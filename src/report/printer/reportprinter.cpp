// The printer half of ReportRenderer, in a library of its own: only the windows
// print, and the printing library brings the widget libraries with it, which the
// command-line tool then need not load at every start.
#include "reportrenderer.h"

#include "reporterror.h"

#include <QPainter>
#include <QPrinter>

void ReportRenderer::print(const ReportDocument &document, QPrinter &printer, const Progress &progress)
{
    printer.setFullPage(true);
    QList<int> pages;
    int from = 1, to = document.pageCount();
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = std::max(1, printer.fromPage());
        to = std::min(to, printer.toPage() > 0 ? printer.toPage() : to);
    }
    for (int i = from; i <= to; ++i)
        pages.append(i - 1);
    if (pages.isEmpty())
        return;
    QPainter painter;
    if (!painter.begin(&printer))
        throw ReportError(QStringLiteral("не удалось начать печать на принтере %1").arg(printer.printerName()));
    paintPages(document, printer, painter, pages, progress);
    painter.end();
}
