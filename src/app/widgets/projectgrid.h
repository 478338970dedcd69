#pragma once

#include "pricing/projecttable.h"

#include <QPointer>
#include <QTableView>
#include <functional>

class ProjectGridDelegate;
class ProjectGridModel;
class QMenu;

// The specification project: an editable grid of 19 text columns. Row 0 is the
// title row, shown as the grid's column titles; rows 1 and following are the lines.
// All row numbers of this interface count the title row, so row 1 is the first line
// and rowCount() is the number of lines plus one. The grid always holds at least
// one line row.
//
// The cell under the cursor is always open for typing. Leaving a cell for another
// one emits cellExited; the focus leaving the grid for another control of its
// window emits exited (the cell is left at the same moment, and that is one event,
// not two).
class ProjectGrid : public QTableView, public ProjectTable
{
    Q_OBJECT
public:
    enum class CellKind {
        Plain,
        Button,  // text with an ellipsis button at the right edge
        Combo,   // a drop-down list of items; any typed text is accepted too
    };
    Q_ENUM(CellKind)

    static constexpr int kRowHeight = 20;

    explicit ProjectGrid(QWidget *parent = nullptr);
    ~ProjectGrid() override;

    int rowCount() const override;
    QString cell(int column, int row) const override;
    void setCell(int column, int row, const QString &text) override;

    // Sets the number of rows, the title row included (at least 2). New rows are empty.
    void setRowCount(int count);
    // The row of the cell that has the cursor; row 1 before any cell had it.
    int currentRow() const;
    int currentColumn() const;
    // Moves the cursor to a cell; this is not a cell exit.
    void setCurrentCell(int column, int row);

    // Removes a line row: the rows below it move up one place and the row count
    // drops by one. The one remaining line row is emptied instead.
    void DeleteRow(int row);
    // Adds an empty row at the end and gives its number.
    int appendRow();
    // Where the selection window puts a new line: row 1 while its column 0 is
    // empty (trimmed), otherwise a row appended at the end.
    int rowForNewLine();
    // The title row and one empty row.
    void clear();

    // Cell writes between beginUpdate() and endUpdate() are shown together when the
    // outermost endUpdate() is reached, instead of one by one.
    void beginUpdate();
    void endUpdate();

    // Holds the grid's updates for the lifetime of a scope.
    class UpdateScope
    {
    public:
        explicit UpdateScope(ProjectGrid &grid) : m_grid(grid) { m_grid.beginUpdate(); }
        ~UpdateScope() { m_grid.endUpdate(); }
        UpdateScope(const UpdateScope &) = delete;
        UpdateScope &operator=(const UpdateScope &) = delete;

    private:
        ProjectGrid &m_grid;
    };

    CellKind cellKind(int column) const;
    bool isReadOnly(int column) const;
    QStringList comboItems(int column) const;

    void setPopupMenu(QMenu *menu);
    // The editor open on the current cell, if any.
    QWidget *cellEditor() const { return m_editor; }

signals:
    // A left click on a cell (the cell then has the cursor).
    void cellClicked(int column, int row);
    // The cursor moved away from the cell at column, row.
    void cellExited(int column, int row);
    // The focus left the grid for another control of the same window.
    void exited();
    // The ellipsis button of a button cell was pressed.
    void buttonClicked(int column, int row);

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void focusInEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool hasFocusInside() const;
    void openCurrentEditor();
    void moveCursorBy(CursorAction action);
    void focusChanged(QWidget *old, QWidget *now);
    void editorCreated(QWidget *editor);
    void restructure(int currentRowAfter, const std::function<void()> &change);
    QModelIndex buttonCellAt(const QPoint &position) const;

    ProjectGridModel *m_model;
    ProjectGridDelegate *m_delegate;
    QMenu *m_popupMenu = nullptr;
    QPointer<QWidget> m_editor;
    QPersistentModelIndex m_pressedButton;
    bool m_movingCurrent = false;
    bool m_closingEditor = false;
    bool m_restructuring = false;
};
