/*
 * Keeps the report template being designed together with its selection, current band and undo
 * stack, and turns mouse, keyboard and clipboard actions into template edits. Object rectangles
 * are stored in millimetres relative to their band, and sheet positions come from stacking each
 * band under a label strip from the top margin. Every lasting edit goes through a TemplateChange
 * pushed onto the undo stack, whose redo puts the new state in place. A drag is the exception: it
 * changes the template live from a snapshot taken by beginDrag and becomes one undo step in
 * endDrag. The laid-out sample texts used for hit tests and overflow checks are cached and rebuilt
 * after each template change.
 */
#include "printing/designer/designerscene.h"

#include "expression.h"
#include "orderdocument.h"
#include "reportunits.h"
#include "templatefile.h"
#include "textbox.h"

#include <QLineF>
#include <algorithm>
#include <cmath>

// One undoable step: the template and the selection before and after it.
class TemplateChange : public QUndoCommand
{
public:
    // Holds whole copies of the template, selection and current band, so undo and redo just put
    // one of them back through DesignerScene::restore.
    TemplateChange(DesignerScene *scene, const QString &name, DesignerScene::State before, DesignerScene::State after,
                   int mergeKey)
        : QUndoCommand(name),
          m_scene(scene),
          m_before(std::move(before)),
          m_after(std::move(after)),
          m_mergeKey(mergeKey)
    {}

    // QUndoStack merges a push into the previous command only when both return the same id other
    // than -1, so key 0 (kNoMerge) never merges.
    int id() const override { return m_mergeKey > 0 ? m_mergeKey : -1; }
    // Keeps this command's before state and takes the newer after state, so a run of nudges undoes
    // back to where it began.
    bool mergeWith(const QUndoCommand *other) override
    {
        m_after = static_cast<const TemplateChange *>(other)->m_after;
        return true;
    }
    // QUndoStack::push also calls redo, so pushing a command is what applies the change to the
    // scene.
    void undo() override { m_scene->restore(m_before); }
    void redo() override { m_scene->restore(m_after); }

private:
    DesignerScene *m_scene;
    DesignerScene::State m_before;
    DesignerScene::State m_after;
    int m_mergeKey;
};

namespace {

// Undo merge keys of the scene's own repeated steps; editObjects and editBand add 100 and 200 to
// the caller's key so that, for keys below 100, their merges stay apart from these and from each
// other.
enum MergeKey {
    kNoMerge,
    kNudge,
    kGrow
};

// Tolerance for millimetre comparisons, so values that differ only by rounding count as equal.
constexpr double kEpsilon = 1e-6;

// The next grid line from v in the direction's sign.
double nextGridLine(double v, int direction)
{
    // With grid g, v = 2g gives 3g going up and g going down, and v = 2.4g gives 3g and 2g; the
    // epsilon makes a value that rounding left just below or above a grid line still count as on
    // it, so each step moves by a full cell.
    const double g = DesignerScene::kGridMm;
    if (direction > 0)
        return (std::floor(v / g + kEpsilon) + 1) * g;
    return (std::ceil(v / g - kEpsilon) - 1) * g;
}

// Distance from p to the segment ab: the projection of p onto ab is clamped to the segment's ends,
// and a zero-length segment counts as the point a.
double distanceToSegment(const QPointF &p, const QPointF &a, const QPointF &b)
{
    const QPointF ab = b - a;
    const double length2 = QPointF::dotProduct(ab, ab);
    double t = length2 > 0 ? QPointF::dotProduct(p - a, ab) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return QLineF(p, a + t * ab).length();
}

// Name stem for a new object; a frame is built as a text, so only this overload can name it Frame.
QString stemOf(DesignerScene::NewObject kind)
{
    switch (kind) {
    case DesignerScene::NewObject::Picture:
        return QStringLiteral("Picture");
    case DesignerScene::NewObject::Line:
        return QStringLiteral("Line");
    case DesignerScene::NewObject::Frame:
        return QStringLiteral("Frame");
    case DesignerScene::NewObject::Text:
        break;
    }
    return QStringLiteral("Text");
}

// Stem for an existing object, used when pasting; a pasted frame is a Text kind and so is renamed
// TextN.
QString stemOf(const ReportObject &o)
{
    switch (o.kind) {
    case ReportObject::Kind::Picture:
        return QStringLiteral("Picture");
    case ReportObject::Kind::Line:
        return QStringLiteral("Line");
    case ReportObject::Kind::Text:
        break;
    }
    return QStringLiteral("Text");
}

}  // namespace

DesignerScene::DesignerScene(QObject *parent) : QObject(parent)
{}

// Clears the undo history before taking the new template, so loading a template cannot be undone;
// any drag in progress is dropped and the current band becomes the first band, or -1 when there
// are none.
void DesignerScene::reset(const ReportTemplate &report)
{
    m_dragging = false;
    m_undo.clear();
    m_report = report;
    m_selection.clear();
    m_currentBand = m_report.bands.isEmpty() ? -1 : 0;
    m_undo.setClean();
    templateChanged();
    emit selectionChanged();
}

