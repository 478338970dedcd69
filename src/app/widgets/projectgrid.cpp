/*
 * Wraps a ProjectGridModel in a QTableView and converts between the interface's row numbers, which
 * count the title row, and model rows, which start at the first line: interface row r is model row
 * r - 1, row 0 being the model's titles. An editor is kept open on the current cell by calling
 * openCurrentEditor after cursor moves, focus-ins and clicks; the delegate's editorOpened signal
 * tells the grid which widget that editor is. m_restructuring hides internal cursor moves from
 * cellExited and from reopening, while m_movingCurrent and m_closingEditor keep focusInEvent from
 * opening an editor during Qt's own cursor and close handling. The focus leaving the grid is read
 * from the application-wide focusChanged signal.
 */
#include "projectgrid.h"

#include "ellipsisedit.h"
#include "formparts.h"
#include "pricing/projectcolumns.h"
#include "projectgridcolumn.h"
#include "projectgriddelegate.h"
#include "projectgridmodel.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QScopedValueRollback>

ProjectGrid::ProjectGrid(QWidget *parent)
    : QTableView(parent), m_model(new ProjectGridModel(this)), m_delegate(new ProjectGridDelegate(this))
{
    setModel(m_model);
    setItemDelegate(m_delegate);
    setFont(tahoma(15));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Any key, the edit key, a double click or a click on the selected cell also start editing,
    // besides the explicit opening elsewhere.
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked);
    setWordWrap(false);

    QHeaderView *rows = verticalHeader();
    rows->hide();
    rows->setMinimumSectionSize(kRowHeight);
    // Together with Fixed mode this holds every row at kRowHeight pixels.
    rows->setDefaultSectionSize(kRowHeight);
    rows->setSectionResizeMode(QHeaderView::Fixed);

    QHeaderView *titles = horizontalHeader();
    titles->setSectionResizeMode(QHeaderView::Interactive);
    titles->setHighlightSections(false);
    // A column cannot be dragged narrower than the ellipsis button plus 4 pixels, so a button cell
    // keeps room for its button.
    titles->setMinimumSectionSize(EllipsisEdit::kButtonWidth + 4);
    for (int column = 0; column < kColumns; ++column)
        setColumnWidth(column, ProjectGridColumn::at(column).width);

    connect(m_delegate, &ProjectGridDelegate::editorOpened, this, &ProjectGrid::editorCreated);
    connect(m_delegate, &ProjectGridDelegate::tabPressed, this,
            [this](bool forward) { moveCursorBy(forward ? MoveNext : MovePrevious); });
    connect(m_delegate, &ProjectGridDelegate::ellipsisClicked, this,
            [this](int column) { emit buttonClicked(column, currentRow()); });

    // The cursor starts on the first line's first cell so currentIndex is valid from the start.
    selectionModel()->setCurrentIndex(m_model->index(0, 0), QItemSelectionModel::ClearAndSelect);
    connect(qApp, &QApplication::focusChanged, this, &ProjectGrid::focusChanged);
}

ProjectGrid::~ProjectGrid()
{
    // Disconnected before the base class destructors run, so focusChanged is not called on a
    // half-destroyed grid.
    disconnect(qApp, &QApplication::focusChanged, this, &ProjectGrid::focusChanged);
}

int ProjectGrid::rowCount() const
{
    // Lines plus the title row: 3 lines give 4.
    return m_model->lines() + 1;
}

QString ProjectGrid::cell(int column, int row) const
{
    if (!ProjectGridColumn::isValid(column) || row < 0 || row >= rowCount())
        return {};
    return row == 0 ? m_model->title(column) : m_model->text(row - 1, column);
}

void ProjectGrid::setCell(int column, int row, const QString &text)
{
    if (!ProjectGridColumn::isValid(column) || row < 0 || row >= rowCount())
        return;
    if (row == 0)
        m_model->setTitle(column, text);
    else
        m_model->setText(row - 1, column, text);
}

void ProjectGrid::setRowCount(int count)
{
    // At least one line stays: a count of 0, 1 or 2 gives one line, a count of 5 gives 4.
    const int lines = std::max(count, 2) - 1;
    // Growing or keeping the size leaves the current cell where it is, so no restructure is
    // needed.
    if (lines >= m_model->lines()) {
        m_model->setLines(lines);
        return;
    }
    // Shrinking may drop the current row. With the cursor on row 7 and a count of 4, 3 lines
    // remain and the cursor goes to row 3.
    restructure(std::min(currentRow(), lines), [this, lines] { m_model->setLines(lines); });
}

