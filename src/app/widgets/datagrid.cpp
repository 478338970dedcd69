/*
 * A table view over a List's records that shows chosen fields in a chosen order and width. A
 * TitleModel proxy supplies the grid's own titles and the current-row marker, and turns in-place
 * edits into a queued cellEdited signal instead of writing the list. The grid's current row and
 * the list's cursor follow each other in both directions, and the columns are laid out again after
 * every model reset. Typing feeds the search object, Find opens a FindDialog, and an optional
 * FrozenColumns view shares the model and selection to keep the leading columns in place while
 * scrolling sideways.
 */
#include "datagrid.h"

#include "db/list.h"
#include "finddialog.h"
#include "frozencolumns.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>

// Gives the grid its own column titles over the list's shared records, and
// turns an in-place edit into the grid's cellEdited signal.
class DataGrid::TitleModel : public QIdentityProxyModel
{
public:
    // The grid pointer is the only link back to the grid's columns and list; every override checks
    // it before use.
    explicit TitleModel(DataGrid *grid) : QIdentityProxyModel(grid), m_grid(grid) {}

    // The model is the grid's child and outlives the grid's own members: from the
    // grid's destructor on it answers as a plain proxy.
    void detach() { m_grid = nullptr; }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (!m_grid)
            return QIdentityProxyModel::headerData(section, orientation, role);
        // A logical field with no entry in m_columns keeps the source model's header.
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && m_grid->m_list) {
            const int visible = m_grid->visibleColumnOf(section);
            if (visible >= 0)
                return m_grid->m_columns.at(visible).title;
        }
        // The indicator column marks the current record.
        if (orientation == Qt::Vertical && role == Qt::DisplayRole)
            return section == m_grid->currentIndex().row() ? QStringLiteral("\u25B8") : QString();
        return QIdentityProxyModel::headerData(section, orientation, role);
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags result = QIdentityProxyModel::flags(index);
        // Cells become editable only while setEditable(true) is in force, and only for valid
        // indexes.
        if (m_grid && m_grid->m_editable && index.isValid())
            result |= Qt::ItemIsEditable;
        return result;
    }

    // The list is never written here: the window decides what an edit means and
    // reopens the list. The signal leaves after the editor has closed.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (!m_grid || !m_grid->m_editable || !m_grid->m_list || role != Qt::EditRole || !index.isValid())
            return false;
        const QString text = value.toString();
        // An unchanged text emits nothing.
        if (text == index.data(Qt::EditRole).toString())
            return false;
        const int row = index.row();
        const int visible = m_grid->visibleColumnOf(index.column());
        // A field missing from m_columns falls back to the list's own field name at that logical
        // column.
        const QString field =
            visible >= 0 ? m_grid->m_columns.at(visible).field : m_grid->m_list->fieldNames().value(index.column());
        DataGrid *grid = m_grid;
        // The emission is queued until control returns to the event loop, so receivers run after
        // the editor has closed. Returning false leaves the model unchanged, since only the
        // receiver may change the list.
        QMetaObject::invokeMethod(
            grid, [grid, row, field, text] { emit grid->cellEdited(row, field, text); }, Qt::QueuedConnection);
        return false;
    }

private:
    DataGrid *m_grid;
};

// The grid starts read-only and selects whole single rows; setEditable changes the edit triggers
// later.
DataGrid::DataGrid(QWidget *parent) : QTableView(parent), m_titles(new TitleModel(this))
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->setDefaultSectionSize(20);
    verticalHeader()->setFixedWidth(12);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    // Fitted widths go down to 10 pixels.
    horizontalHeader()->setMinimumSectionSize(5);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &DataGrid::titleClick);
    // Widths dragged by the user are stored into m_columns, so the next applyColumns keeps them.
    // m_applying skips this while layoutSections resizes the sections itself. A frozen column's
    // resize is copied to the frozen view.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        if (m_applying)
            return;
        const int visible = visibleColumnOf(logical);
        if (visible >= 0)
            m_columns[visible].width = size;
        if (m_frozen && m_frozen->isFrozen(logical)) {
            m_frozen->setColumnWidth(logical, size);
            m_frozen->followGrid();
        }
    });
}

