/*
 * Draws a report template's sheet, bands and objects at a zoom, and turns mouse, key and wheel
 * input into calls on a DesignerScene that holds the template, the selection and the drag in
 * progress. DesignerCanvas converts between widget pixels and sheet millimetres through scale()
 * and a fixed margin, sizes itself to the sheet, and repaints on the scene's changed and
 * selectionChanged signals. A left press picks one of four drag modes (resize, band height, move,
 * rubber band); moves feed the scene's drag methods, and the release ends the drag with a caption
 * naming the action. DesignerRuler draws millimetre ticks aligned to the canvas's sheet origin.
 * DesignerView is the scroll area that places both rulers in its viewport margins and repaints
 * them on scrolling and on canvas moves and resizes.
 */
#include "printing/designer/designercanvas.h"

#include "reportunits.h"
#include "textbox.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>
#include <cmath>

namespace {

// Zoom stays between a quarter and four times the natural size.
constexpr double kMinZoom = 0.25;
constexpr double kMaxZoom = 4.0;
// The handle squares keep this side in widget pixels at every zoom.
constexpr int kHandlePx = 7;

// Data bands and any kind not listed fall through to the green colour.
QColor bandColour(ReportBand::Kind kind)
{
    switch (kind) {
    case ReportBand::Kind::Title:
        return QColor(0xfb, 0xe5, 0xc0);
    case ReportBand::Kind::PageHeader:
        return QColor(0xd6, 0xe6, 0xfb);
    case ReportBand::Kind::PageFooter:
        return QColor(0xe6, 0xd9, 0xf3);
    case ReportBand::Kind::Data:
        break;
    }
    return QColor(0xd4, 0xee, 0xd4);
}

Qt::CursorShape cursorOf(DesignerScene::Handle handle, bool line)
{
    using H = DesignerScene::Handle;
    // Every handle of a line object shows the cross cursor, whatever handle it is.
    if (line)
        return Qt::CrossCursor;
    switch (handle) {
    case H::TopLeft:
    case H::BottomRight:
        return Qt::SizeFDiagCursor;
    case H::TopRight:
    case H::BottomLeft:
        return Qt::SizeBDiagCursor;
    case H::Top:
    case H::Bottom:
        return Qt::SizeVerCursor;
    case H::Left:
    case H::Right:
        return Qt::SizeHorCursor;
    case H::None:
        break;
    }
    return Qt::ArrowCursor;
}

// Converts millimetres to unzoomed pixels; paintEvent applies the zoom through the painter's
// scale.
QRectF toPx(const QRectF &mm)
{
    return QRectF(mmToPx(mm.x()), mmToPx(mm.y()), mmToPx(mm.width()), mmToPx(mm.height()));
}

}  // namespace