// The starting template: a 20 mm title band and a 10 mm data band bound to the order's data set.
ReportTemplate DesignerScene::newTemplate()
{
    ReportTemplate t = ReportTemplate::blank();
    t.bands.append({ReportBand::Kind::Title, QStringLiteral("ReportTitle1"), 20, {}, {}});
    t.bands.append({ReportBand::Kind::Data, QStringLiteral("MasterData1"), 10, OrderDocument::kDataSetName, {}});
    return t;
}

// The sheet is at least one page high and grows past it when the bands plus the bottom margin need
// more room.
QSizeF DesignerScene::sheetSize() const
{
    const QSizeF page = m_report.page.pageSize();
    double bottom = m_report.page.marginTop;
    if (!m_report.bands.isEmpty())
        bottom = bandRect(int(m_report.bands.size()) - 1).bottom();
    return QSizeF(page.width(), std::max(page.height(), bottom + m_report.page.marginBottom));
}

// Each band is drawn under a kLabelMm label strip, so band i's label starts at the top margin plus
// every earlier label and band height; with a 10 mm margin and bands of 20 and 10 mm, band 2's
// label starts at 10 + 2·kLabelMm + 30.
QRectF DesignerScene::labelRect(int band) const
{
    const ReportPageSetup &p = m_report.page;
    double y = p.marginTop;
    for (int i = 0; i < band; ++i)
        y += kLabelMm + m_report.bands.at(i).height;
    return QRectF(p.marginLeft, y, p.contentWidth(), kLabelMm);
}

QRectF DesignerScene::bandRect(int band) const
{
    const QRectF label = labelRect(band);
    return QRectF(label.left(), label.bottom(), label.width(), m_report.bands.at(band).height);
}

// Objects keep band-relative rectangles; adding the band's top-left corner gives sheet
// coordinates.
QRectF DesignerScene::objectRect(const Ref &ref) const
{
    return object(ref).rect.translated(bandRect(ref.band).topLeft());
}

const ReportObject &DesignerScene::object(const Ref &ref) const
{
    return m_report.bands.at(ref.band).objects.at(ref.object);
}

// Every template mutation must pass through here so the cached layouts are rebuilt before the next
// hit test.
void DesignerScene::templateChanged()
{
    m_shownStale = true;
    emit changed();
}

// The area an object may occupy in its band's coordinates: the page's content width and height,
// not the band's own height.
QRectF DesignerScene::room() const
{
    return QRectF(0, 0, m_report.page.contentWidth(), m_report.page.contentHeight());
}

// Expands a text's expressions with no values given, giving what the designer shows in place of
// real order data.
QString DesignerScene::sampleText(const QString &text)
{
    return ExpressionEvaluator().expand(text, {});
}

// Rebuilds the layouts lazily; non-text objects get an empty sample so the sample list stays
// index-aligned with the band's objects.
const QList<BandLayout> &DesignerScene::shownBands() const
{
    if (m_shownStale) {
        m_shown.clear();
        for (const ReportBand &band : m_report.bands) {
            QStringList samples;
            for (const ReportObject &o : band.objects)
                samples.append(o.kind == ReportObject::Kind::Text ? sampleText(o.text) : QString());
            m_shown.append(BandLayout::of(band, samples));
        }
        m_shownStale = false;
    }
    return m_shown;
}

// Only a text's height can differ from its stored rectangle, as its layout may make it taller or
// shorter to fit its sample text.
QRectF DesignerScene::shownRect(const Ref &ref) const
{
    QRectF r = object(ref).rect;
    if (object(ref).kind == ReportObject::Kind::Text)
        r.setHeight(shownBands().at(ref.band).rects.at(ref.object).height());
    return r;
}

// An object overflows when it leaves the content area (allowing for rounding) or, for a text that
// may not grow, when its sample text needs more space than the rectangle gives.
bool DesignerScene::overflows(const Ref &ref) const
{
    const ReportObject &o = object(ref);
    const QRectF inside = room().adjusted(-kEpsilon, -kEpsilon, kEpsilon, kEpsilon);
    if (!inside.contains(o.rect.normalized()))
        return true;
    return o.kind == ReportObject::Kind::Text && !o.grow && BandLayout::lackOf(o, sampleText(o.text)) > 0;
}

// Per axis, clamps the move so the group stays inside room; a group wider than room is instead
// lined up with room's start. With a group spanning 5–25, room 0–100 and a move of −10, the result
// is clamp(−10, −5, 75) = −5.
QPointF DesignerScene::keptMove(const QRectF &group, const QPointF &d, const QRectF &room)
{
    auto kept = [](double move, double from, double to, double lowest, double highest) {
        if (to - from > highest - lowest)
            return lowest - from;
        return std::clamp(move, lowest - from, highest - to);
    };
    return QPointF(kept(d.x(), group.left(), group.right(), room.left(), room.right()),
                   kept(d.y(), group.top(), group.bottom(), room.top(), room.bottom()));
}