// The frozen part is a view over the title model: both go while the grid's
// columns and list are still there to answer them.
DataGrid::~DataGrid()
{
    delete m_frozen;
    m_frozen = nullptr;
    m_titles->detach();
}

TextWidths &DataGrid::textWidths()
{
    return m_fitting.textWidths();
}

// Switching lists disconnects every signal of the old list to this grid. The proxy model and the
// selection hook are installed only the first time, since the selection model stays the same after
// that. The list's cursor, reopen and destruction are then followed, and the columns are applied
// before the cursor is synced.
void DataGrid::setList(List *list)
{
    if (m_list)
        disconnect(m_list, nullptr, this, nullptr);
    m_list = list;
    m_titles->setSourceModel(list->model());
    if (model() != m_titles) {
        setModel(m_titles);
        if (m_frozen) {
            m_frozen->setModel(m_titles);
            m_frozen->setSelectionModel(selectionModel());
        }
        followModelResets();
        connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
            // The list cursor moves only when it differs, which keeps this hook and followCursor
            // from calling each other forever.
            if (m_list && current.isValid() && m_list->row() != current.row())
                m_list->setRow(current.row());
            verticalHeader()->viewport()->update();
        });
    }
    connect(list->cursor(), &QItemSelectionModel::currentRowChanged, this, &DataGrid::followCursor);
    connect(list, &List::reopened, this, &DataGrid::followCursor);
    // A window's own list may end before the grid that shows it.
    connect(list, &QObject::destroyed, this, [this] { m_list = nullptr; });
    applyColumns();
    followCursor();
}

// The columns are laid out again after every reset of the records, once both
// views have reset their own headers.
void DataGrid::followModelResets()
{
    // Disconnecting first keeps a second call, such as one from setFrozenColumns, from connecting
    // applyColumns twice.
    disconnect(m_titles, &QAbstractItemModel::modelReset, this, &DataGrid::applyColumns);
    connect(m_titles, &QAbstractItemModel::modelReset, this, &DataGrid::applyColumns);
}

void DataGrid::setColumns(const QList<Column> &columns)
{
    m_columns = columns;
    // An empty column list switches to auto mode, where applyColumns builds one column for each
    // list field, titled by its field name.
    m_autoColumns = columns.isEmpty();
    applyColumns();
}

QString DataGrid::fieldAt(int visibleColumn) const
{
    return visibleColumn >= 0 && visibleColumn < m_columns.size() ? m_columns.at(visibleColumn).field : QString();
}

QString DataGrid::currentField() const
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return firstDataField();
    return fieldAt(visibleColumnOf(current.column()));
}

int DataGrid::widthAt(int visibleColumn) const
{
    return visibleColumn >= 0 && visibleColumn < m_columns.size() ? m_columns.at(visibleColumn).width : 0;
}

void DataGrid::setWidthAt(int visibleColumn, int width)
{
    if (visibleColumn < 0 || visibleColumn >= m_columns.size())
        return;
    m_columns[visibleColumn].width = width;
    const int logical = m_list ? m_list->fieldIndex(m_columns.at(visibleColumn).field) : -1;
    if (logical >= 0)
        setColumnWidth(logical, width);
}

