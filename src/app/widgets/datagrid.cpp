#include "datagrid.h"

#include "db/list.h"
#include "textwidths.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr char16_t kEsc = 27;

bool isIdField(const QString &field)
{
    return field.compare(QStringLiteral("id"), Qt::CaseInsensitive) == 0;
}

}  // namespace

// Gives the grid its own column titles over the list's shared records, and
// turns an in-place edit into the grid's cellEdited signal.
class DataGrid::TitleModel : public QIdentityProxyModel
{
public:
    explicit TitleModel(DataGrid *grid) : QIdentityProxyModel(grid), m_grid(grid) {}

    // The model is the grid's child and outlives the grid's own members: from the
    // grid's destructor on it answers as a plain proxy.
    void detach() { m_grid = nullptr; }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (!m_grid)
            return QIdentityProxyModel::headerData(section, orientation, role);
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
        if (text == index.data(Qt::EditRole).toString())
            return false;
        const int row = index.row();
        const int visible = m_grid->visibleColumnOf(index.column());
        const QString field =
            visible >= 0 ? m_grid->m_columns.at(visible).field : m_grid->m_list->fieldNames().value(index.column());
        DataGrid *grid = m_grid;
        QMetaObject::invokeMethod(
            grid, [grid, row, field, text] { emit grid->cellEdited(row, field, text); }, Qt::QueuedConnection);
        return false;
    }

private:
    DataGrid *m_grid;
};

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
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        if (m_applying)
            return;
        const int visible = visibleColumnOf(logical);
        if (visible >= 0)
            m_columns[visible].width = size;
        if (m_frozen && isFrozen(logical)) {
            m_frozen->setColumnWidth(logical, size);
            updateFrozen();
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
    if (!m_textWidths || m_textWidths->font() != font())
        m_textWidths = std::make_unique<TextWidths>(font());
    return *m_textWidths;
}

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
    disconnect(m_titles, &QAbstractItemModel::modelReset, this, &DataGrid::applyColumns);
    connect(m_titles, &QAbstractItemModel::modelReset, this, &DataGrid::applyColumns);
}

void DataGrid::setColumns(const QList<Column> &columns)
{
    m_columns = columns;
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
        if (shown != fields) {
            m_columns.clear();
            for (const QString &field : fields)
                m_columns.append({field, field});
        }
    }
    m_applying = true;
    layoutSections(this, int(m_columns.size()));
    if (m_frozen)
        layoutSections(m_frozen, m_frozenCount);
    m_applying = false;
    updateFrozen();
}

// Shows the first count columns in their order and width; hides every other field.
void DataGrid::layoutSections(QTableView *view, int count)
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
    if (row < 0) {
        selectionModel()->clearCurrentIndex();
        return;
    }
    if (currentIndex().row() == row)
        return;
    int column = currentIndex().isValid() ? currentIndex().column() : -1;
    if (column < 0) {
        const QString first = firstDataField();
        column = first.isEmpty() ? 0 : m_list->fieldIndex(first);
    }
    const QModelIndex index = m_titles->index(row, std::max(0, column));
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

void DataGrid::setBehaviour(const Behaviour &behaviour)
{
    m_behaviour = behaviour;
}

void DataGrid::titleClick(int logical)
{
    const int visible = visibleColumnOf(logical);
    if (visible < 0)
        return;
    if (m_behaviour.sortRemembers)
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
    if (m_behaviour.sortRemembers)
        m_behaviour.sortRemembers->column = field;
    m_list->sortBy(field);
}

void DataGrid::searchCharacter(QChar c)
{
    SearchFamily *family = m_behaviour.search;
    if (!family || !m_list)
        return;
    QString field = m_behaviour.searchColumn == SearchColumn::Remembered ? family->column : currentField();
    for (const QString &ignored : std::as_const(m_behaviour.ignoredSearchFields)) {
        if (!field.isEmpty() && ignored.compare(field, Qt::CaseInsensitive) == 0)
            return;
    }
    if (m_behaviour.searchColumn == SearchColumn::CurrentRemembered && !field.isEmpty())
        family->column = field;

    family->text.append(c);
    if (c == QChar(kEsc)) {
        family->text.clear();
        if (m_behaviour.afterEsc == AfterEsc::Stop)
            return;
    }
    if (!m_list->isOpen())
        return;
    // The remembered column may be empty, or a field of another family's list.
    if (field.isEmpty() || m_list->fieldIndex(field) < 0)
        field = firstDataField();
    if (!field.isEmpty())
        locateText(field, family->text);
}

// The first record, in the list's order, whose value begins with the text
// (case-sensitive); for the key the record whose id is the text read as a number.
void DataGrid::locateText(const QString &field, const QString &text)
{
    if (!isIdField(field) || text.isEmpty()) {
        m_list->locate(field, text, List::Match::Prefix);
        return;
    }
    bool number = false;
    const qlonglong id = text.toLongLong(&number);
    if (!number)
        return;
    const int column = m_list->fieldIndex(field);
    const ListModel *records = m_list->model();
    m_list->locateIf([&](int row) {
        const QVariant &value = records->value(row, column);
        return !value.isNull() && value.toLongLong() == id;
    });
}