// Asks for no move, so keptMove only pushes the rectangle back inside room without changing its
// size.
QRectF DesignerScene::movedInto(const QRectF &rect, const QRectF &room)
{
    return rect.translated(keptMove(rect.normalized(), {}, room));
}

// Unlike movedInto, clamps each edge separately, so a rectangle sticking out is shortened rather
// than shifted.
QRectF DesignerScene::cutTo(const QRectF &rect, const QRectF &room)
{
    QRectF r = rect;
    r.setLeft(std::clamp(r.left(), room.left(), room.right()));
    r.setRight(std::clamp(r.right(), room.left(), room.right()));
    r.setTop(std::clamp(r.top(), room.top(), room.bottom()));
    r.setBottom(std::clamp(r.bottom(), room.top(), room.bottom()));
    return r;
}

QList<DesignerScene::Ref> DesignerScene::allObjects() const
{
    QList<Ref> refs;
    for (int b = 0; b < m_report.bands.size(); ++b) {
        for (int o = 0; o < m_report.bands.at(b).objects.size(); ++o)
            refs.append({b, o});
    }
    return refs;
}

// Searches from the last band and last object backwards so the object drawn on top wins; a line is
// hit within 1 mm of the segment between its rectangle's top-left and bottom-right, which are its
// end points.
DesignerScene::Ref DesignerScene::objectAt(const QPointF &sheet) const
{
    for (int b = int(m_report.bands.size()) - 1; b >= 0; --b) {
        const QPointF origin = bandRect(b).topLeft();
        const QList<ReportObject> &objects = m_report.bands.at(b).objects;
        for (int o = int(objects.size()) - 1; o >= 0; --o) {
            const ReportObject &object = objects.at(o);
            const QRectF r = object.rect.translated(origin);
            if (object.kind == ReportObject::Kind::Line) {
                if (distanceToSegment(sheet, r.topLeft(), r.bottomRight()) <= 1.0)
                    return {b, o};
            } else if (r.normalized().contains(sheet)) {
                return {b, o};
            }
        }
    }
    return {};
}

// Like objectAt, but tests what is drawn: the laid-out height of texts, and for unframed, unfilled
// texts only the laid-out lines.
DesignerScene::Ref DesignerScene::drawnObjectAt(const QPointF &sheet) const
{
    for (int b = int(m_report.bands.size()) - 1; b >= 0; --b) {
        const QPointF origin = bandRect(b).topLeft();
        const QList<ReportObject> &objects = m_report.bands.at(b).objects;
        for (int o = int(objects.size()) - 1; o >= 0; --o) {
            const ReportObject &object = objects.at(o);
            const QRectF r = shownRect({b, o}).translated(origin);
            if (object.kind == ReportObject::Kind::Line) {
                if (distanceToSegment(sheet, r.topLeft(), r.bottomRight()) <= 1.0)
                    return {b, o};
                continue;
            }
            const QRectF box = r.normalized();
            if (!box.contains(sheet))
                continue;
            // Pictures, framed or filled objects and empty texts paint their whole box, so any
            // point inside counts.
            if (object.kind == ReportObject::Kind::Picture || object.frame || object.background.isValid()
                || object.text.trimmed().isEmpty())
                return {b, o};
            // An unframed text is drawn only where its lines are.
            const QRectF px(mmToPx(box.x()), mmToPx(box.y()), mmToPx(box.width()), mmToPx(box.height()));
            // TextBox lays out in pixels, so the box goes to pixels and each line's rectangle
            // comes back to millimetres, widened by 0.5 mm for an easier hit.
            for (const QRectF &line : TextBox::textRects(object, object.text, px, 0, object.text.size())) {
                const QRectF mm(pxToMm(line.x()), pxToMm(line.y()), pxToMm(line.width()), pxToMm(line.height()));
                if (mm.adjusted(-0.5, -0.5, 0.5, 0.5).contains(sheet))
                    return {b, o};
            }
        }
    }
    return {};
}

// A band owns its label strip as well as its body; the bottom edge is excluded so a point on a
// boundary belongs to the band below.
int DesignerScene::bandAt(const QPointF &sheet) const
{
    for (int b = 0; b < m_report.bands.size(); ++b) {
        const QRectF r = labelRect(b).united(bandRect(b));
        if (sheet.y() >= r.top() && sheet.y() < r.bottom())
            return b;
    }
    return -1;
}

