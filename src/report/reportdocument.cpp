/*
 * Lays a template out into pages of placed bands and turns each placement back into positioned
 * objects. start resets the cursor, checks every variable, measures the header and footer once and
 * counts the records, then places bands until a second page opens. continueLayout resumes
 * placeNext from the same cursor in time-limited batches and closes the last page. A placement
 * keeps only band, record, line, top and height, and objectsOf re-expands the texts with page
 * numbers whenever a page is drawn. setPage clears the pages, so start or build must follow it.
 */
#include "reportdocument.h"

#include "bandlayout.h"

#include <QElapsedTimer>
#include <algorithm>

ReportDocument::ReportDocument(ReportTemplate report, ExpressionEvaluator evaluator)
    : m_template(std::move(report)),
      m_templatePage(m_template.page),
      m_page(m_template.page),
      m_evaluator(std::move(evaluator))
{
    // Keeps the index of the first footer, header and title band. Later bands of the same kind are
    // never placed as such, and an index stays -1 when the kind is absent.
    for (int i = 0; i < m_template.bands.size(); ++i) {
        const ReportBand::Kind kind = m_template.bands.at(i).kind;
        if (kind == ReportBand::Kind::PageFooter && m_footer < 0)
            m_footer = i;
        else if (kind == ReportBand::Kind::PageHeader && m_header < 0)
            m_header = i;
        else if (kind == ReportBand::Kind::Title && m_title < 0)
            m_title = i;
    }
}

void ReportDocument::setPage(const ReportPageSetup &page)
{
    m_page = page;
    const double wanted = m_templatePage.contentWidth();
    // The template is only ever scaled down, never enlarged. For example, an A4 landscape template
    // has a content width of 277 mm; on A4 portrait with 10 mm margins the content width is 190
    // mm, giving a scale of 190 / 277 ≈ 0.686.
    m_scale = wanted > page.contentWidth() && wanted > 0 ? page.contentWidth() / wanted : 1.0;
    ReportPageSetup laid = page;
    // Every length is divided by the scale, so the laid sheet keeps the real sheet's shape while
    // its content width equals the template's. In the example the paper becomes about 306 mm wide
    // with 14.6 mm margins, which leaves 277 mm of content.
    laid.paperWidth /= m_scale;
    laid.paperHeight /= m_scale;
    laid.marginLeft /= m_scale;
    laid.marginTop /= m_scale;
    laid.marginRight /= m_scale;
    laid.marginBottom /= m_scale;
    m_template.page = laid;
    m_pages.clear();
    m_cursor = Cursor();
}

QStringList ReportDocument::textsOf(const ReportBand &band, const ExpressionEvaluator::Scope &scope) const
{
    QStringList texts;
    texts.reserve(band.objects.size());
    // Pictures and lines get an empty string so that the indices of the list match band.objects,
    // which objectsOf relies on.
    for (const ReportObject &o : band.objects)
        texts.append(o.kind == ReportObject::Kind::Text ? m_evaluator.expand(o.text, scope) : QString());
    return texts;
}

void ReportDocument::build(const Progress &progress)
{
    start();
    // Each call gets a one-hour budget, and the loop repeats until continueLayout reports the
    // layout complete.
    while (!continueLayout(std::chrono::hours(1), progress)) {
    }
}

void ReportDocument::start()
{
    m_pages.clear();
    m_cursor = Cursor();
    // A default Cursor is complete, which would make continueLayout return at once, so the flag is
    // cleared here.
    m_cursor.complete = false;

    // Variables do not change from record to record: one that cannot be computed
    // fails here, before anything is shown.
    for (const ReportBand &band : std::as_const(m_template.bands))
        textsOf(band, {});

    // The header and footer are measured once, with an empty scope, and every page reuses these
    // heights even though their texts are expanded again with page numbers when drawn.
    m_headerHeight =
        m_header >= 0 ? BandLayout::of(m_template.bands.at(m_header), textsOf(m_template.bands.at(m_header), {})).height
                      : 0;
    m_footerHeight =
        m_footer >= 0 ? BandLayout::of(m_template.bands.at(m_footer), textsOf(m_template.bands.at(m_footer), {})).height
                      : 0;

    // The count follows placeNext's rule: a data band without a data set counts once, and one
    // naming an unknown set counts zero.
    for (const ReportBand &band : std::as_const(m_template.bands)) {
        if (band.kind != ReportBand::Kind::Data)
            continue;
        if (band.dataSet.isEmpty())
            m_cursor.total += 1;
        else if (const ReportDataSet *data = m_evaluator.dataSet(band.dataSet))
            m_cursor.total += data->recordCount();
    }

    newPage();
    // Placement stops as soon as a second page opens, so the first page is finished and can be
    // shown. The band that opened the second page is already placed on it.
    while (m_pages.size() < 2 && placeNext()) {
    }
    // Every band fitted on one page, so that page is closed here and counted by finishedPages.
    if (m_pages.size() < 2 && !m_cursor.complete) {
        closePage();
        m_cursor.complete = true;
    }
}