DesignerCanvas::DesignerCanvas(DesignerScene &scene, QWidget *parent) : QWidget(parent), m_scene(scene)
{
    setObjectName(QStringLiteral("designerCanvas"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&m_scene, &DesignerScene::changed, this, [this] {
        updateSize();
        update();
    });
    connect(&m_scene, &DesignerScene::selectionChanged, this, qOverload<>(&QWidget::update));
    updateSize();
}

double DesignerCanvas::scale() const
{
    // Widget pixels per sheet millimetre; at zoom 2 a millimetre covers twice mmToPx(1) pixels.
    return mmToPx(1) * m_zoom;
}

QPointF DesignerCanvas::toSheet(const QPointF &widget) const
{
    // The inverse of toWidget: the margin is removed first, then the result is divided by the
    // scale.
    return (widget - QPointF(kMarginPx, kMarginPx)) / scale();
}

QPointF DesignerCanvas::toWidget(const QPointF &sheet) const
{
    return sheet * scale() + QPointF(kMarginPx, kMarginPx);
}

double DesignerCanvas::tolerance() const
{
    // Four widget pixels expressed in millimetres, so hit-testing feels the same on screen at any
    // zoom; doubling the zoom halves the tolerance in millimetres.
    return 4 / scale();
}

void DesignerCanvas::setZoom(double zoom)
{
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    // The clamped value is compared, so zooming out past the minimum emits nothing: at 0.25 a
    // wheel step gives 0.2, which is clamped back to 0.25 and returns here.
    if (qFuzzyCompare(zoom, m_zoom))
        return;
    m_zoom = zoom;
    updateSize();
    update();
    emit zoomChanged(m_zoom);
}

void DesignerCanvas::updateSize()
{
    const QSizeF sheet = m_scene.sheetSize() * scale();
    // The sheet size in pixels is rounded up, and a margin is added on each side.
    const QSize size(int(std::ceil(sheet.width())) + 2 * kMarginPx, int(std::ceil(sheet.height())) + 2 * kMarginPx);
    // The size is fixed only when it differs, which avoids a needless relayout on every scene
    // change.
    if (size != this->size())
        setFixedSize(size);
}

const QImage &DesignerCanvas::pictureOf(const QByteArray &png)
{
    auto it = m_pictures.find(png);
    if (it == m_pictures.end()) {
        // The cache is keyed by the PNG bytes and is emptied completely once it holds more than 32
        // images.
        if (m_pictures.size() > 32)
            m_pictures.clear();
        QImage image;
        // A failed load caches a null image, so the placeholder is drawn without loading again.
        image.loadFromData(png, "PNG");
        it = m_pictures.insert(png, image);
    }
    return *it;
}

void DesignerCanvas::paintObject(QPainter &painter, const DesignerScene::Ref &ref)
{
    const ReportObject &o = m_scene.object(ref);
    const QRectF shown = m_scene.shownRect(ref);
    // The painter is already moved to the band's origin and scaled by the zoom, so r is in
    // unzoomed pixels relative to the band.
    const QRectF r = toPx(shown);
    const bool selected = m_scene.isSelected(ref);
    // A faint outline shows where an object is, framed or not.
    auto outline = [&](const QRectF &area) {
        painter.save();
        painter.setPen(QPen(QColor(0xb8, 0xb8, 0xc0), 0, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(area);
        painter.restore();
    };
    switch (o.kind) {
    case ReportObject::Kind::Text:
        // Drawn as it prints: cut at its edges, at the height its sample grows it to.
        TextBox::paint(painter, o, o.text, r);
        // A selected text, or one framed on all sides, needs no dotted outline.
        if (!selected && !o.frame.all())
            outline(r);
        break;
    case ReportObject::Kind::Picture: {
        const QImage &image = pictureOf(o.picture);
        if (image.isNull()) {
            painter.save();
            painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 0, Qt::DashLine));
            painter.setBrush(QColor(0xf2, 0xf2, 0xf2));
            painter.drawRect(r);
            painter.setFont(TextBox::fontOf(ReportObject()));
            painter.drawText(r, Qt::AlignCenter, QStringLiteral("Рисунок"));
            painter.restore();
            break;
        }
        QSizeF size = image.size();
        // The image keeps its aspect ratio and is centred in the object. For example, 200 by 100
        // in a 50 by 50 area becomes 50 by 25, drawn 12.5 px below the top.
        size.scale(r.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRectF(r.left() + (r.width() - size.width()) / 2, r.top() + (r.height() - size.height()) / 2,
                                 size.width(), size.height()),
                          image);
        if (!selected)
            outline(r);
        break;
    }
    case ReportObject::Kind::Line: {
        QPen pen(o.color);
        pen.setWidthF(mmToPx(o.lineWidth));
        painter.save();
        painter.setPen(pen);
        // The line runs from the stored top-left to the bottom-right without normalising, so its
        // direction follows the rectangle's signs.
        painter.drawLine(r.topLeft(), r.bottomRight());
        painter.restore();
        break;
    }
    }
    if (m_scene.overflows(ref)) {
        // What will be cut: a red edge and a corner mark.
        const QRectF n = r.normalized();
        painter.save();
        painter.setPen(QPen(QColor(0xd0, 0x20, 0x20), 0, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(n);
        // The corner triangle is 8 px, or smaller for an object thinner than that.
        const double mark = std::min({8.0, n.width(), n.height()});
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xd0, 0x20, 0x20));
        painter.drawPolygon(
            QPolygonF({n.bottomRight(), n.bottomRight() - QPointF(mark, 0), n.bottomRight() - QPointF(0, mark)}));
        painter.restore();
    }
}

void DesignerCanvas::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect dirty = event->rect();
    // With WA_OpaquePaintEvent the widget must cover its whole dirty area itself, so the
    // background is filled first.
    painter.fillRect(dirty, QColor(0x9a, 0x9e, 0xa6));
    const double s = scale();
    const ReportTemplate &report = m_scene.report();

    const QRectF sheet(toWidget({0, 0}), m_scene.sheetSize() * s);
    // The darker copy, offset by 3 px, shows as a shadow under the white sheet.
    painter.fillRect(sheet.translated(3, 3), QColor(0x6c, 0x70, 0x78));
    painter.fillRect(sheet, Qt::white);

    // The printable area inside the margins.
    const ReportPageSetup &page = report.page;
    const QRectF content(toWidget({page.marginLeft, page.marginTop}),
                         QSizeF(page.contentWidth(), sheet.height() / s - page.marginTop - page.marginBottom) * s);
    painter.setPen(QPen(QColor(0xb0, 0xb0, 0xb0), 0, Qt::DashLine));
    painter.drawRect(content);

    QFont labelFont = font();
    // The band label font is kLabelMm * s less 5 pixels, kept between 6 and 12; for example 14 px
    // gives 9.
    labelFont.setPixelSize(std::max(6, std::min(12, int(DesignerScene::kLabelMm * s) - 5)));
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int b = 0; b < report.bands.size(); ++b) {
        const ReportBand &band = report.bands.at(b);
        const QRectF label(toWidget(m_scene.labelRect(b).topLeft()), m_scene.labelRect(b).size() * s);
        const QRectF body(toWidget(m_scene.bandRect(b).topLeft()), m_scene.bandRect(b).size() * s);
        // Bands whose label and body miss the dirty area are not drawn.
        if (label.united(body).intersects(dirty)) {
            const bool current = b == m_scene.currentBand();
            // The current band's label is drawn 15% darker.
            painter.fillRect(label, bandColour(band.kind).darker(current ? 115 : 100));
            painter.setPen(QColor(0x30, 0x30, 0x30));
            painter.setFont(labelFont);
            painter.drawText(label.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft,
                             DesignerScene::bandTitle(band));
            // A light grid every 5 mm in the body.
            painter.setPen(QColor(0xee, 0xee, 0xf2));
            // The vertical grid lines stop at the band's width and the horizontal ones at its
            // stored height.
            for (double x = 5; x < m_scene.bandRect(b).width(); x += 5)
                painter.drawLine(QPointF(body.left() + x * s, body.top()), QPointF(body.left() + x * s, body.bottom()));
            for (double y = 5; y < band.height; y += 5)
                painter.drawLine(QPointF(body.left(), body.top() + y * s), QPointF(body.right(), body.top() + y * s));
            painter.setPen(QPen(bandColour(band.kind).darker(160), 0));
            painter.drawLine(body.bottomLeft(), body.bottomRight());
        }
    }

    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (int b = 0; b < report.bands.size(); ++b) {
        const QPointF origin = toWidget(m_scene.bandRect(b).topLeft());
        for (int i = 0; i < report.bands.at(b).objects.size(); ++i) {
            const QRectF shown = m_scene.shownRect({b, i}).normalized();
            const QRectF area = QRectF(origin + shown.topLeft() * s, shown.size() * s);
            // Four pixels of slack let the pen and overflow marks at an object's edge repaint too.
            if (!area.adjusted(-4, -4, 4, 4).intersects(dirty))
                continue;
            painter.save();
            painter.translate(origin);
            // Only the zoom is applied here, because paintObject's toPx already converts
            // millimetres to pixels.
            painter.scale(m_zoom, m_zoom);
            paintObject(painter, {b, i});
            painter.restore();
        }
    }

    // The parts texts grow by, over what they will push down when printed.
    for (int b = 0; b < report.bands.size(); ++b) {
        const QPointF origin = toWidget(m_scene.bandRect(b).topLeft());
        for (int i = 0; i < report.bands.at(b).objects.size(); ++i) {
            const QRectF stored = report.bands.at(b).objects.at(i).rect;
            const QRectF shown = m_scene.shownRect({b, i});
            // Texts that did not grow by more than 0.01 mm get no blue area.
            if (shown.height() <= stored.height() + 0.01)
                continue;
            // The blue area starts at the stored bottom edge, keeps the stored width, and is as
            // tall as the growth.
            const QRectF grown(origin + QPointF(stored.left(), stored.bottom()) * s,
                               QSizeF(stored.width(), shown.height() - stored.height()) * s);
            painter.setPen(QPen(QColor(0x3a, 0x78, 0xd8), 0, Qt::DashLine));
            painter.setBrush(QColor(0x3a, 0x78, 0xd8, 40));
            painter.drawRect(grown);
        }
    }

    // The selection with its handles.
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const DesignerScene::Ref &ref : m_scene.selection()) {
        const QRectF r = m_scene.objectRect(ref).normalized();
        painter.setPen(QPen(QColor(0x1e, 0x5a, 0xc8), 0, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(toWidget(r.topLeft()), r.size() * s));
        painter.setPen(QColor(0x1e, 0x5a, 0xc8));
        painter.setBrush(Qt::white);
        // Handle points come in sheet millimetres and are drawn as fixed-size squares around their
        // widget positions.
        for (const auto &[handle, point] : m_scene.handles(ref)) {
            const QPointF c = toWidget(point);
            painter.drawRect(QRectF(c.x() - kHandlePx / 2.0, c.y() - kHandlePx / 2.0, kHandlePx, kHandlePx));
        }
    }
    if (m_mode == Mode::RubberBand) {
        painter.setPen(QPen(QColor(0x1e, 0x5a, 0xc8), 0, Qt::DotLine));
        painter.setBrush(QColor(0x1e, 0x5a, 0xc8, 30));
        // The rubber band is kept in widget pixels, not sheet units.
        painter.drawRect(QRect(m_rubberFrom, m_rubberTo).normalized());
    }
}