// Finds the band whose bottom edge, used for dragging its height, lies within tolerance of the
// point and inside the band's width; the first band in order wins when edges are close.
int DesignerScene::bandEdgeAt(const QPointF &sheet, double tolerance) const
{
    for (int b = 0; b < m_report.bands.size(); ++b) {
        const QRectF r = bandRect(b);
        if (std::abs(sheet.y() - r.bottom()) <= tolerance && sheet.x() >= r.left() && sheet.x() <= r.right())
            return b;
    }
    return -1;
}

// A line has handles only at its two end points, taken from the raw rectangle so they stay on the
// ends; other objects get eight handles on their normalized box.
QList<QPair<DesignerScene::Handle, QPointF>> DesignerScene::handles(const Ref &ref) const
{
    const QRectF r = objectRect(ref);
    if (object(ref).kind == ReportObject::Kind::Line)
        return {{Handle::TopLeft, r.topLeft()}, {Handle::BottomRight, r.bottomRight()}};
    const QRectF n = r.normalized();
    const QPointF c = n.center();
    return {{Handle::TopLeft, n.topLeft()},         {Handle::Top, {c.x(), n.top()}},
            {Handle::TopRight, n.topRight()},       {Handle::Right, {n.right(), c.y()}},
            {Handle::BottomRight, n.bottomRight()}, {Handle::Bottom, {c.x(), n.bottom()}},
            {Handle::BottomLeft, n.bottomLeft()},   {Handle::Left, {n.left(), c.y()}}};
}

// Checks the selection in order and returns the first handle within tolerance on both axes,
// reporting its object through on when given.
DesignerScene::Handle DesignerScene::handleAt(const QPointF &sheet, double tolerance, Ref *on) const
{
    for (const Ref &ref : m_selection) {
        for (const auto &[handle, point] : handles(ref)) {
            if (std::abs(sheet.x() - point.x()) <= tolerance && std::abs(sheet.y() - point.y()) <= tolerance) {
                if (on)
                    *on = ref;
                return handle;
            }
        }
    }
    return Handle::None;
}

// Drops references to missing bands or objects and duplicates; nothing is emitted when the result
// equals the current selection.
void DesignerScene::setSelection(const QList<Ref> &refs)
{
    QList<Ref> valid;
    for (const Ref &ref : refs) {
        if (ref.band >= 0 && ref.band < m_report.bands.size() && ref.object >= 0
            && ref.object < m_report.bands.at(ref.band).objects.size() && !valid.contains(ref))
            valid.append(ref);
    }
    if (valid == m_selection)
        return;
    m_selection = valid;
    followSelection();
    emit selectionChanged();
}

// The current band follows the first selected object and is kept below the band count.
void DesignerScene::followSelection()
{
    if (!m_selection.isEmpty())
        m_currentBand = m_selection.first().band;
    if (m_currentBand >= m_report.bands.size())
        m_currentBand = int(m_report.bands.size()) - 1;
}

void DesignerScene::select(const QList<Ref> &refs)
{
    setSelection(refs);
}

void DesignerScene::toggle(const Ref &ref)
{
    QList<Ref> refs = m_selection;
    if (!refs.removeOne(ref))
        refs.append(ref);
    setSelection(refs);
}

// With add, objects in the rectangle join the existing selection; otherwise they replace it.
void DesignerScene::selectInRect(const QRectF &sheet, bool add)
{
    QList<Ref> refs = add ? m_selection : QList<Ref>();
    const QRectF area = sheet.normalized();
    for (const Ref &ref : allObjects()) {
        // A horizontal or vertical line has no area; widen it a little.
        const QRectF r = objectRect(ref).normalized().adjusted(-0.01, -0.01, 0.01, 0.01);
        if (area.intersects(r) && !refs.contains(ref))
            refs.append(ref);
    }
    setSelection(refs);
}

// Makes the band current and clears the selection, emitting only when the selection or the band
// actually changed; the index is taken as given.
void DesignerScene::selectBand(int band)
{
    const bool changedBand = band != m_currentBand;
    m_currentBand = band;
    if (!m_selection.isEmpty()) {
        m_selection.clear();
        emit selectionChanged();
    } else if (changedBand) {
        emit selectionChanged();
    }
}

void DesignerScene::selectAll()
{
    setSelection(allObjects());
}

// Applies a state from undo or redo and notifies both template and selection listeners.
void DesignerScene::restore(const State &state)
{
    m_report = state.report;
    m_selection = state.selection;
    m_currentBand = state.currentBand;
    templateChanged();
    emit selectionChanged();
}

// Runs the edit on a copy; when the template comes out unchanged nothing is pushed, so a
// selection-only edit makes no undo step. The current band then follows the first selected object
// and is clamped to the remaining bands, falling back to 0 while any band exists.
void DesignerScene::change(const QString &name, const std::function<void(ReportTemplate &, QList<Ref> &)> &edit,
                           int mergeKey)
{
    State after = state();
    edit(after.report, after.selection);
    if (after.report == m_report)
        return;
    if (!after.selection.isEmpty())
        after.currentBand = after.selection.first().band;
    after.currentBand = std::min(after.currentBand, int(after.report.bands.size()) - 1);
    if (after.currentBand < 0 && !after.report.bands.isEmpty())
        after.currentBand = 0;
    m_undo.push(new TemplateChange(this, name, state(), std::move(after), mergeKey));
}