// Matches are case-insensitive, and the first matching entry in m_columns wins. A logical column
// with no field name, or no list, gives -1.
int DataGrid::visibleColumnOf(int logical) const
{
    if (!m_list)
        return -1;
    const QString field = m_list->fieldNames().value(logical);
    if (field.isEmpty())
        return -1;
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString DataGrid::firstDataField() const
{
    if (!m_list)
        return {};
    for (const Column &column : m_columns) {
        if (m_list->fieldIndex(column.field) >= 0)
            return column.field;
    }
    return {};
}

void DataGrid::applyColumns()
{
    if (!m_list)
        return;
    if (m_autoColumns) {
        const QStringList fields = m_list->fieldNames();
        QStringList shown;
        for (const Column &column : std::as_const(m_columns))
            shown.append(column.field);
        // Auto columns are rebuilt only when the field names change, so widths the user dragged
        // survive a reopen with the same fields.
        if (shown != fields) {
            m_columns.clear();
            for (const QString &field : fields)
                m_columns.append({field, field});
        }
    }
    // The flag keeps the sectionResized handler from writing these widths back into m_columns
    // while the layout runs.
    m_applying = true;
    layoutSections(this, int(m_columns.size()));
    m_applying = false;
    if (m_frozen)
        m_frozen->layOut();
    updateFrozen();
}

// Shows the first count columns in their order and width; hides every other field.
void DataGrid::layoutSections(QTableView *view, int count) const
{
    QHeaderView *header = view->horizontalHeader();
    const int fields = int(m_list->fieldNames().size());
    for (int logical = 0; logical < fields; ++logical)
        header->setSectionHidden(logical, true);
    int visual = 0;
    int shown = 0;
    for (const Column &column : std::as_const(m_columns)) {
        const int logical = m_list->fieldIndex(column.field);
        if (logical < 0)
            continue;
        if (shown++ >= count)
            break;
        header->setSectionHidden(logical, false);
        header->moveSection(header->visualIndex(logical), visual++);
        header->resizeSection(logical, column.width);
    }
}

void DataGrid::followCursor()
{
    if (!m_list || !selectionModel())
        return;
    const int row = m_list->row();
    // A list with no current record clears the grid's current index.
    if (row < 0) {
        selectionModel()->clearCurrentIndex();
        return;
    }
    if (currentIndex().row() == row)
        return;
    // The grid stays in its current column. Without one, it uses the first column whose field the
    // list carries, or column 0.
    int column = currentIndex().isValid() ? currentIndex().column() : -1;
    if (column < 0) {
        const QString first = firstDataField();
        column = first.isEmpty() ? 0 : m_list->fieldIndex(first);
    }
    const QModelIndex index = m_titles->index(row, std::max(0, column));
    // The whole row is selected, and scrolling goes through this class's scrollTo, which accounts
    // for frozen columns.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

void DataGrid::setBehaviour(const Behaviour &behaviour)
{
    m_search.setBehaviour(behaviour);
}

void DataGrid::titleClick(int logical)
{
    const int visible = visibleColumnOf(logical);
    if (visible < 0)
        return;
    // Sorting on a title click happens only when the behaviour asks for it; titleClicked is
    // emitted either way.
    if (behaviour().sortRemembers)
        sortByColumn(visible);
    emit titleClicked(visible);
}

// The list is re-read ordered by the column's field, ascending; its filter and
// bound values stay. A field that the list does not carry would leave the list
// closed on a failing statement, so such a title does not sort.
void DataGrid::sortByColumn(int visibleColumn)
{
    const QString field = fieldAt(visibleColumn);
    if (!m_list || field.isEmpty() || m_list->fieldIndex(field) < 0)
        return;
    m_search.rememberSort(field);
    m_list->sortBy(field);
}

void DataGrid::searchCharacter(QChar c)
{
    m_search.type(*this, c);
}

void DataGrid::keyPressEvent(QKeyEvent *event)
{
    // keyDown goes out for every key, including the ones handled below.
    emit keyDown(event->key(), event->modifiers());
    if (event->matches(QKeySequence::Find)) {
        showFindDialog();
        return;
    }
    const QString text = event->text();
    const bool shortcut = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const int key = event->key();
    const bool moves = key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Delete;
    // Keys with modifiers, keys that produce no text, and Tab, Backtab and Delete get the table
    // view's usual handling.
    if (text.isEmpty() || shortcut || moves) {
        QTableView::keyPressEvent(event);
        return;
    }
    // Each printable character feeds the incremental search and goes out as keyPressed, and the
    // event does not reach the table view.
    for (const QChar c : text) {
        searchCharacter(c);
        emit keyPressed(c);
    }
    event->accept();
}

void DataGrid::setFrozenColumns(int count)
{
    // The frozen view is created once. If a list is already set, the reset hook is renewed so that
    // the new view is laid out too.
    if (count > 0 && !m_frozen) {
        m_frozen = new FrozenColumns(this);
        if (m_list)
            followModelResets();
        connect(m_frozen->horizontalHeader(), &QHeaderView::sectionClicked, this, &DataGrid::titleClick);
    }
    if (m_frozen)
        m_frozen->setCount(count);
}

int DataGrid::frozenColumns() const
{
    return m_frozen ? m_frozen->count() : 0;
}

bool DataGrid::hasFrozenColumns() const
{
    return m_frozen && m_frozen->count() > 0;
}

void DataGrid::updateFrozen()
{
    if (m_frozen)
        m_frozen->followGrid();
}

void DataGrid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    updateFrozen();
}

void DataGrid::updateGeometries()
{
    QTableView::updateGeometries();
    updateFrozen();
}

// A frozen cell never needs a sideways scroll; any other cell is brought out
// from under the frozen columns.
void DataGrid::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    if (!hasFrozenColumns() || !index.isValid()) {
        QTableView::scrollTo(index, hint);
        return;
    }
    const int sideways = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    if (m_frozen->isFrozen(index.column()))
        horizontalScrollBar()->setValue(sideways);
    else
        m_frozen->bringOut(index.column());
}

