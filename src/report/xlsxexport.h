#pragma once

#include "reportdocument.h"

#include <functional>

// Writes a document as an XLSX workbook of one sheet laid out as the pages are:
// the objects' edges become the sheet's columns and rows, every text object a
// (merged) cell with its font, alignment, frame and background, pictures are
// placed over their cells, and every page starts at a page break. A text that is
// one expression with a number as its value is written as a number (an amount
// with two decimals in the amount format), so the sheet can sum it; in a text that
// mixes words and amounts, the amounts get cells of their own where the object
// spans enough columns.
class XlsxExport
{
public:
    using Progress = std::function<void(int done, int total)>;

    // ReportError when the file cannot be written; no file is left behind then.
    static void write(const ReportDocument &document, const QString &path, const Progress &progress = {});
};