void DesignerCanvas::updateCursor(const QPointF &sheet)
{
    DesignerScene::Ref on;
    // The order here, handle then band edge then object, is the same order a press uses, so the
    // cursor shows what a press would start.
    const DesignerScene::Handle handle = m_scene.handleAt(sheet, tolerance(), &on);
    if (handle != DesignerScene::Handle::None)
        setCursor(cursorOf(handle, m_scene.object(on).kind == ReportObject::Kind::Line));
    else if (m_scene.bandEdgeAt(sheet, tolerance()) >= 0)
        setCursor(Qt::SplitVCursor);
    else if (m_scene.objectAt(sheet).isValid())
        setCursor(Qt::SizeAllCursor);
    else
        setCursor(Qt::ArrowCursor);
}

void DesignerCanvas::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    // Any press other than the left one changes no mode and starts no drag.
    if (event->button() != Qt::LeftButton) {
        // A right click on an object selects it first, as the menu acts on the selection.
        const DesignerScene::Ref hit = m_scene.objectAt(toSheet(event->position()));
        if (hit.isValid() && !m_scene.isSelected(hit))
            m_scene.select({hit});
        return;
    }
    const QPointF sheet = toSheet(event->position());
    // Ctrl or Shift with a click adds an object to the selection or takes it out.
    const bool toggle = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
    m_press = sheet;
    // Each press forgets the previous unselected object.
    m_loose = {};
    // Handles are tested first, so a handle on a band edge resizes the object rather than the
    // band.
    m_handle = m_scene.handleAt(sheet, tolerance(), &m_grabbed);
    if (m_handle != DesignerScene::Handle::None) {
        m_mode = Mode::Resize;
        m_scene.beginDrag();
        return;
    }
    m_band = m_scene.bandEdgeAt(sheet, tolerance());
    if (m_band >= 0) {
        m_mode = Mode::BandHeight;
        m_scene.beginDrag();
        return;
    }
    // An object is taken by what is drawn of it; the empty part of an unframed
    // text is taken only when it is selected, and otherwise selects it on a click
    // without moving it.
    DesignerScene::Ref hit = m_scene.drawnObjectAt(sheet);
    if (!hit.isValid()) {
        const DesignerScene::Ref loose = m_scene.objectAt(sheet);
        // The empty part of a selected unframed text starts a move only without Ctrl or Shift;
        // otherwise it is kept in m_loose for the release to select or toggle.
        if (loose.isValid() && m_scene.isSelected(loose) && !toggle)
            hit = loose;
        else
            m_loose = loose;
    }
    if (hit.isValid()) {
        if (toggle) {
            m_scene.toggle(hit);
            m_mode = Mode::None;
            return;
        }
        // A click on an object of a larger selection keeps the selection for a
        // drag, and selects that object alone when the mouse comes up unmoved.
        m_collapse = m_scene.isSelected(hit) && m_scene.selection().size() > 1;
        if (!m_scene.isSelected(hit))
            m_scene.select({hit});
        m_grabbed = hit;
        m_pressPx = event->position().toPoint();
        m_mode = Mode::Move;
        m_scene.beginDrag();
        return;
    }
    // A press on empty space makes the band under it current unless Ctrl or Shift is held, then
    // starts a rubber band.
    if (!toggle)
        m_scene.selectBand(m_scene.bandAt(sheet));
    m_mode = Mode::RubberBand;
    m_rubberFrom = m_rubberTo = event->position().toPoint();
}

