#pragma once

#include "bandlayout.h"
#include "reporttemplate.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QUndoStack>
#include <functional>
#include <optional>

// The template being designed, what is selected in it and every change to it.
//
// The designer shows the sheet with the bands stacked from the top margin down,
// each band under a label strip of its own; the scene's geometry is in millimetres
// from the sheet's top-left corner, so the canvas only scales it. Every change goes
// through the undo stack as one named step; a mouse drag changes the template live
// and becomes one step when it ends.
//
// Objects stay on the page: moves and resizes by the mouse, the keys, the panel
// and pasting keep every object inside the printable width and height of the
// page (a pasted object inside its band's height too); a step that would take
// one further stops at the edge.
//
// The designer shows each band laid out as the print lays it out (BandLayout) for
// the objects' fixed text, their sample: what the expressions print is known only
// with the order's data, so they count as empty, page and line numbers as 1. A
// text that grows with its content is shown at the height its sample needs; one
// that does not grow and whose sample does not fit is marked as overflowing.
class DesignerScene : public QObject
{
    Q_OBJECT
public:
    // An object of a band, by the band's and the object's index.
    struct Ref
    {
        int band = -1;
        int object = -1;
        bool isValid() const { return band >= 0 && object >= 0; }
        auto operator<=>(const Ref &other) const = default;
    };

    enum class Handle {
        None,
        TopLeft,
        Top,
        TopRight,
        Right,
        BottomRight,
        Bottom,
        BottomLeft,
        Left
    };
    enum class Edge {
        Left,
        Right,
        Top,
        Bottom
    };
    enum class NewObject {
        Text,
        Picture,
        Line,
        Frame
    };

    static constexpr double kGridMm = 1;
    static constexpr double kLabelMm = 5;  // the height of a band's label strip
    static constexpr double kMinSizeMm = 1;

    explicit DesignerScene(QObject *parent = nullptr);

    // Starts over with a template: nothing selected, no undo history, unmodified.
    void reset(const ReportTemplate &report);
    const ReportTemplate &report() const { return m_report; }
    QUndoStack &undoStack() { return m_undo; }
    bool isModified() const { return !m_undo.isClean(); }

    // The new template of a missing file: the designer's defaults, a title band
    // and a data band over the order's lines.
    static ReportTemplate newTemplate();
    static double snap(double mm) { return qRound(mm / kGridMm) * kGridMm; }

    // Geometry on the sheet, in millimetres.
    QSizeF sheetSize() const;
    QRectF labelRect(int band) const;
    QRectF bandRect(int band) const;          // the band's body
    QRectF objectRect(const Ref &ref) const;  // a line's rectangle as it runs, not normalised
    const ReportObject &object(const Ref &ref) const;
    QList<Ref> allObjects() const;
    // Where an object may stand in its band: the page's printable width and height.
    QRectF room() const;

    // An object as the designer shows it, in band coordinates: its rectangle with
    // the height its sample grows it to. Whether it is marked: a text that does not
    // grow and whose sample does not fit, or an object that leaves the printable area.
    QRectF shownRect(const Ref &ref) const;
    bool overflows(const Ref &ref) const;
    static QString sampleText(const QString &text);

    // What lies under a point: the topmost object; the topmost object whose drawn
    // parts hold it (a text's lines, or its whole rectangle when it is framed,
    // filled or empty; a picture; near a line); the band whose label or body
    // holds it; the band whose bottom edge is within the tolerance; the handle of a
    // selected object within the tolerance (with that object).
    Ref objectAt(const QPointF &sheet) const;
    Ref drawnObjectAt(const QPointF &sheet) const;
    int bandAt(const QPointF &sheet) const;
    int bandEdgeAt(const QPointF &sheet, double tolerance) const;
    Handle handleAt(const QPointF &sheet, double tolerance, Ref *on) const;
    // The handles of a selected object and where they stand; a line has two.
    QList<QPair<Handle, QPointF>> handles(const Ref &ref) const;

