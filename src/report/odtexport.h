#pragma once

#include "reportdocument.h"

#include <functional>

class QTextDocument;

// Writes a document as an ODF text document (Word and LibreOffice open it) through
// Qt's text document writer. Each page becomes a section that starts on a new page;
// objects side by side become the cells of a table row (framed objects with framed
// cells, so the specification is one table per page), a lone object a paragraph,
// pictures are embedded. The page takes the template's paper, orientation and
// margins.
class OdtExport
{
public:
    using Progress = std::function<void(int done, int total)>;

    // The text document itself, for tests and other writers.
    static void fill(QTextDocument &text, const ReportDocument &document, const Progress &progress = {});
    // ReportError when the file cannot be written; no file is left behind then.
    static void write(const ReportDocument &document, const QString &path, const Progress &progress = {});
};
