#pragma once

#include "expression.h"
#include "reporttemplate.h"

#include <QList>
#include <QRectF>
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
// Layout runs in two passes. The first measures every band instance: a text that
// does not fit its width wraps, and the band grows by what the tallest text lacks.
// Objects that share a top edge form a row; all of a row grow together, so frames
// stay aligned, and objects below a growing row move down by its growth. The second
// pass places the bands: the page footer's height is kept free on every page, and a
// band that does not fit in what is left of the page starts a new page; a band is
// never split. Pages are painted on demand from this placement.
class ReportDocument
{
public:
    using Progress = std::function<void(int done, int total)>;

    ReportDocument(ReportTemplate report, ExpressionEvaluator evaluator);

    // Lays the document out anew; ReportError when a value cannot be computed.
    void build(const Progress &progress = {});

    const ReportTemplate &reportTemplate() const { return m_template; }
    QSizeF pageSize() const { return m_template.page.pageSize(); }  // mm
    int pageCount() const { return int(m_pages.size()); }
    const QList<PlacedBand> &bandsOn(int page) const { return m_pages.at(page); }

    // Every object of a page, band by band in the order they were placed.
    QList<PlacedObject> objectsOn(int page) const;
    QList<PlacedObject> objectsOf(const PlacedBand &placed, int page) const;

private:
    struct Measured
    {
        QList<QRectF> rects;  // mm from the band's corner
        QStringList texts;
        double height = 0;
    };
    // Expands the band's texts and, when growth is asked for, measures how far the
    // band grows; a band placed at its own height is known not to grow.
    Measured measure(const ReportBand &band, const ExpressionEvaluator::Scope &scope, bool growth = true) const;
    ExpressionEvaluator::Scope scopeOf(const PlacedBand &placed, int page) const;

    ReportTemplate m_template;
    ExpressionEvaluator m_evaluator;
    QList<QList<PlacedBand>> m_pages;
};
