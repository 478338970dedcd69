#pragma once

#include "reportdocument.h"

#include <functional>

// Writes a document as an ODF text document (LibreOffice and Word open it) laid out
// as the pages are: each page of the document is a page of the file, and every
// object of it a frame at its place on the sheet, in reading order. Texts keep
// their font, alignment, frame sides and background, and their frames grow where
// the reader's text needs more room; pictures are embedded as PNG, lines drawn.
// The page takes the template's paper, orientation and margins.
class OdtExport
{
public:
    using Progress = std::function<void(int done, int total)>;

    // ReportError when the file cannot be written; no file is left behind then.
    static void write(const ReportDocument &document, const QString &path, const Progress &progress = {});
};