// Snapshot that every drag step starts from and that endDrag records as the undo step's before
// state.
void DesignerScene::beginDrag()
{
    m_dragStart = state();
    m_dragging = true;
}

// Each step recomputes positions from the snapshot, so rounding does not pile up. Unless free, the
// grabbed object's top-left snaps to the grid and the rest of the selection moves by the same
// delta, and the whole group is kept inside room.
void DesignerScene::dragMove(const Ref &grabbed, const QPointF &delta, bool free)
{
    if (!m_dragging)
        return;
    QPointF d = delta;
    if (!free && grabbed.isValid()) {
        const QPointF from = objectRef(m_dragStart.report, grabbed).rect.normalized().topLeft();
        d = QPointF(snap(from.x() + delta.x()), snap(from.y() + delta.y())) - from;
    }
    QRectF group;
    for (const Ref &ref : std::as_const(m_selection))
        group |= objectRef(m_dragStart.report, ref).rect.normalized();
    d = keptMove(group, d, room());
    for (const Ref &ref : std::as_const(m_selection))
        objectRef(m_report, ref).rect = objectRef(m_dragStart.report, ref).rect.translated(d);
    templateChanged();
}

// The pointer is taken into the band's coordinates, snapped unless free and clamped to room; a
// line moves the dragged end point, other objects move the handle's edges but keep at least
// kMinSizeMm of width and height.
void DesignerScene::dragResize(const Ref &ref, Handle handle, const QPointF &sheet, bool free)
{
    if (!m_dragging || !ref.isValid())
        return;
    QPointF p = sheet - bandRect(ref.band).topLeft();
    if (!free)
        p = QPointF(snap(p.x()), snap(p.y()));
    const QRectF inside = room();
    p = QPointF(std::clamp(p.x(), inside.left(), inside.right()), std::clamp(p.y(), inside.top(), inside.bottom()));
    QRectF r = objectRef(m_dragStart.report, ref).rect;
    if (object(ref).kind == ReportObject::Kind::Line) {
        if (handle == Handle::TopLeft)
            r.setTopLeft(p);
        else if (handle == Handle::BottomRight)
            r.setBottomRight(p);
    } else {
        r = r.normalized();
        const bool left = handle == Handle::TopLeft || handle == Handle::Left || handle == Handle::BottomLeft;
        const bool right = handle == Handle::TopRight || handle == Handle::Right || handle == Handle::BottomRight;
        const bool top = handle == Handle::TopLeft || handle == Handle::Top || handle == Handle::TopRight;
        const bool bottom = handle == Handle::BottomLeft || handle == Handle::Bottom || handle == Handle::BottomRight;
        if (left)
            r.setLeft(std::min(p.x(), r.right() - kMinSizeMm));
        if (right)
            r.setRight(std::max(p.x(), r.left() + kMinSizeMm));
        if (top)
            r.setTop(std::min(p.y(), r.bottom() - kMinSizeMm));
        if (bottom)
            r.setBottom(std::max(p.y(), r.top() + kMinSizeMm));
    }
    objectRef(m_report, ref).rect = r;
    templateChanged();
}

// The new height is the pointer's distance from the band's top, snapped unless free and never
// below kMinSizeMm.
void DesignerScene::dragBandHeight(int band, double sheetY, bool free)
{
    if (!m_dragging || band < 0 || band >= m_report.bands.size())
        return;
    double height = sheetY - bandRect(band).top();
    if (!free)
        height = snap(height);
    m_report.bands[band].height = std::max(kMinSizeMm, height);
    templateChanged();
}

// The whole drag becomes a single step; pushing it calls redo, which restores the state already on
// screen, and a drag that changed nothing pushes no step.
void DesignerScene::endDrag(const QString &name)
{
    if (!m_dragging)
        return;
    m_dragging = false;
    if (m_report == m_dragStart.report)
        return;
    State after = state();
    m_undo.push(new TemplateChange(this, name, std::move(m_dragStart), std::move(after), kNoMerge));
    m_dragStart = {};
}

// Free nudges move by dx and dy tenths of a millimetre; otherwise the first selected object's
// top-left goes to the next grid line in each asked direction and the rest follow. Repeated nudges
// merge into one undo step under kNudge.
void DesignerScene::nudge(double dx, double dy, bool free)
{
    if (m_selection.isEmpty())
        return;
    const QPointF from = object(m_selection.first()).rect.normalized().topLeft();
    QPointF d(dx * 0.1, dy * 0.1);
    if (!free) {
        d.setX(dx != 0 ? nextGridLine(from.x(), dx > 0 ? 1 : -1) - from.x() : 0);
        d.setY(dy != 0 ? nextGridLine(from.y(), dy > 0 ? 1 : -1) - from.y() : 0);
    }
    QRectF group;
    for (const Ref &ref : std::as_const(m_selection))
        group |= object(ref).rect.normalized();
    d = keptMove(group, d, room());
    change(
        QStringLiteral("Перемещение"),
        [&](ReportTemplate &t, QList<Ref> &selection) {
            for (const Ref &ref : selection)
                objectRef(t, ref).rect.translate(d);
        },
        kNudge);
}

