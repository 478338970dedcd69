#pragma once

#include "reportdocument.h"

#include <functional>

// Writes a document as an XLSX workbook of one sheet laid out as the pages are:
// the objects' edges become the sheet's columns and rows, every text object a
// (merged) block of cells with its font, alignment, frame and background, pictures
// are placed over their cells, and every page starts at a page break. No two
// objects share a cell: objects that overlap on the page keep the rows their text
// needs, and what still collides takes the free part of its block. A text that is
// a number is written as a number whose format shows it as the text reads (decimal
// comma and group blanks whatever the reader's language); in a one-line sentence,
// each amount becomes a number whose format carries the words around it, so the
// sentence reads as on the page and the sheet can sum the amounts.
class XlsxExport
{
public:
    using Progress = std::function<void(int done, int total)>;

    // ReportError when the file cannot be written; no file is left behind then.
    static void write(const ReportDocument &document, const QString &path, const Progress &progress = {});
};