bool ReportDocument::continueLayout(std::chrono::milliseconds budget, const Progress &progress)
{
    if (m_cursor.complete)
        return true;
    QElapsedTimer timer;
    timer.start();
    int placed = 0;
    while (placeNext()) {
        // Progress is reported every 50 records and at the last record.
        if (progress && (m_cursor.done % 50 == 0 || m_cursor.done == m_cursor.total))
            progress(m_cursor.done, m_cursor.total);
        // The clock is read only after every 16 placements, so a batch may run up to 15 placements
        // past its budget.
        if (++placed % 16 == 0 && timer.elapsed() >= budget.count())
            return false;
    }
    closePage();
    m_cursor.complete = true;
    if (progress)
        progress(m_cursor.done, m_cursor.total);
    return true;
}

int ReportDocument::finishedPages() const
{
    // While the layout runs, the last page may still receive bands and is not counted. For
    // example, 3 pages while incomplete gives 2.
    return m_cursor.complete ? pageCount() : std::max(0, pageCount() - 1);
}

void ReportDocument::place(int band, int record, int line, double height)
{
    // The band goes at the cursor's y, and the cursor then moves down by the band's full height.
    m_pages.last().append(PlacedBand{band, record, line, m_cursor.y, height});
    m_cursor.y += height;
}

void ReportDocument::newPage()
{
    // Closing the previous page adds its footer before the new page starts.
    if (!m_pages.isEmpty())
        closePage();
    m_pages.append(QList<PlacedBand>());
    m_cursor.y = m_template.page.marginTop;
    m_cursor.pageHasBody = false;
    // The title goes only on the first page, above the header. The header's height was measured in
    // start.
    if (m_pages.size() == 1 && m_title >= 0) {
        const ReportBand &title = m_template.bands.at(m_title);
        place(m_title, -1, 1, BandLayout::of(title, textsOf(title, {})).height);
    }
    if (m_header >= 0)
        place(m_header, -1, 1, m_headerHeight);
}

void ReportDocument::closePage()
{
    if (m_footer < 0 || m_pages.isEmpty())
        return;
    // The footer is pinned above the bottom margin wherever the body ended. For example, a 297 mm
    // sheet with a 10 mm margin and a 15 mm footer puts its top at 272 mm.
    const double footerTop = m_template.page.pageSize().height() - m_template.page.marginBottom - m_footerHeight;
    m_pages.last().append(PlacedBand{m_footer, -1, 1, footerTop, m_footerHeight});
}

bool ReportDocument::placeNext()
{
    Cursor &c = m_cursor;
    const double bodyBottom = m_template.page.pageSize().height() - m_template.page.marginBottom - m_footerHeight;
    // The cursor persists between calls, so each call resumes at the same band and record. Moving
    // to the next band resets the record to 0.
    for (; c.band < m_template.bands.size(); ++c.band, c.record = 0) {
        const ReportBand &band = m_template.bands.at(c.band);
        if (band.kind != ReportBand::Kind::Data)
            continue;
        const ReportDataSet *data = band.dataSet.isEmpty() ? nullptr : m_evaluator.dataSet(band.dataSet);
        // A band with no data set prints once; one naming a set the evaluator does not know prints
        // zero times and is skipped.
        const int records = band.dataSet.isEmpty() ? 1 : (data ? data->recordCount() : 0);
        if (c.record >= records)
            continue;
        ExpressionEvaluator::Scope scope;
        scope.line = c.record + 1;
        scope.dataSet = band.dataSet;
        // The record is -1 for a band without a data set, as in PlacedBand.
        scope.record = data ? c.record : -1;
        const double height = BandLayout::of(band, textsOf(band, scope)).height;
        // A band taller than an empty page still goes on a page of its own.
        if (c.y + height > bodyBottom + 1e-6 && c.pageHasBody)
            newPage();
        place(c.band, scope.record, scope.line, height);
        c.pageHasBody = true;
        ++c.done;
        ++c.record;
        return true;
    }
    return false;
}

ExpressionEvaluator::Scope ReportDocument::scopeOf(const PlacedBand &placed, int page) const
{
    ExpressionEvaluator::Scope scope;
    // Pages are numbered from 1 here. The page count is known only now, because texts measured
    // during placement had no page in their scope.
    scope.page = page + 1;
    scope.pageCount = pageCount();
    scope.line = placed.line;
    scope.dataSet = m_template.bands.at(placed.band).dataSet;
    scope.record = placed.record;
    return scope;
}

QList<PlacedObject> ReportDocument::objectsOf(const PlacedBand &placed, int page) const
{
    const ReportBand &band = m_template.bands.at(placed.band);
    const QStringList texts = textsOf(band, scopeOf(placed, page));
    // A band placed at its own height is known not to grow.
    const BandLayout layout =
        placed.height > band.height + 1e-9 ? BandLayout::of(band, texts) : BandLayout::unchanged(band);
    // Rectangles move from band coordinates to layout millimetres on the sheet: right by the left
    // margin and down by the band's top.
    const double left = m_template.page.marginLeft;
    QList<PlacedObject> out;
    out.reserve(band.objects.size());
    for (qsizetype i = 0; i < band.objects.size(); ++i)
        out.append(PlacedObject{&band.objects.at(i), layout.rects.at(i).translated(left, placed.top), texts.at(i)});
    return out;
}

QList<PlacedObject> ReportDocument::objectsOn(int page) const
{
    QList<PlacedObject> out;
    for (const PlacedBand &placed : m_pages.at(page))
        out += objectsOf(placed, page);
    return out;
}
