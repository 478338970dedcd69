/*
 * Turns object edges into snapped grid lines for cell-based exports. Columns come once from every
 * band of the template, shifted by the left margin into sheet coordinates, while rows are built
 * per page from the placed objects. Lines are left out of both. Lookups pick the nearest edge, and
 * readingOrder sorts object indexes by top, then by left, treating tops within kSnap as one line.
 */
#include "documentgrid.h"

#include <algorithm>

namespace {

// Each value is compared with the last one kept, not with the one before it: 10.0, 10.5, 11.0 keep
// 10.0 and 11.0, since 0.5 is within kSnap but 1.0 is not.
QList<double> snapped(QList<double> values)
{
    std::sort(values.begin(), values.end());
    QList<double> out;
    for (double v : values) {
        if (out.isEmpty() || v - out.last() > DocumentGrid::kSnap)
            out.append(v);
    }
    return out;
}

bool inGrid(const PlacedObject &o)
{
    return o.object->kind != ReportObject::Kind::Line;
}

}  // namespace

DocumentGrid::DocumentGrid(const ReportDocument &document)
{
    QList<double> xs;
    // Every band is laid out the same way on every page; the first page and the
    // bands of the template cover all columns.
    const ReportTemplate &t = document.reportTemplate();
    for (const ReportBand &band : t.bands) {
        for (const ReportObject &o : band.objects) {
            if (o.kind == ReportObject::Kind::Line)
                continue;
            xs.append(t.page.marginLeft + o.rect.left());
            xs.append(t.page.marginLeft + o.rect.right());
        }
    }
    m_columns = snapped(xs);
}

int DocumentGrid::column(double x) const
{
    return index(m_columns, x);
}

QList<double> DocumentGrid::rowEdges(const QList<PlacedObject> &objects)
{
    QList<double> ys;
    for (const PlacedObject &o : objects) {
        if (!inGrid(o))
            continue;
        ys.append(o.rect.top());
        ys.append(o.rect.bottom());
    }
    return snapped(ys);
}

int DocumentGrid::index(const QList<double> &edges, double value)
{
    int best = 0;
    // Ties keep the lower edge, and an empty list gives 0.
    for (int i = 1; i < edges.size(); ++i) {
        if (std::abs(edges.at(i) - value) < std::abs(edges.at(best) - value))
            best = i;
    }
    return best;
}

QList<qsizetype> DocumentGrid::readingOrder(const QList<PlacedObject> &objects)
{
    QList<qsizetype> order(objects.size());
    for (qsizetype i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const QRectF &ra = objects.at(a).rect, &rb = objects.at(b).rect;
        if (std::abs(ra.top() - rb.top()) > kSnap)
            return ra.top() < rb.top();
        return ra.left() < rb.left();
    });
    return order;
}
