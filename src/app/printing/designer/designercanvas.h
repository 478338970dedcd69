#pragma once

#include "printing/designer/designerscene.h"

#include <QHash>
#include <QImage>
#include <QScrollArea>
#include <QWidget>

// The sheet at true scale: the bands as labelled strips, the objects as they will
// print (their texts with the expressions unexpanded) with a faint outline, the
// selection with its handles. A text that grows shows its grown part dashed; one
// whose text will be cut, or an object off the printable area, is marked red and
// says why in its tooltip. The mouse selects (click, Ctrl+click or Shift+click,
// rubber band), moves, resizes by the handles and drags a band's bottom edge; the
// arrow keys move the selection (Ctrl+arrows resize it), both snapping to the
// millimetre grid, Shift for free.
class DesignerCanvas : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMarginPx = 24;  // grey space around the sheet

    explicit DesignerCanvas(DesignerScene &scene, QWidget *parent = nullptr);

    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    // Pixels per millimetre at the present zoom.
    double scale() const;
    QPointF toSheet(const QPointF &widget) const;
    QPointF toWidget(const QPointF &sheet) const;

signals:
    void zoomChanged(double zoom);
    void cursorMoved(const QPointF &sheet);
    void textEditRequested();
    void contextMenuRequested(const QPoint &global, const QPointF &sheet);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    enum class Mode {
        None,
        Move,
        Resize,
        BandHeight,
        RubberBand
    };

    void updateSize();
    void paintObject(QPainter &painter, const DesignerScene::Ref &ref);
    const QImage &pictureOf(const QByteArray &png);
    void updateCursor(const QPointF &sheet);
    double tolerance() const;

    DesignerScene &m_scene;
    double m_zoom = 1.0;
    Mode m_mode = Mode::None;
    DesignerScene::Ref m_grabbed;
    DesignerScene::Ref m_loose;  // under an unselected text's empty part: selected by a click
    DesignerScene::Handle m_handle = DesignerScene::Handle::None;
    int m_band = -1;
    QPointF m_press;  // sheet
    QPoint m_pressPx;
    bool m_collapse = false;
    QPoint m_rubberFrom, m_rubberTo;
    QHash<QByteArray, QImage> m_pictures;
};

// A ruler in millimetres along the sheet's top or left edge, following the
// canvas as it scrolls and zooms.
class DesignerRuler : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kBreadth = 22;
    DesignerRuler(Qt::Orientation orientation, DesignerCanvas *canvas, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Qt::Orientation m_orientation;
    DesignerCanvas *m_canvas;
};

// The canvas in a scroll area with the rulers in its margins.
class DesignerView : public QScrollArea
{
    Q_OBJECT
public:
    DesignerView(DesignerCanvas *canvas, QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void placeRulers();

    DesignerRuler *m_top;
    DesignerRuler *m_left;
    QWidget *m_corner;
};
