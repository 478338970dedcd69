#pragma once

#include "documentsearch.h"

#include <QWidget>
#include <optional>

class ReportDocument;

// The pages of a document one below the other at a zoom; paints only the pages
// that the paint event's region touches, and of a document still being laid out
// only the pages already finished. Found text is marked on the pages: every place
// in yellow, the current one framed.
class ReportPagesView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kGap = 16;  // px between and around pages

    explicit ReportPagesView(const ReportDocument &document, QWidget *parent = nullptr);

    void setDocument(const ReportDocument &document);
    // Takes the size for the pages finished so far.
    void updatePages();
    int pageCount() const;

    void setZoom(double zoom);
    double zoom() const { return m_zoom; }
    QSizeF pageSizePx() const;  // one page at the zoom
    int pageTop(int page) const;
    int pageAt(int y) const;
    // Where a point of a sheet (pixels of 1/96 inch from its corner) is in the view.
    QPointF toView(int page, const QPointF &sheet) const;

    void setFound(const QString &text, const std::optional<TextHit> &current);

    // Pages painted since the view was made; tests and benchmarks read it.
    int paintedPages() const { return m_painted; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintFound(QPainter &painter, int page);

    const ReportDocument *m_document;
    double m_zoom = 1.0;
    int m_painted = 0;
    QString m_found;
    std::optional<TextHit> m_current;
};