void DesignerCanvas::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF sheet = toSheet(event->position());
    emit cursorMoved(sheet);
    const bool free = event->modifiers() & Qt::ShiftModifier;
    switch (m_mode) {
    case Mode::None:
        updateCursor(sheet);
        break;
    case Mode::Move:
        // More than 2 px of mouse travel makes the press a drag, so the selection is no longer cut
        // down to one object.
        if ((event->position().toPoint() - m_pressPx).manhattanLength() > 2)
            m_collapse = false;
        // The offset is always measured from the press point, so the scene gets the total move,
        // not a step.
        m_scene.dragMove(m_grabbed, sheet - m_press, free);
        break;
    case Mode::Resize:
        m_scene.dragResize(m_grabbed, m_handle, sheet, free);
        break;
    case Mode::BandHeight:
        m_scene.dragBandHeight(m_band, sheet.y(), free);
        break;
    case Mode::RubberBand: {
        const QRect before = QRect(m_rubberFrom, m_rubberTo).normalized();
        m_rubberTo = event->position().toPoint();
        // Both the old and the new rubber band are repainted, with 2 px extra for the pen.
        update(before.united(QRect(m_rubberFrom, m_rubberTo).normalized()).adjusted(-2, -2, 2, 2));
        break;
    }
    }
}

void DesignerCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const Mode mode = m_mode;
    // The mode is cleared before the switch, so the repaint at the end of a rubber band no longer
    // draws its rectangle.
    m_mode = Mode::None;
    switch (mode) {
    case Mode::Move:
        m_scene.endDrag(QStringLiteral("Перемещение"));
        if (m_collapse)
            m_scene.select({m_grabbed});
        break;
    case Mode::Resize:
        m_scene.endDrag(QStringLiteral("Изменение размера"));
        break;
    case Mode::BandHeight:
        m_scene.endDrag(QStringLiteral("Высота полосы"));
        break;
    case Mode::RubberBand: {
        m_rubberTo = event->position().toPoint();
        const QRect area = QRect(m_rubberFrom, m_rubberTo).normalized();
        const bool toggle = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
        // A band wider or taller than 2 px selects by area; anything smaller counts as a click,
        // which selects or toggles the remembered unselected object. A 2 by 2 band is a click.
        if (area.width() > 2 || area.height() > 2)
            m_scene.selectInRect(QRectF(toSheet(area.topLeft()), toSheet(area.bottomRight())), toggle);
        else if (m_loose.isValid() && toggle)
            m_scene.toggle(m_loose);
        else if (m_loose.isValid())
            m_scene.select({m_loose});
        m_loose = {};
        update();
        break;
    }
    case Mode::None:
        break;
    }
}

void DesignerCanvas::mouseDoubleClickEvent(QMouseEvent *event)
{
    const DesignerScene::Ref hit = m_scene.objectAt(toSheet(event->position()));
    // Any point inside a text object counts, including its empty part.
    if (hit.isValid() && m_scene.object(hit).kind == ReportObject::Kind::Text) {
        m_scene.select({hit});
        emit textEditRequested();
    }
}