// Moves the right and bottom edges by tenths of a millimetre or to the next grid line, never past
// room; a non-line edge move that would leave less than kMinSizeMm is skipped, while lines may
// shrink to zero. Repeated steps merge under kGrow.
void DesignerScene::grow(double dw, double dh, bool free)
{
    if (m_selection.isEmpty())
        return;
    change(
        QStringLiteral("Изменение размера"),
        [&](ReportTemplate &t, QList<Ref> &selection) {
            for (const Ref &ref : selection) {
                ReportObject &o = objectRef(t, ref);
                QRectF &r = o.rect;
                const bool line = o.kind == ReportObject::Kind::Line;
                const double minimum = line ? 0 : kMinSizeMm;
                const QRectF inside = room();
                if (dw != 0) {
                    const double right = std::min(
                        inside.right(), free ? r.right() + dw * 0.1 : nextGridLine(r.right(), dw > 0 ? 1 : -1));
                    if (line || right - r.left() >= minimum - kEpsilon)
                        r.setRight(right);
                }
                if (dh != 0) {
                    const double bottom = std::min(
                        inside.bottom(), free ? r.bottom() + dh * 0.1 : nextGridLine(r.bottom(), dh > 0 ? 1 : -1));
                    if (line || bottom - r.top() >= minimum - kEpsilon)
                        r.setBottom(bottom);
                }
            }
        },
        kGrow);
}

// Lines every selected object up with the first one's edge; sheet coordinates are used so objects
// in other bands line up too, and each result is pushed back inside room.
void DesignerScene::align(Edge edge)
{
    if (m_selection.size() < 2)
        return;
    const QRectF anchor = objectRect(m_selection.first()).normalized();
    QString name;
    switch (edge) {
    case Edge::Left:
        name = QStringLiteral("Выравнивание по левому краю");
        break;
    case Edge::Right:
        name = QStringLiteral("Выравнивание по правому краю");
        break;
    case Edge::Top:
        name = QStringLiteral("Выравнивание по верхнему краю");
        break;
    case Edge::Bottom:
        name = QStringLiteral("Выравнивание по нижнему краю");
        break;
    }
    change(name, [&](ReportTemplate &t, QList<Ref> &selection) {
        for (const Ref &ref : selection) {
            const QRectF r = objectRect(ref).normalized();
            QPointF d;
            switch (edge) {
            case Edge::Left:
                d.setX(anchor.left() - r.left());
                break;
            case Edge::Right:
                d.setX(anchor.right() - r.right());
                break;
            case Edge::Top:
                d.setY(anchor.top() - r.top());
                break;
            case Edge::Bottom:
                d.setY(anchor.bottom() - r.bottom());
                break;
            }
            objectRef(t, ref).rect = movedInto(objectRef(t, ref).rect.translated(d), room());
        }
    });
}

// Copies the first selected object's width and/or height to the others, then clips each to room.
void DesignerScene::sameSize(bool width, bool height)
{
    if (m_selection.size() < 2)
        return;
    const QRectF anchor = object(m_selection.first()).rect;
    change(width ? QStringLiteral("Одинаковая ширина") : QStringLiteral("Одинаковая высота"),
           [&](ReportTemplate &t, QList<Ref> &selection) {
               for (const Ref &ref : selection) {
                   QRectF &r = objectRef(t, ref).rect;
                   if (width)
                       r.setWidth(anchor.width());
                   if (height)
                       r.setHeight(anchor.height());
                   r = cutTo(r, room());
               }
           });
}

// Packs the selected objects, in selection order, into one band named after the first selected
// object's band, with the page setup, as template XML.
QByteArray DesignerScene::copySelection() const
{
    if (m_selection.isEmpty())
        return {};
    ReportTemplate t;
    t.page = m_report.page;
    // The band they come from, so that a paste knows whether it goes elsewhere.
    ReportBand band = m_report.bands.at(m_selection.first().band);
    band.objects.clear();
    for (const Ref &ref : m_selection)
        band.objects.append(object(ref));
    t.bands.append(band);
    return TemplateFile::toXml(t);
}

