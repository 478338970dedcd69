#pragma once

#include "reportdocument.h"

#include <QList>

// The edges of a document's objects as a grid of columns and rows, for exports
// to formats made of cells. Edges closer than a snap distance are one edge.
class DocumentGrid
{
public:
    static constexpr double kSnap = 0.6;  // mm

    explicit DocumentGrid(const ReportDocument &document);

    const QList<double> &columns() const { return m_columns; }  // left edges, mm, and the last right edge
    // The column whose left edge is the nearest to x; the right edge gives the column after the last one covered.
    int column(double x) const;

    // The row edges of one page's objects (mm from the sheet's top), with the last bottom.
    static QList<double> rowEdges(const QList<PlacedObject> &objects);
    static int index(const QList<double> &edges, double value);

    // The objects' indexes in reading order: top to bottom, objects on one line
    // (tops within the snap distance) left to right.
    static QList<qsizetype> readingOrder(const QList<PlacedObject> &objects);

private:
    QList<double> m_columns;
};