int ProjectGrid::currentRow() const
{
    const QModelIndex current = currentIndex();
    // Model row plus one for the title row; with no current index the answer is row 1.
    return current.isValid() ? current.row() + 1 : 1;
}

int ProjectGrid::currentColumn() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.column() : 0;
}

void ProjectGrid::setCurrentCell(int column, int row)
{
    // Row 0 is rejected: the title row never holds the cursor.
    if (!ProjectGridColumn::isValid(column) || row < 1 || row >= rowCount())
        return;
    {
        // With m_restructuring set, currentChanged emits no cellExited and opens no editor; the
        // open editor's text is stored before the cursor leaves it.
        const QScopedValueRollback quiet(m_restructuring, true);
        if (m_editor) {
            commitData(m_editor);
            closeEditor(m_editor, QAbstractItemDelegate::NoHint);
        }
        setCurrentIndex(m_model->index(row - 1, column));
    }
    // The editor is reopened only if the focus is in the grid.
    if (hasFocusInside())
        openCurrentEditor();
}

void ProjectGrid::DeleteRow(int row)
{
    if (row < 1 || row >= rowCount())
        return;
    // With one line left, deleting empties it instead, keeping at least one line row.
    if (m_model->lines() == 1) {
        m_model->clearLine(0);
        return;
    }
    // The cursor lands on the deleted row, which now holds the row below, or on the new last row:
    // with 4 rows, deleting row 3 puts it on row 2.
    restructure(std::min(row, rowCount() - 2), [this, row] { m_model->removeLine(row - 1); });
}

int ProjectGrid::appendRow()
{
    m_model->setLines(m_model->lines() + 1);
    // Adding to 3 lines makes rowCount 5, so the new row is 4.
    return rowCount() - 1;
}

int ProjectGrid::rowForNewLine()
{
    // Row 1 is reused only while its ProductName cell is blank after trimming.
    return cell(ProjectColumn::ProductName, 1).trimmed().isEmpty() ? 1 : appendRow();
}

void ProjectGrid::clear()
{
    // setRowCount(2) cuts the grid to one line and clearLine empties it; the titles stay.
    setRowCount(2);
    m_model->clearLine(0);
}

void ProjectGrid::beginUpdate()
{
    m_model->beginUpdate();
}

void ProjectGrid::endUpdate()
{
    m_model->endUpdate();
}

ProjectGrid::CellKind ProjectGrid::cellKind(int column) const
{
    // An invalid column reads as Plain, not read-only and without items.
    return ProjectGridColumn::isValid(column) ? ProjectGridColumn::at(column).kind : CellKind::Plain;
}

bool ProjectGrid::isReadOnly(int column) const
{
    return ProjectGridColumn::isValid(column) && ProjectGridColumn::at(column).readOnly;
}

QStringList ProjectGrid::comboItems(int column) const
{
    return ProjectGridColumn::isValid(column) ? ProjectGridColumn::at(column).items : QStringList();
}

void ProjectGrid::setPopupMenu(QMenu *menu)
{
    m_popupMenu = menu;
}

bool ProjectGrid::hasFocusInside() const
{
    const QWidget *focus = QApplication::focusWidget();
    // True when the grid itself or any child, such as the open editor, has the focus.
    return focus && (focus == this || isAncestorOf(focus));
}

void ProjectGrid::openCurrentEditor()
{
    // No second editor, none during a restructure and none while the grid is hidden.
    if (m_editor || m_restructuring || !isVisible())
        return;
    const QModelIndex current = currentIndex();
    // Cells without the editable flag stay closed.
    if (current.isValid() && (current.flags() & Qt::ItemIsEditable))
        edit(current);
}

void ProjectGrid::editorCreated(QWidget *editor)
{
    // m_editor is a QPointer, so it reads null once the editor is deleted.
    m_editor = editor;
}