void DesignerCanvas::keyPressEvent(QKeyEvent *event)
{
    const bool free = event->modifiers() & Qt::ShiftModifier;
    const bool resize = event->modifiers() & Qt::ControlModifier;
    int dx = 0;
    int dy = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        dx = -1;
        break;
    case Qt::Key_Right:
        dx = 1;
        break;
    case Qt::Key_Up:
        dy = -1;
        break;
    case Qt::Key_Down:
        dy = 1;
        break;
    case Qt::Key_Escape:
        // Escape ends a drag still in progress and clears the selection.
        if (m_scene.isDragging()) {
            m_scene.endDrag(QStringLiteral("Перемещение"));
            m_mode = Mode::None;
        }
        m_scene.select({});
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // Ctrl with an arrow grows the selection, otherwise the arrow moves it; Shift makes either
    // free.
    if (resize)
        m_scene.grow(dx, dy, free);
    else
        m_scene.nudge(dx, dy, free);
}

void DesignerCanvas::wheelEvent(QWheelEvent *event)
{
    // Without Ctrl the event is ignored, so the scroll area scrolls instead.
    if (!(event->modifiers() & Qt::ControlModifier)) {
        event->ignore();
        return;
    }
    // One step in multiplies by 1.25 and one step out by 0.8, so a step each way returns to the
    // same zoom unless a limit was hit.
    setZoom(m_zoom * (event->angleDelta().y() > 0 ? 1.25 : 0.8));
}

void DesignerCanvas::contextMenuEvent(QContextMenuEvent *event)
{
    emit contextMenuRequested(event->globalPos(), toSheet(event->pos()));
}

bool DesignerCanvas::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QPointF sheet = toSheet(help->pos());
        DesignerScene::Ref ref = m_scene.drawnObjectAt(sheet);
        if (!ref.isValid())
            ref = m_scene.objectAt(sheet);
        // A text counts as grown only when its shown height exceeds its stored height by more than
        // 0.01 mm.
        const bool grows = ref.isValid() && m_scene.shownRect(ref).height() > m_scene.object(ref).rect.height() + 0.01;
        if (grows && !m_scene.overflows(ref)) {
            QToolTip::showText(help->globalPos(),
                               QStringLiteral("Текст растягивается на %1 мм: при печати всё, что ниже, сдвинется "
                                              "вниз.")
                                   .arg(QLocale().toString(
                                       m_scene.shownRect(ref).height() - m_scene.object(ref).rect.height(), 'f', 1)),
                               this);
        } else if (ref.isValid() && m_scene.overflows(ref)) {
            // The printable room is widened by 0.01 mm so an object exactly on its edge counts as
            // inside; an overflowing object that is inside is cut text, any other lies outside the
            // page area.
            const QRectF inside = m_scene.room().adjusted(-0.01, -0.01, 0.01, 0.01);
            QToolTip::showText(help->globalPos(),
                               inside.contains(m_scene.object(ref).rect.normalized())
                                   ? QStringLiteral("Текст не помещается и при печати будет обрезан: увеличьте "
                                                    "объект или включите «Растягивать по содержимому».")
                                   : QStringLiteral("Объект выходит за печатную область страницы и при печати "
                                                    "будет обрезан: перенесите его внутрь."),
                               this);
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        // The tooltip event is reported as handled even when there is nothing to show.
        return true;
    }
    return QWidget::event(event);
}

DesignerRuler::DesignerRuler(Qt::Orientation orientation, DesignerCanvas *canvas, QWidget *parent)
    : QWidget(parent), m_orientation(orientation), m_canvas(canvas)
{
    setObjectName(orientation == Qt::Horizontal ? QStringLiteral("designerRulerTop")
                                                : QStringLiteral("designerRulerLeft"));
}