void DataGrid::keyPressEvent(QKeyEvent *event)
{
    emit keyDown(event->key(), event->modifiers());
    if (event->matches(QKeySequence::Find)) {
        showFindDialog();
        return;
    }
    const QString text = event->text();
    const bool shortcut = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const int key = event->key();
    const bool moves = key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Delete;
    if (text.isEmpty() || shortcut || moves) {
        QTableView::keyPressEvent(event);
        return;
    }
    for (const QChar c : text) {
        searchCharacter(c);
        emit keyPressed(c);
    }
    event->accept();
}

void DataGrid::setFrozenColumns(int count)
{
    m_frozenCount = std::max(0, count);
    if (m_frozenCount > 0 && !m_frozen) {
        m_frozen = new QTableView(this);
        m_frozen->setObjectName(QStringLiteral("frozenColumns"));
        m_frozen->setFocusPolicy(Qt::NoFocus);
        m_frozen->setFrameStyle(QFrame::NoFrame);
        m_frozen->verticalHeader()->hide();
        m_frozen->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
        m_frozen->horizontalHeader()->setDefaultAlignment(horizontalHeader()->defaultAlignment());
        m_frozen->horizontalHeader()->setHighlightSections(false);
        m_frozen->horizontalHeader()->setSectionsClickable(true);
        m_frozen->horizontalHeader()->setMinimumSectionSize(horizontalHeader()->minimumSectionSize());
        m_frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_frozen->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        m_frozen->setSelectionBehavior(selectionBehavior());
        m_frozen->setSelectionMode(selectionMode());
        m_frozen->setEditTriggers(editTriggers());
        m_frozen->setShowGrid(showGrid());
        m_frozen->viewport()->installEventFilter(this);
        if (m_list) {
            m_frozen->setModel(m_titles);
            m_frozen->setSelectionModel(selectionModel());
            followModelResets();
        }
        viewport()->stackUnder(m_frozen);
        connect(m_frozen->horizontalHeader(), &QHeaderView::sectionClicked, this, &DataGrid::titleClick);
        connect(m_frozen->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
            if (!m_applying && columnWidth(logical) != size)
                setColumnWidth(logical, size);
        });
        connect(m_frozen->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
                &QAbstractSlider::setValue);
        connect(verticalScrollBar(), &QAbstractSlider::valueChanged, m_frozen->verticalScrollBar(),
                &QAbstractSlider::setValue);
        for (auto signal : {&QAbstractItemView::clicked, &QAbstractItemView::doubleClicked, &QAbstractItemView::pressed,
                            &QAbstractItemView::activated}) {
            connect(m_frozen, signal, this, signal);
        }
    }
    if (m_frozen && m_list) {
        m_applying = true;
        layoutSections(m_frozen, m_frozenCount);
        m_applying = false;
    }
    updateFrozen();
}

bool DataGrid::isFrozen(int logical) const
{
    if (!m_frozen || m_frozenCount == 0 || !m_list)
        return false;
    const int visible = visibleColumnOf(logical);
    if (visible < 0)
        return false;
    int shown = 0;
    for (int i = 0; i <= visible; ++i) {
        if (m_list->fieldIndex(m_columns.at(i).field) >= 0)
            ++shown;
    }
    return shown <= m_frozenCount;
}

int DataGrid::frozenWidth() const
{
    if (!m_frozen || !m_list)
        return 0;
    int width = 0;
    const int fields = int(m_list->fieldNames().size());
    for (int logical = 0; logical < fields; ++logical) {
        if (!m_frozen->horizontalHeader()->isSectionHidden(logical))
            width += columnWidth(logical);
    }
    return width;
}

void DataGrid::updateFrozen()
{
    if (!m_frozen)
        return;
    if (m_frozenCount == 0 || !m_list) {
        m_frozen->hide();
        return;
    }
    m_frozen->show();
    m_frozen->setFont(font());
    m_frozen->horizontalHeader()->setFont(horizontalHeader()->font());
    m_frozen->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    m_frozen->setEditTriggers(editTriggers());
    m_frozen->setShowGrid(showGrid());
    m_frozen->setGeometry(verticalHeader()->width() + frameWidth(), frameWidth(),
                          std::min(frozenWidth(), viewport()->width()),
                          viewport()->height() + horizontalHeader()->height());
    m_frozen->verticalScrollBar()->setValue(verticalScrollBar()->value());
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
    if (!m_frozen || m_frozenCount == 0 || !index.isValid()) {
        QTableView::scrollTo(index, hint);
        return;
    }
    const int sideways = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    if (isFrozen(index.column())) {
        horizontalScrollBar()->setValue(sideways);
        return;
    }
    const int hidden = frozenWidth() - columnViewportPosition(index.column());
    if (hidden > 0)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - hidden);
}