QModelIndex DataGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = QTableView::moveCursor(cursorAction, modifiers);
    // Moving left onto a column that is not frozen scrolls it out from under the frozen ones.
    if (hasFrozenColumns() && cursorAction == MoveLeft && current.isValid() && !m_frozen->isFrozen(current.column()))
        m_frozen->bringOut(current.column());
    return current;
}

void DataGrid::setEditable(bool editable)
{
    m_editable = editable;
    // An editable grid opens editors on a double click or the edit key, and the frozen view gets
    // the same triggers.
    const EditTriggers triggers =
        editable ? EditTriggers(DoubleClicked | EditKeyPressed) : EditTriggers(NoEditTriggers);
    setEditTriggers(triggers);
    if (m_frozen)
        m_frozen->setEditTriggers(triggers);
}

void DataGrid::setPopupMenu(QMenu *menu)
{
    m_menu = menu;
}

void DataGrid::contextMenuEvent(QContextMenuEvent *event)
{
    // Without a menu of its own, the grid falls back to the table view's default context-menu
    // handling.
    if (!m_menu) {
        QTableView::contextMenuEvent(event);
        return;
    }
    m_menu->popup(event->globalPos());
    event->accept();
}

// The search starts at the record after the cursor and wraps round once through all records,
// ending on the cursor's record. Example: with 5 records and the cursor at 3, rows 4, 0, 1, 2 and
// 3 are tried. The first match moves the list's cursor, and the grid follows it. An empty text, a
// closed list or no list finds nothing.
bool DataGrid::findNext(const QString &text, bool allColumns, bool caseSensitive)
{
    if (!m_list || !m_list->isOpen() || text.isEmpty())
        return false;
    QList<int> searched;
    if (allColumns) {
        for (const Column &column : std::as_const(m_columns)) {
            const int index = m_list->fieldIndex(column.field);
            if (index >= 0)
                searched.append(index);
        }
    } else {
        const int index = m_list->fieldIndex(currentField());
        if (index >= 0)
            searched.append(index);
    }
    const int count = m_list->recordCount();
    const int start = m_list->row();
    const Qt::CaseSensitivity sensitivity = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const ListModel *records = m_list->model();
    for (int step = 1; step <= count; ++step) {
        const int row = (start + step) % count;
        for (const int column : std::as_const(searched)) {
            if (records->value(row, column).toString().contains(text, sensitivity)) {
                m_list->setRow(row);
                return true;
            }
        }
    }
    return false;
}

void DataGrid::showFindDialog()
{
    // The dialog is created on first use with the grid as its parent, then reused.
    if (!m_findDialog)
        m_findDialog = new FindDialog(this);
    m_findDialog->showForSearch();
}

QDialog *DataGrid::findDialog() const
{
    return m_findDialog;
}