// A change of rows that moves or removes the cell with the cursor: the open
// editor is stored and closed first, and the cursor is put on currentRowAfter in
// the same column. None of this is a cell exit.
void ProjectGrid::restructure(int currentRowAfter, const std::function<void()> &change)
{
    // The focus is read before the editor is closed, because closing it moves the focus.
    const bool focused = hasFocusInside();
    const int column = currentColumn();
    {
        const QScopedValueRollback quiet(m_restructuring, true);
        // Taking the focus from the editor may already store and close it.
        if (m_editor && focused)
            setFocus();
        // Whatever is still open after the focus change is stored and closed; m_editor may already
        // be null here.
        if (QWidget *editor = m_editor) {
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
        change();
        // Clamped to the line rows that exist after the change, so never the title row.
        const int row = std::clamp(currentRowAfter, 1, rowCount() - 1);
        // Set inside the quiet scope, so currentChanged reports no cell exit.
        selectionModel()->setCurrentIndex(m_model->index(row - 1, column), QItemSelectionModel::ClearAndSelect);
    }
    // Reopened only if the grid had the focus before the change.
    if (focused)
        openCurrentEditor();
}

void ProjectGrid::moveCursorBy(CursorAction action)
{
    // An invalid index, meaning no neighbour in that direction, leaves the cursor in place.
    const QModelIndex next = moveCursor(action, Qt::NoModifier);
    if (next.isValid())
        setCurrentIndex(next);
}

void ProjectGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    {
        // While the base handler runs, focusInEvent opens no editor; this method opens it below
        // instead.
        const QScopedValueRollback moving(m_movingCurrent, true);
        QTableView::currentChanged(current, previous);
    }
    if (m_restructuring)
        return;
    // The old cell is reported in interface numbering, so model row 0 is row 1.
    if (previous.isValid() && previous != current)
        emit cellExited(previous.column(), previous.row() + 1);
    if (hasFocusInside())
        openCurrentEditor();
}

void ProjectGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // The editor is forgotten before Qt deletes it, letting openCurrentEditor open a new one.
    if (editor == m_editor)
        m_editor = nullptr;
    // Closing gives the focus back to the view; m_closingEditor stops focusInEvent from reopening
    // the editor at once.
    const QScopedValueRollback closing(m_closingEditor, true);
    QTableView::closeEditor(editor, hint);
}

void ProjectGrid::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    // Mouse focus is left to mousePressEvent, which opens the editor after the click has moved the
    // cursor.
    if (!m_closingEditor && !m_movingCurrent && event->reason() != Qt::MouseFocusReason)
        openCurrentEditor();
}

void ProjectGrid::focusChanged(QWidget *old, QWidget *now)
{
    const bool wasInside = old && (old == this || isAncestorOf(old));
    const bool isInside = now && (now == this || isAncestorOf(now));
    // Only a move to another widget of the same window counts; a pop-up menu is its own window,
    // and a null now means no widget has the focus.
    if (wasInside && !isInside && now && now->window() == window())
        emit exited();
}

QModelIndex ProjectGrid::buttonCellAt(const QPoint &position) const
{
    const QModelIndex index = indexAt(position);
    // Only a button cell counts, and only within the button's rectangle as
    // EllipsisEdit::buttonRect places it.
    if (!index.isValid() || ProjectGridColumn::at(index.column()).kind != CellKind::Button)
        return {};
    return EllipsisEdit::buttonRect(visualRect(index)).contains(position) ? index : QModelIndex();
}

void ProjectGrid::mousePressEvent(QMouseEvent *event)
{
    // The right button opens the pop-up menu and leaves the cursor where it is.
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    const QPoint position = event->position().toPoint();
    // Remembered before the base handler moves the cursor and an editor opens over the cell.
    m_pressedButton = buttonCellAt(position);
    QTableView::mousePressEvent(event);
    const QModelIndex clicked = indexAt(position);
    if (!clicked.isValid())
        return;
    // Opened here because focusInEvent skips mouse focus.
    openCurrentEditor();
    emit cellClicked(clicked.column(), clicked.row() + 1);
}

void ProjectGrid::mouseReleaseEvent(QMouseEvent *event)
{
    QTableView::mouseReleaseEvent(event);
    // Cleared before anything is emitted, so each press yields at most one buttonClicked.
    const QPersistentModelIndex pressed = m_pressedButton;
    m_pressedButton = QPersistentModelIndex();
    // As with a push button, the release must land on the same button cell as the press.
    if (event->button() == Qt::LeftButton && pressed.isValid() && buttonCellAt(event->position().toPoint()) == pressed)
        emit buttonClicked(pressed.column(), pressed.row() + 1);
}

void ProjectGrid::contextMenuEvent(QContextMenuEvent *event)
{
    // With no menu set, a context menu request does nothing.
    if (m_popupMenu)
        m_popupMenu->exec(event->globalPos());
}

// A left click into the open editor is a click on its cell.
bool ProjectGrid::eventFilter(QObject *watched, QEvent *event)
{
    // The delegate installs this view as event filter on each editor and its line edit, so a press
    // on any of them reports the current cell; the event is still passed on, and the editor
    // receives the click.
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton
        && m_editor && (watched == m_editor || m_editor->isAncestorOf(qobject_cast<QWidget *>(watched)))) {
        emit cellClicked(currentColumn(), currentRow());
    }
    return QTableView::eventFilter(watched, event);
}