void DesignerRuler::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xf4, 0xf4, 0xf4));
    painter.setPen(QColor(0x90, 0x90, 0x90));
    const bool horizontal = m_orientation == Qt::Horizontal;
    const double s = m_canvas->scale();
    // Where the sheet's edge is, in this ruler's pixels.
    const QPoint canvasOrigin =
        m_canvas->mapTo(parentWidget(), QPoint(DesignerCanvas::kMarginPx, DesignerCanvas::kMarginPx));
    const QPoint mine = mapFrom(parentWidget(), canvasOrigin);
    const double origin = horizontal ? mine.x() : mine.y();
    const int length = horizontal ? width() : height();
    QFont f = font();
    f.setPixelSize(10);
    painter.setFont(f);
    // Ticks are every millimetre from a scale of 2.5 px per mm, every 5 mm from 1, and every 10 mm
    // below that; a scale of 1.5 gives 5 mm steps.
    const int step = s >= 2.5 ? 1 : (s >= 1 ? 5 : 10);
    // The first tick is the last step multiple at or before the ruler's start; an origin of 30 px
    // at a scale of 2 with 5 mm steps gives -15 mm.
    const int first = int(std::floor(-origin / s / step)) * step;
    for (int mm = first; origin + mm * s < length; mm += step) {
        const double at = origin + mm * s;
        // Ticks at multiples of 10 mm run almost the ruler's breadth, those at multiples of 5 mm
        // are 7 px long, and the rest 4 px.
        const int tick = mm % 10 == 0 ? kBreadth - 4 : (mm % 5 == 0 ? 7 : 4);
        if (horizontal)
            painter.drawLine(QPointF(at, kBreadth - tick), QPointF(at, kBreadth));
        else
            painter.drawLine(QPointF(kBreadth - tick, at), QPointF(kBreadth, at));
        // Labels mark every 10 mm, or only every 50 mm when a millimetre is under one pixel.
        if (mm % 10 == 0 && (s >= 1 || mm % 50 == 0)) {
            const QString label = QString::number(mm);
            if (horizontal) {
                painter.drawText(QPointF(at + 2, 10), label);
            } else {
                painter.save();
                painter.translate(10, at + 2);
                painter.rotate(-90);
                painter.drawText(QPointF(-painter.fontMetrics().horizontalAdvance(label) - 2, 0), label);
                painter.restore();
            }
        }
    }
    painter.setPen(QColor(0x70, 0x70, 0x70));
    if (horizontal)
        painter.drawLine(0, kBreadth - 1, width(), kBreadth - 1);
    else
        painter.drawLine(kBreadth - 1, 0, kBreadth - 1, height());
}

DesignerView::DesignerView(DesignerCanvas *canvas, QWidget *parent) : QScrollArea(parent)
{
    setWidget(canvas);
    // The canvas is not resized by the scroll area; its size comes from updateSize.
    setWidgetResizable(false);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setBackgroundRole(QPalette::Dark);
    // The viewport margins leave a strip for each ruler on the top and left.
    setViewportMargins(DesignerRuler::kBreadth, DesignerRuler::kBreadth, 0, 0);
    m_top = new DesignerRuler(Qt::Horizontal, canvas, this);
    m_left = new DesignerRuler(Qt::Vertical, canvas, this);
    m_corner = new QWidget(this);
    m_corner->setAutoFillBackground(true);
    // Watching the canvas lets the rulers repaint whenever the scroll area moves or resizes it.
    canvas->installEventFilter(this);
    placeRulers();
}

bool DesignerView::eventFilter(QObject *watched, QEvent *event)
{
    // The rulers follow the canvas wherever the scroll area moves or sizes it.
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
        m_top->update();
        m_left->update();
    }
    return QScrollArea::eventFilter(watched, event);
}

void DesignerView::placeRulers()
{
    const QRect area = viewport()->geometry();
    // The rulers sit just outside the viewport, in the margin strips, as long or as tall as the
    // viewport.
    m_top->setGeometry(area.left(), area.top() - DesignerRuler::kBreadth, area.width(), DesignerRuler::kBreadth);
    m_left->setGeometry(area.left() - DesignerRuler::kBreadth, area.top(), DesignerRuler::kBreadth, area.height());
    m_corner->setGeometry(area.left() - DesignerRuler::kBreadth, area.top() - DesignerRuler::kBreadth,
                          DesignerRuler::kBreadth, DesignerRuler::kBreadth);
}

void DesignerView::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    placeRulers();
    m_top->update();
    m_left->update();
}

void DesignerView::scrollContentsBy(int dx, int dy)
{
    QScrollArea::scrollContentsBy(dx, dy);
    m_top->update();
    m_left->update();
}
