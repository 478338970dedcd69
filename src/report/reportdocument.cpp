#include "reportdocument.h"

#include "reporterror.h"
#include "textbox.h"

#include <algorithm>

namespace {

constexpr double kSameTop = 0.05;  // mm: objects this close share a row

}  // namespace

ReportDocument::ReportDocument(ReportTemplate report, ExpressionEvaluator evaluator)
    : m_template(std::move(report)), m_evaluator(std::move(evaluator))
{}

ReportDocument::Measured ReportDocument::measure(const ReportBand &band, const ExpressionEvaluator::Scope &scope,
                                                 bool growth) const
{
    Measured m;
    const qsizetype n = band.objects.size();
    m.rects.reserve(n);
    m.texts.reserve(n);
    QList<double> lack(n, 0.0);
    for (qsizetype i = 0; i < n; ++i) {
        const ReportObject &o = band.objects.at(i);
        m.rects.append(o.rect);
        if (o.kind != ReportObject::Kind::Text) {
            m.texts.append(QString());
            continue;
        }
        m.texts.append(m_evaluator.expand(o.text, scope));
        if (o.wordWrap && growth)
            lack[i] = std::max(0.0, TextBox::neededHeight(o, m.texts.last(), o.rect.width()) - o.rect.height());
    }
    m.height = band.height;
    if (!growth)
        return m;

    // A row grows by its tallest lack; rows below move down by what grew above them.
    QList<qsizetype> order(n);
    for (qsizetype i = 0; i < n; ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return band.objects.at(a).rect.top() < band.objects.at(b).rect.top();
    });
    QList<double> stretch(n, 0.0), shift(n, 0.0);
    for (qsizetype i = 0; i < n; ++i) {
        const QRectF &r = band.objects.at(i).rect;
        for (qsizetype j = 0; j < n; ++j) {
            if (std::abs(band.objects.at(j).rect.top() - r.top()) <= kSameTop)
                stretch[i] = std::max(stretch[i], lack[j]);
        }
    }
    double extra = 0;
    for (qsizetype k = 0; k < n; ++k) {
        const qsizetype i = order[k];
        const QRectF &r = band.objects.at(i).rect;
        for (qsizetype l = 0; l < k; ++l) {
            const qsizetype j = order[l];
            const QRectF &above = band.objects.at(j).rect;
            if (above.top() < r.top() - kSameTop && std::max(above.top(), above.bottom()) <= r.top() + kSameTop)
                shift[i] = std::max(shift[i], shift[j] + stretch[j]);
        }
        m.rects[i].translate(0, shift[i]);
        m.rects[i].setHeight(m.rects[i].height() + (m.rects[i].height() >= 0 ? stretch[i] : -stretch[i]));
        extra = std::max(extra, shift[i] + stretch[i]);
    }
    m.height = band.height + extra;
    return m;
}

void ReportDocument::build(const Progress &progress)
{
    m_pages.clear();
    const ReportPageSetup &setup = m_template.page;
    const double pageTop = setup.marginTop;
    const double pageBottom = setup.pageSize().height() - setup.marginBottom;

    int footer = -1, header = -1, title = -1;
    for (int i = 0; i < m_template.bands.size(); ++i) {
        const ReportBand::Kind kind = m_template.bands.at(i).kind;
        if (kind == ReportBand::Kind::PageFooter && footer < 0)
            footer = i;
        else if (kind == ReportBand::Kind::PageHeader && header < 0)
            header = i;
        else if (kind == ReportBand::Kind::Title && title < 0)
            title = i;
    }
    const double footerHeight = footer >= 0 ? m_template.bands.at(footer).height : 0;
    const double bodyBottom = pageBottom - footerHeight;

    // Records to print, counted first so that progress can be told.
    int total = 0;
    for (const ReportBand &band : m_template.bands) {
        if (band.kind != ReportBand::Kind::Data)
            continue;
        if (band.dataSet.isEmpty())
            total += 1;
        else if (const ReportDataSet *data = m_evaluator.dataSet(band.dataSet))
            total += data->recordCount();
    }

    double y = pageTop;
    bool pageHasBody = false;
    auto place = [&](int band, int record, int line, double height) {
        m_pages.last().append(PlacedBand{band, record, line, y, height});
        y += height;
    };
    auto newPage = [&] {
        m_pages.append(QList<PlacedBand>());
        y = pageTop;
        pageHasBody = false;
        if (m_pages.size() == 1 && title >= 0)
            place(title, -1, 1, measure(m_template.bands.at(title), {}).height);
        if (header >= 0)
            place(header, -1, 1, m_template.bands.at(header).height);
    };
    newPage();

    int done = 0;
    for (int b = 0; b < m_template.bands.size(); ++b) {
        const ReportBand &band = m_template.bands.at(b);
        if (band.kind != ReportBand::Kind::Data)
            continue;
        const ReportDataSet *data = band.dataSet.isEmpty() ? nullptr : m_evaluator.dataSet(band.dataSet);
        const int records = band.dataSet.isEmpty() ? 1 : (data ? data->recordCount() : 0);
        for (int r = 0; r < records; ++r) {
            ExpressionEvaluator::Scope scope;
            scope.line = r + 1;
            scope.dataSet = band.dataSet;
            scope.record = data ? r : -1;
            const double height = measure(band, scope).height;
            // A band taller than an empty page still goes on a page of its own.
            if (y + height > bodyBottom + 1e-6 && pageHasBody)
                newPage();
            place(b, scope.record, scope.line, height);
            pageHasBody = true;
            ++done;
            if (progress && (done % 50 == 0 || done == total))
                progress(done, total);
        }
    }

    if (footer >= 0) {
        const double footerTop = pageBottom - footerHeight;
        for (QList<PlacedBand> &page : m_pages)
            page.append(PlacedBand{footer, -1, 1, footerTop, footerHeight});
    }
    // The headers and footers are expanded once here, so that a value that
    // cannot be computed fails the build, not the painting.
    if (header >= 0)
        objectsOf(m_pages.first().at(title >= 0 ? 1 : 0), 0);
    if (footer >= 0)
        objectsOf(m_pages.first().last(), 0);
}

ExpressionEvaluator::Scope ReportDocument::scopeOf(const PlacedBand &placed, int page) const
{
    ExpressionEvaluator::Scope scope;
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
    const Measured m = measure(band, scopeOf(placed, page), placed.height > band.height + 1e-9);
    const double left = m_template.page.marginLeft;
    QList<PlacedObject> out;
    out.reserve(band.objects.size());
    for (qsizetype i = 0; i < band.objects.size(); ++i)
        out.append(PlacedObject{&band.objects.at(i), m.rects.at(i).translated(left, placed.top), m.texts.at(i)});
    return out;
}

QList<PlacedObject> ReportDocument::objectsOn(int page) const
{
    QList<PlacedObject> out;
    for (const PlacedBand &placed : m_pages.at(page))
        out += objectsOf(placed, page);
    return out;
}
