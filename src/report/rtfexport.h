#pragma once

#include "reportdocument.h"

#include <functional>

// Writes a document as RTF (Word, LibreOffice and most mail readers open it) laid
// out as the pages are: each page of the document is a page of the file, and every
// object of it a shape at its place on the sheet, in reading order. Texts are text
// boxes with their font, alignment, frame and background that grow where the
// reader's text needs more room; pictures are PNG; the page header and footer bands
// are plain text boxes on every page, like the rest. The section takes the
// template's paper, orientation and margins.
class RtfExport
{
public:
    using Progress = std::function<void(int done, int total)>;

    // ReportError when the file cannot be written; no file is left behind then.
    static void write(const ReportDocument &document, const QString &path, const Progress &progress = {});
};