QModelIndex DataGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = QTableView::moveCursor(cursorAction, modifiers);
    if (m_frozen && m_frozenCount > 0 && cursorAction == MoveLeft && current.isValid() && !isFrozen(current.column())) {
        const int hidden = frozenWidth() - columnViewportPosition(current.column());
        if (hidden > 0)
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() - hidden);
    }
    return current;
}

void DataGrid::setEditable(bool editable)
{
    m_editable = editable;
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

void DataGrid::popup(const QPoint &globalPos)
{
    if (m_menu)
        m_menu->popup(globalPos);
}

void DataGrid::contextMenuEvent(QContextMenuEvent *event)
{
    if (!m_menu) {
        QTableView::contextMenuEvent(event);
        return;
    }
    popup(event->globalPos());
    event->accept();
}

bool DataGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (m_frozen && watched == m_frozen->viewport() && event->type() == QEvent::ContextMenu && m_menu) {
        popup(static_cast<QContextMenuEvent *>(event)->globalPos());
        event->accept();
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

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
    if (!m_findDialog) {
        m_findDialog = new QDialog(this, Qt::Tool);
        m_findDialog->setObjectName(QStringLiteral("findDialog"));
        m_findDialog->setWindowTitle(QStringLiteral("Поиск"));
        m_findDialog->setModal(false);

        auto *text = new QLineEdit(m_findDialog);
        text->setObjectName(QStringLiteral("findText"));
        auto *scope = new QComboBox(m_findDialog);
        scope->setObjectName(QStringLiteral("findScope"));
        scope->addItems({QStringLiteral("в текущем столбце"), QStringLiteral("во всех столбцах")});
        auto *matchCase = new QCheckBox(QStringLiteral("Учитывать регистр"), m_findDialog);
        matchCase->setObjectName(QStringLiteral("findCase"));
        auto *result = new QLabel(m_findDialog);
        result->setObjectName(QStringLiteral("findResult"));
        auto *next = new QPushButton(QStringLiteral("Найти далее"), m_findDialog);
        next->setObjectName(QStringLiteral("findNext"));
        next->setDefault(true);
        auto *close = new QPushButton(QStringLiteral("Закрыть"), m_findDialog);
        close->setObjectName(QStringLiteral("findClose"));

        auto *form = new QVBoxLayout(m_findDialog);
        auto *textRow = new QHBoxLayout;
        textRow->addWidget(new QLabel(QStringLiteral("Найти:"), m_findDialog));
        textRow->addWidget(text, 1);
        form->addLayout(textRow);
        auto *scopeRow = new QHBoxLayout;
        scopeRow->addWidget(new QLabel(QStringLiteral("Искать"), m_findDialog));
        scopeRow->addWidget(scope, 1);
        form->addLayout(scopeRow);
        form->addWidget(matchCase);
        form->addWidget(result);
        auto *buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(next);
        buttons->addWidget(close);
        form->addLayout(buttons);

        connect(next, &QPushButton::clicked, this, [this, text, scope, matchCase, result] {
            const bool found = findNext(text->text(), scope->currentIndex() == 1, matchCase->isChecked());
            result->setText(found ? QString() : QStringLiteral("Текст не найден"));
        });
        connect(close, &QPushButton::clicked, m_findDialog, &QDialog::hide);
    }
    m_findDialog->show();
    m_findDialog->raise();
    m_findDialog->activateWindow();
    if (auto *text = m_findDialog->findChild<QLineEdit *>(QStringLiteral("findText"))) {
        text->setFocus();
        text->selectAll();
    }
}

// Every value is measured as the grid shows it, the list's own text, in the
// grid's cell font; the widest decides. A value narrower than the title gives
// the title's width, so only the widest value of a column matters.
void DbGridEhOpti(DataGrid *grid, List *list)
{
    if (!grid || !list || !list->isOpen())
        return;
    TextWidths &widths = grid->textWidths();
    const ListModel *records = list->model();
    const int count = list->recordCount();
    const QList<DataGrid::Column> columns = grid->columns();
    for (int visible = 0; visible < columns.size(); ++visible) {
        grid->setUpdatesEnabled(false);
        int width = 30;
        if (visible > 0) {
            const int title = widths.width(columns.at(visible).title);
            const int field = list->fieldIndex(columns.at(visible).field);
            int widest = 0;
            for (int row = 0; row < count && field >= 0; ++row)
                widest = std::max(widest, widths.width(records->bytes(row, field)));
            width = (count == 0 ? 0 : widest >= title ? widest + 16 : title) + 10;
        }
        grid->setWidthAt(visible, width);
        list->first();
        grid->setUpdatesEnabled(true);
    }
    list->first();
}
