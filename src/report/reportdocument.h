#pragma once

#include "expression.h"
#include "reporttemplate.h"

#include <QList>
#include <QRectF>
#include <chrono>
#include <functional>

// A band as placed on a page: which band, which record, where.
struct PlacedBand
{
    int band = 0;     // index into the template's bands
    int record = -1;  // the data set's record, -1 for a band without one
    int line = 1;     // [Line#]
    double top = 0;   // mm from the sheet's top edge
    double height = 0;
};

// An object as drawn: its geometry on the sheet (mm from the sheet's corner) and,
// for a text, the text with its expressions expanded.
struct PlacedObject
{
    const ReportObject *object = nullptr;
    QRectF rect;
    QString text;
};

// A template filled with data and broken into pages.
//
// Every band instance is laid out by BandLayout (texts that grow with their
// content, the rows below them moving down), then placed: the page header and
// footer are measured once and kept on every page, the footer's height kept free;
// a band that does not fit in what is left of the page starts a new page; a band
// is never split. Pages are painted on demand from this placement.
//
// The layout runs whole (build) or in steps (start, then continueLayout), so that
// a viewer can show the first page at once and lay out the rest while it is shown.
//
// Geometry is in the template's millimetres. The sheet it prints on is the
// template's page unless another one is set; where the template's width does not
// fit that sheet, the whole page is laid out on a larger sheet of the same shape
// and drawn scaled down by scale(), so every column stays on the paper.
class ReportDocument
{
public:
    using Progress = std::function<void(int done, int total)>;

    ReportDocument(ReportTemplate report, ExpressionEvaluator evaluator);

    // Lays the document out whole; ReportError when a value cannot be computed.
    void build(const Progress &progress = {});

    // Discards the placement, checks every variable the template uses (ReportError
    // when one cannot be computed; the steps that follow cannot fail then) and
    // places the first page.
    void start();
    // Places bands until the layout is complete or the time is up; true when complete.
    bool continueLayout(std::chrono::milliseconds budget, const Progress &progress = {});
    bool isComplete() const { return m_cursor.complete; }
    // Pages whose bands are all placed: every page once the layout is complete.
    int finishedPages() const;
    int recordsPlaced() const { return m_cursor.done; }
    int recordCount() const { return m_cursor.total; }

    // The sheet to print on: paper, orientation and margins. Setting one discards
    // the placement; start() or build() lays the document out for it.
    void setPage(const ReportPageSetup &page);
    const ReportPageSetup &page() const { return m_page; }
    // Sheet millimetres per layout millimetre: 1, or less where the template's
    // width is scaled down to the sheet's.
    double scale() const { return m_scale; }

    // The template as laid out: its page is the sheet in layout millimetres.
    const ReportTemplate &reportTemplate() const { return m_template; }
    QSizeF pageSize() const { return m_page.pageSize(); }  // mm of the sheet as printed
    int pageCount() const { return int(m_pages.size()); }
    const QList<PlacedBand> &bandsOn(int page) const { return m_pages.at(page); }

    // Every object of a page, band by band in the order they were placed, in
    // layout millimetres from the sheet's corner.
    QList<PlacedObject> objectsOn(int page) const;
    QList<PlacedObject> objectsOf(const PlacedBand &placed, int page) const;

private:
    struct Cursor
    {
        int band = 0;    // the band whose records are being placed
        int record = 0;  // its next record
        double y = 0;    // where the next band goes on the open page
        bool pageHasBody = false;
        int done = 0;
        int total = 0;
        bool complete = true;
    };

    // The band's texts expanded for a scope, and where its objects stand.
    QStringList textsOf(const ReportBand &band, const ExpressionEvaluator::Scope &scope) const;
    ExpressionEvaluator::Scope scopeOf(const PlacedBand &placed, int page) const;
    void newPage();
    void closePage();
    void place(int band, int record, int line, double height);
    // Places the next band instance; false when there is none left.
    bool placeNext();

    ReportTemplate m_template;
    ReportPageSetup m_templatePage;
    ReportPageSetup m_page;
    double m_scale = 1;
    ExpressionEvaluator m_evaluator;
    QList<QList<PlacedBand>> m_pages;
    Cursor m_cursor;
    int m_title = -1, m_header = -1, m_footer = -1;
    double m_headerHeight = 0, m_footerHeight = 0;
};