    // Selection. The current band is the band of the selection, or the band last
    // clicked; new objects and pasted ones go there.
    const QList<Ref> &selection() const { return m_selection; }
    bool isSelected(const Ref &ref) const { return m_selection.contains(ref); }
    int currentBand() const { return m_currentBand; }
    void select(const QList<Ref> &refs);
    void toggle(const Ref &ref);
    void selectInRect(const QRectF &sheet, bool add);
    void selectBand(int band);
    void selectAll();

    // Mouse drags: the template changes live from the state at the drag's start,
    // snapped to the grid unless free; the end makes it one undo step.
    void beginDrag();
    void dragMove(const Ref &grabbed, const QPointF &delta, bool free);
    void dragResize(const Ref &ref, Handle handle, const QPointF &sheet, bool free);
    void dragBandHeight(int band, double sheetY, bool free);
    void endDrag(const QString &name);
    bool isDragging() const { return m_dragging; }

    // Arrow keys: moves by a millimetre to the next grid line (or by a tenth,
    // free), or resizes the same way; successive steps undo as one.
    void nudge(double dx, double dy, bool free);
    void grow(double dw, double dh, bool free);

    void align(Edge edge);
    void sameSize(bool width, bool height);

    // The selection as the clipboard carries it, and pasting such data; false when
    // the data holds no objects. At a point, the objects go to the band there with
    // their top-left corner at the point; without one, to the current band: over
    // their originals 2 mm aside, from another band where they stood. Either way
    // inside the band's height.
    QByteArray copySelection() const;
    bool paste(const QByteArray &data, const std::optional<QPointF> &at = std::nullopt);
    void deleteSelection();

    Ref addObject(NewObject kind, const QByteArray &png = {});
    void addBand(ReportBand::Kind kind);
    void removeBand(int band);

    // Changes every selected object, or the current band, as one named step;
    // steps with the same merge key that follow each other undo together.
    void editObjects(const QString &name, const std::function<void(ReportObject &)> &edit, int mergeKey = 0);
    void editBand(const QString &name, const std::function<void(ReportBand &)> &edit, int mergeKey = 0);
    void editPage(const ReportPageSetup &page);

    // A rectangle moved into a room, or with its edges cut to it.
    static QRectF movedInto(const QRectF &rect, const QRectF &room);
    static QRectF cutTo(const QRectF &rect, const QRectF &room);

    static QString bandTitle(const ReportBand &band);
    static constexpr const char *kMimeType = "application/x-c-tamrik-objects";

signals:
    void changed();
    void selectionChanged();

private:
    friend class TemplateChange;
    struct State
    {
        ReportTemplate report;
        QList<Ref> selection;
        int currentBand = -1;
    };
    State state() const { return {m_report, m_selection, m_currentBand}; }
    void restore(const State &state);
    // The template changed: what is shown of it is laid out again.
    void templateChanged();
    const QList<BandLayout> &shownBands() const;
    // How far a group of rectangles may move by d and stay in the room.
    static QPointF keptMove(const QRectF &group, const QPointF &d, const QRectF &room);
    // Runs an edit of the template and the selection as one undo step.
    void change(const QString &name, const std::function<void(ReportTemplate &, QList<Ref> &)> &edit, int mergeKey = 0);
    void setSelection(const QList<Ref> &refs);
    void followSelection();
    ReportObject &objectRef(ReportTemplate &report, const Ref &ref)
    {
        return report.bands[ref.band].objects[ref.object];
    }
    static QString freeName(const ReportTemplate &report, const QString &stem);

    ReportTemplate m_report;
    QList<Ref> m_selection;
    int m_currentBand = -1;
    QUndoStack m_undo;

    bool m_dragging = false;
    State m_dragStart;
    mutable QList<BandLayout> m_shown;
    mutable bool m_shownStale = true;
};