// Returns false for empty data, no bands, XML that fails to parse or carries no objects. The
// copies go to the band under the given point, else the current band.
bool DesignerScene::paste(const QByteArray &data, const std::optional<QPointF> &at)
{
    if (data.isEmpty() || m_report.bands.isEmpty())
        return false;
    QList<ReportObject> objects;
    QString source;
    try {
        const ReportTemplate copied = TemplateFile::fromXml(data);
        for (const ReportBand &band : copied.bands)
            objects.append(band.objects);
        if (!copied.bands.isEmpty())
            source = copied.bands.first().name;
    } catch (const TemplateError &) {
        return false;
    }
    if (objects.isEmpty())
        return false;
    int target = m_currentBand >= 0 ? m_currentBand : 0;
    if (at && bandAt(*at) >= 0)
        target = bandAt(*at);
    QRectF group;
    for (const ReportObject &o : objects)
        group |= o.rect.normalized();
    QPointF d;
    // Given a point, the group's top-left goes to the snapped point in the target band.
    if (at) {
        const QPointF corner = *at - bandRect(target).topLeft();
        d = QPointF(snap(corner.x()), snap(corner.y())) - group.topLeft();
    } else if (source == m_report.bands.at(target).name) {
        // Pasted over their originals, the copies would hide them: they go 2 mm aside.
        const QList<ReportObject> &existing = m_report.bands.at(target).objects;
        const bool covers = std::any_of(objects.begin(), objects.end(), [&](const ReportObject &o) {
            return std::any_of(existing.begin(), existing.end(),
                               [&](const ReportObject &e) { return e.rect == o.rect; });
        });
        if (covers)
            d = QPointF(2, 2);
    }
    // Unlike other moves, a paste is kept within the target band's own height rather than the
    // whole content area.
    const QRectF band(0, 0, room().width(), m_report.bands.at(target).height);
    d = keptMove(group, d, band);
    // Each copy gets a new free name, and the selection becomes just the pasted objects.
    change(QStringLiteral("Вставка"), [&](ReportTemplate &t, QList<Ref> &selection) {
        selection.clear();
        for (ReportObject o : objects) {
            o.rect.translate(d);
            o.name = freeName(t, stemOf(o));
            t.bands[target].objects.append(o);
            selection.append({target, int(t.bands[target].objects.size()) - 1});
        }
    });
    return true;
}

// The edit works on the selected refs, so it removes exactly the selected objects from the copied
// template.
void DesignerScene::deleteSelection()
{
    if (m_selection.isEmpty())
        return;
    change(QStringLiteral("Удаление"), [&](ReportTemplate &t, QList<Ref> &selection) {
        QList<Ref> doomed = selection;
        // Refs are removed in descending order, and the selection is emptied afterwards because
        // its indices no longer match.
        std::sort(doomed.begin(), doomed.end(), std::greater<>());
        for (const Ref &ref : doomed)
            t.bands[ref.band].objects.removeAt(ref.object);
        selection.clear();
    });
}

// Returns the stem with the smallest number from 1 that no band or object uses; with Text1 and
// Text2 taken, Text3.
QString DesignerScene::freeName(const ReportTemplate &report, const QString &stem)
{
    for (int n = 1;; ++n) {
        const QString name = stem + QString::number(n);
        bool used = false;
        for (const ReportBand &band : report.bands) {
            used = used || band.name == name;
            for (const ReportObject &o : band.objects)
                used = used || o.name == name;
        }
        if (!used)
            return name;
    }
}

// Adds a default object to the current band and selects it; returns an invalid Ref when there are
// no bands.
DesignerScene::Ref DesignerScene::addObject(NewObject kind, const QByteArray &png)
{
    if (m_report.bands.isEmpty())
        return {};
    const int target = m_currentBand >= 0 ? m_currentBand : 0;
    ReportObject o;
    const QString name = freeName(m_report, stemOf(kind));
    QString step;
    switch (kind) {
    case NewObject::Text:
        o = ReportObject::makeText(name, {0, 0, 40, 6}, QStringLiteral("Текст"));
        step = QStringLiteral("Добавление текста");
        break;
    case NewObject::Picture:
        o = ReportObject::makePicture(name, {0, 0, 30, 20}, png);
        step = QStringLiteral("Добавление рисунка");
        break;
    case NewObject::Line:
        o = ReportObject::makeLine(name, {0, 0}, {40, 0});
        step = QStringLiteral("Добавление линии");
        break;
    case NewObject::Frame:
        o = ReportObject::makeText(name, {0, 0, 40, 10}, {});
        o.frame = true;
        step = QStringLiteral("Добавление рамки");
        break;
    }
    // A new object does not cover one already standing at the band's corner.
    const QList<ReportObject> &existing = m_report.bands.at(target).objects;
    // Shifts the new object 2 mm down and right until no object in the band shares its top-left
    // corner.
    while (std::any_of(existing.begin(), existing.end(),
                       [&](const ReportObject &e) { return e.rect.topLeft() == o.rect.topLeft(); }))
        o.rect.translate(2, 2);
    // The object is appended last, so its index is the band's current object count.
    Ref added{target, int(existing.size())};
    change(step, [&](ReportTemplate &t, QList<Ref> &selection) {
        t.bands[target].objects.append(o);
        selection = {added};
    });
    return added;
}

