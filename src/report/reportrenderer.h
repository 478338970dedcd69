#pragma once

#include "reportdocument.h"

#include <functional>

class QPainter;
class QPagedPaintDevice;
class QPrinter;

// Draws pages of a document with one painter path for the screen, the printer and PDF.
class ReportRenderer
{
public:
    using Progress = std::function<void(int done, int total)>;

    // Draws a page in pixels of 1/96 inch with the painter's origin at the sheet's
    // top-left corner; the caller scales the painter to its device and zoom.
    static void paintPage(QPainter &painter, const ReportDocument &document, int page);

    // Writes every page to a PDF file: vector text with the fonts embedded.
    // ReportError when the file cannot be written; no file is left behind then.
    static void writePdf(const ReportDocument &document, const QString &path, const Progress &progress = {});

    // Prints the pages the printer's range asks for (all by default) on the
    // printer's paper; ReportError when the printer cannot start. Defined in the
    // c_tamrik_report_printer library.
    static void print(const ReportDocument &document, QPrinter &printer, const Progress &progress = {});

private:
    static void paintPages(const ReportDocument &document, QPagedPaintDevice &device, QPainter &painter,
                           const QList<int> &pages, const Progress &progress);
};
