#pragma once

#include <QWidget>

class ReportDocument;

// The pages of a document one below the other at a zoom; paints only the pages
// that the paint event's region touches.
class ReportPagesView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kGap = 16;  // px between and around pages

    explicit ReportPagesView(const ReportDocument &document, QWidget *parent = nullptr);

    void setZoom(double zoom);
    double zoom() const { return m_zoom; }
    QSizeF pageSizePx() const;  // one page at the zoom
    int pageTop(int page) const;
    int pageAt(int y) const;
    // Pages painted since the view was made; tests and benchmarks read it.
    int paintedPages() const { return m_painted; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const ReportDocument &m_document;
    double m_zoom = 1.0;
    int m_painted = 0;
};