// A band kind other than Data that already exists is only selected, never added twice.
void DesignerScene::addBand(ReportBand::Kind kind)
{
    // A report has one title, one page header and one page footer.
    for (int b = 0; b < m_report.bands.size(); ++b) {
        if (kind != ReportBand::Kind::Data && m_report.bands.at(b).kind == kind) {
            selectBand(b);
            return;
        }
    }
    ReportBand band;
    band.kind = kind;
    int at = 0;
    const auto &bands = m_report.bands;
    // Index just after the last band of any given kind, or 0 when there is none.
    auto after = [&](std::initializer_list<ReportBand::Kind> kinds) {
        int position = 0;
        for (int b = 0; b < bands.size(); ++b) {
            if (std::find(kinds.begin(), kinds.end(), bands.at(b).kind) != kinds.end())
                position = b + 1;
        }
        return position;
    };
    switch (kind) {
    case ReportBand::Kind::Title:
        band.name = freeName(m_report, QStringLiteral("ReportTitle"));
        band.height = 20;
        at = 0;
        break;
    case ReportBand::Kind::PageHeader:
        band.name = freeName(m_report, QStringLiteral("PageHeader"));
        at = after({ReportBand::Kind::Title});
        break;
    case ReportBand::Kind::Data: {
        band.name = freeName(m_report, QStringLiteral("MasterData"));
        const bool bound = std::any_of(bands.begin(), bands.end(),
                                       [](const ReportBand &b) { return b.dataSet == OrderDocument::kDataSetName; });
        // A new data band is bound to the order's data set only when no band is bound to it yet.
        if (!bound)
            band.dataSet = OrderDocument::kDataSetName;
        at = after({ReportBand::Kind::Title, ReportBand::Kind::PageHeader, ReportBand::Kind::Data});
        break;
    }
    case ReportBand::Kind::PageFooter:
        band.name = freeName(m_report, QStringLiteral("PageFooter"));
        band.height = 15;
        at = int(bands.size());
        break;
    }
    // Pushed directly rather than through change, with the new band made current and the selection
    // cleared.
    m_undo.push(new TemplateChange(
        this, QStringLiteral("Добавление полосы"), state(),
        [&] {
            State s = state();
            s.report.bands.insert(at, band);
            s.selection.clear();
            s.currentBand = at;
            return s;
        }(),
        kNoMerge));
}

// The current band becomes the band now at the same index, or the last one, or -1 when none is
// left.
void DesignerScene::removeBand(int band)
{
    if (band < 0 || band >= m_report.bands.size())
        return;
    State after = state();
    after.report.bands.removeAt(band);
    after.selection.clear();
    after.currentBand = std::min(band, int(after.report.bands.size()) - 1);
    m_undo.push(new TemplateChange(this, QStringLiteral("Удаление полосы"), state(), std::move(after), kNoMerge));
}

// Applies the edit to every selected object as one step; a positive key is offset by 100 so typing
// into one field merges into one step.
void DesignerScene::editObjects(const QString &name, const std::function<void(ReportObject &)> &edit, int mergeKey)
{
    change(
        name,
        [&](ReportTemplate &t, QList<Ref> &selection) {
            for (const Ref &ref : selection)
                edit(objectRef(t, ref));
        },
        mergeKey > 0 ? 100 + mergeKey : 0);
}

// Does nothing without a valid current band; the index is captured so the edit targets the band
// current when it was asked for.
void DesignerScene::editBand(const QString &name, const std::function<void(ReportBand &)> &edit, int mergeKey)
{
    if (m_currentBand < 0 || m_currentBand >= m_report.bands.size())
        return;
    const int band = m_currentBand;
    change(
        name, [&](ReportTemplate &t, QList<Ref> &) { edit(t.bands[band]); }, mergeKey > 0 ? 200 + mergeKey : 0);
}

// Each page setup change is its own undo step.
void DesignerScene::editPage(const ReportPageSetup &page)
{
    change(QStringLiteral("Параметры страницы"), [&](ReportTemplate &t, QList<Ref> &) { t.page = page; });
}

// Caption shown in a band's label; data bands name their data set when they have one.
QString DesignerScene::bandTitle(const ReportBand &band)
{
    switch (band.kind) {
    case ReportBand::Kind::Title:
        return QStringLiteral("Заголовок отчёта");
    case ReportBand::Kind::PageHeader:
        return QStringLiteral("Заголовок страницы");
    case ReportBand::Kind::PageFooter:
        return QStringLiteral("Подвал страницы");
    case ReportBand::Kind::Data:
        break;
    }
    return band.dataSet.isEmpty() ? QStringLiteral("Данные") : QStringLiteral("Данные: %1").arg(band.dataSet);
}
