#include "projectgrid.h"

#include "formparts.h"
#include "projectcolumns.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <QToolButton>

#include <array>
#include <climits>
#include <vector>

namespace {

using Kind = ProjectGrid::CellKind;
constexpr int kColumns = ProjectTable::kColumns;
constexpr int kEllipsisWidth = 17;
const QString kEllipsis = QStringLiteral("…");

// Width in pixels, whether the user may type into the cells, the cell kind and the
// items of a combo cell; the titles are kProjectColumnTitles.
struct ColumnInfo
{
    int width;
    bool readOnly;
    Kind kind;
    QStringList items;
};

const std::array<ColumnInfo, kColumns> kColumnInfo = {{
    {258, true, Kind::Button, {}},   // product type
    {101, false, Kind::Plain, {}},   // product sign
    {64, false, Kind::Plain, {}},    // quantity
    {64, false, Kind::Plain, {}},    // length
    {56, false, Kind::Plain, {}},    // width
    {52, false, Kind::Plain, {}},    // thickness
    {63, true, Kind::Plain, {}},     // area
    {67, true, Kind::Plain, {}},     // material cost
    {68, true, Kind::Plain, {}},     // total
    {356, false, Kind::Button, {}},  // material
    {81, false, Kind::Plain, {}},    // material sign
    {145,
     false,
     Kind::Combo,  // price type
     {QString(), QStringLiteral("за шт."), QStringLiteral("за кв.м"), QStringLiteral("за пог.м")}},
    {101, true, Kind::Plain, {}},    // material unit price
    {306, false, Kind::Button, {}},  // paint
    {133, false, Kind::Plain, {}},   // paint sign
    {93, true, Kind::Plain, {}},     // paint unit price
    {137, true, Kind::Plain, {}},    // painted area
    {207,
     false,
     Kind::Combo,  // painting method
     {QStringLiteral("Без покраски."), QStringLiteral("Полностью."), QStringLiteral("Верх, торцы, вылеты."),
      QStringLiteral("Верх."), QStringLiteral("Погонные метры."), QStringLiteral("Штучно.")}},
    {109, true, Kind::Plain, {}},  // painting cost
}};

bool validColumn(int column)
{
    return column >= 0 && column < kColumns;
}

QFont cellFont(int column)
{
    if (column == ProjectColumn::ProductName)
        return tahoma(11);
    if (column == ProjectColumn::ProductSign)
        return tahoma(11, true);
    return tahoma(15);
}

QColor cellBackground(int column)
{
    if (column == ProjectColumn::Quantity)
        return QColor(255, 255, 0);
    if (column == ProjectColumn::MaterialCost)
        return QColor(205, 226, 213);
    if (column == ProjectColumn::Total)
        return QColor(192, 220, 192);
    if (column >= ProjectColumn::MaterialName && column <= ProjectColumn::MaterialPrice)
        return QColor(166, 202, 240);
    if (column >= ProjectColumn::PaintName)
        return QColor(255, 251, 240);
    return {};
}

QRect ellipsisRect(const QRect &cell)
{
    return QRect(cell.right() - kEllipsisWidth + 1, cell.top(), kEllipsisWidth, cell.height());
}

// The editor of a button cell: the text, with the ellipsis button at the right edge.
class EllipsisEdit : public QLineEdit
{
public:
    EllipsisEdit(QWidget *parent, const std::function<void()> &pressed)
        : QLineEdit(parent), m_button(new QToolButton(this))
    {
        m_button->setObjectName(QStringLiteral("ellipsis"));
        m_button->setText(kEllipsis);
        m_button->setFocusPolicy(Qt::NoFocus);
        m_button->setCursor(Qt::ArrowCursor);
        connect(m_button, &QToolButton::clicked, this, pressed);
        setTextMargins(0, 0, kEllipsisWidth, 0);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLineEdit::resizeEvent(event);
        m_button->setGeometry(ellipsisRect(rect()));
    }

private:
    QToolButton *m_button;
};

}  // namespace

// The cells: one row of 19 texts per line, and the titles.
class ProjectGrid::Model : public QAbstractTableModel
{
public:
    explicit Model(QObject *parent) : QAbstractTableModel(parent), m_rows(1)
    {
        for (int column = 0; column < kColumns; ++column) {
            m_titles[column] = kProjectColumnTitles.value(column);
            m_fonts[column] = cellFont(column);
            const QColor background = cellBackground(column);
            if (background.isValid())
                m_backgrounds[column] = background;
        }
    }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : lines(); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : kColumns; }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return {};
        const int column = index.column();
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return m_rows[index.row()][column];
        case Qt::FontRole:
            return m_fonts[column];
        case Qt::BackgroundRole:
            return m_backgrounds[column];
        case Qt::ForegroundRole:
            return column == ProjectColumn::ProductName ? QVariant(QColor(Qt::blue)) : QVariant();
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || !validColumn(section))
            return QAbstractTableModel::headerData(section, orientation, role);
        switch (role) {
        case Qt::DisplayRole:
            return m_titles[section];
        case Qt::FontRole:
            return tahoma(13, section == 0);
        case Qt::ForegroundRole:
            if (section == 0)
                return QColor(Qt::black);
            if (section >= 2 && section <= 6)
                return QColor(Qt::blue);
            return {};
        case Qt::TextAlignmentRole:
            if (section == 0 || (section >= 2 && section <= 8))
                return int(Qt::AlignLeft | Qt::AlignVCenter);
            return int(Qt::AlignCenter);
        default:
            return {};
        }
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (!kColumnInfo[index.column()].readOnly)
            flags |= Qt::ItemIsEditable;
        return flags;
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (!index.isValid() || role != Qt::EditRole)
            return false;
        setText(index.row(), index.column(), value.toString());
        return true;
    }

    int lines() const { return int(m_rows.size()); }
    const QString &text(int line, int column) const { return m_rows[line][column]; }
    const QString &title(int column) const { return m_titles[column]; }

    void setText(int line, int column, const QString &text)
    {
        QString &cell = m_rows[line][column];
        if (cell == text)
            return;
        cell = text;
        if (m_updateDepth > 0) {
            m_dirtyTop = std::min(m_dirtyTop, line);
            m_dirtyBottom = std::max(m_dirtyBottom, line);
            m_dirtyLeft = std::min(m_dirtyLeft, column);
            m_dirtyRight = std::max(m_dirtyRight, column);
        } else {
            const QModelIndex changed = index(line, column);
            emit dataChanged(changed, changed);
        }
    }

    void setTitle(int column, const QString &text)
    {
        m_titles[column] = text;
        emit headerDataChanged(Qt::Horizontal, column, column);
    }

    void clearLine(int line)
    {
        for (int column = 0; column < kColumns; ++column)
            setText(line, column, QString());
    }

    void setLines(int count)
    {
        const int now = lines();
        if (count > now) {
            beginInsertRows({}, now, count - 1);
            m_rows.resize(count);
            endInsertRows();
        } else if (count < now) {
            beginRemoveRows({}, count, now - 1);
            m_rows.resize(count);
            endRemoveRows();
        }
    }

    void removeLine(int line)
    {
        beginRemoveRows({}, line, line);
        m_rows.erase(m_rows.begin() + line);
        endRemoveRows();
    }

    void beginUpdate() { ++m_updateDepth; }

    void endUpdate()
    {
        if (m_updateDepth == 0 || --m_updateDepth > 0)
            return;
        const int bottom = std::min(m_dirtyBottom, lines() - 1);
        if (m_dirtyTop <= bottom)
            emit dataChanged(index(m_dirtyTop, m_dirtyLeft), index(bottom, m_dirtyRight));
        m_dirtyTop = m_dirtyLeft = INT_MAX;
        m_dirtyBottom = m_dirtyRight = -1;
    }

private:
    std::vector<std::array<QString, kColumns>> m_rows;
    std::array<QString, kColumns> m_titles;
    std::array<QVariant, kColumns> m_fonts;
    std::array<QVariant, kColumns> m_backgrounds;
    int m_updateDepth = 0;
    int m_dirtyTop = INT_MAX;
    int m_dirtyBottom = -1;
    int m_dirtyLeft = INT_MAX;
    int m_dirtyRight = -1;
};

// Draws the button cells and makes the editors of the three cell kinds.
class ProjectGrid::Delegate : public QStyledItemDelegate
{
public:
    explicit Delegate(ProjectGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (kColumnInfo[index.column()].kind != Kind::Button) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const QRect button = ellipsisRect(option.rect);
        QStyleOptionViewItem text = option;
        text.rect.setRight(button.left() - 1);
        QStyledItemDelegate::paint(painter, text, index);

        QStyleOptionButton face;
        face.rect = button;
        face.text = kEllipsis;
        face.state = QStyle::State_Enabled | QStyle::State_Raised;
        face.palette = m_grid->palette();
        face.fontMetrics = m_grid->fontMetrics();
        painter->save();
        painter->setFont(m_grid->font());
        m_grid->style()->drawControl(QStyle::CE_PushButton, &face, painter, m_grid);
        painter->restore();
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        const int column = index.column();
        const ColumnInfo &info = kColumnInfo[column];
        QWidget *editor = nullptr;
        QLineEdit *line = nullptr;
        if (info.kind == Kind::Combo) {
            auto *combo = new QComboBox(parent);
            combo->setEditable(true);
            combo->setFrame(false);
            combo->addItems(info.items);
            combo->setMaxVisibleItems(8);
            combo->setInsertPolicy(QComboBox::NoInsert);
            auto *completer = new QCompleter(combo->model(), combo);
            completer->setCompletionMode(QCompleter::InlineCompletion);
            completer->setCaseSensitivity(Qt::CaseInsensitive);
            combo->setCompleter(completer);
            line = combo->lineEdit();
            editor = combo;
        } else {
            if (info.kind == Kind::Button) {
                ProjectGrid *grid = m_grid;
                line =
                    new EllipsisEdit(parent, [grid, column] { emit grid->buttonClicked(column, grid->currentRow()); });
            } else {
                line = new QLineEdit(parent);
            }
            line->setFrame(false);
            editor = line;
        }
        editor->setFont(cellFont(column));
        const QColor background = cellBackground(column);
        if (background.isValid()) {
            QPalette palette = editor->palette();
            palette.setColor(QPalette::Base, background);
            editor->setPalette(palette);
        }
        for (QWidget *w : {editor, static_cast<QWidget *>(line)}) {
            w->setContextMenuPolicy(Qt::NoContextMenu);
            w->installEventFilter(m_grid);
        }
        m_grid->editorCreated(editor);
        return editor;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        const QString text = index.data(Qt::EditRole).toString();
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            if (combo->currentText() != text) {
                combo->setCurrentIndex(combo->findText(text));
                combo->setEditText(text);
                combo->lineEdit()->selectAll();
            }
        } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            if (line->text() != text) {
                line->setText(text);
                line->selectAll();
            }
        }
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        if (auto *combo = qobject_cast<QComboBox *>(editor))
            model->setData(index, combo->currentText(), Qt::EditRole);
        else if (auto *line = qobject_cast<QLineEdit *>(editor))
            model->setData(index, line->text(), Qt::EditRole);
    }

    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        editor->setGeometry(option.rect);
    }

protected:
    // Enter stores the text and Esc takes it back; either way the cell stays open.
    // Tab and Shift+Tab move the cursor to the next or previous cell.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        auto *editor = qobject_cast<QWidget *>(object);
        if (editor && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
                m_grid->moveCursorBy(key == Qt::Key_Tab ? QAbstractItemView::MoveNext
                                                        : QAbstractItemView::MovePrevious);
                return true;
            }
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                emit commitData(editor);
                selectAll(editor);
                return true;
            }
            if (key == Qt::Key_Escape) {
                setEditorData(editor, m_grid->currentIndex());
                selectAll(editor);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    static void selectAll(QWidget *editor)
    {
        if (auto *combo = qobject_cast<QComboBox *>(editor))
            combo->lineEdit()->selectAll();
        else if (auto *line = qobject_cast<QLineEdit *>(editor))
            line->selectAll();
    }

    ProjectGrid *m_grid;
};

ProjectGrid::ProjectGrid(QWidget *parent) : QTableView(parent), m_model(new Model(this)), m_delegate(new Delegate(this))
{
    setModel(m_model);
    setItemDelegate(m_delegate);
    setFont(tahoma(15));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked);
    setWordWrap(false);

    QHeaderView *rows = verticalHeader();
    rows->hide();
    rows->setMinimumSectionSize(kRowHeight);
    rows->setDefaultSectionSize(kRowHeight);
    rows->setSectionResizeMode(QHeaderView::Fixed);

    QHeaderView *titles = horizontalHeader();
    titles->setSectionResizeMode(QHeaderView::Interactive);
    titles->setHighlightSections(false);
    titles->setMinimumSectionSize(kEllipsisWidth + 4);
    for (int column = 0; column < kColumns; ++column)
        setColumnWidth(column, kColumnInfo[column].width);

    selectionModel()->setCurrentIndex(m_model->index(0, 0), QItemSelectionModel::ClearAndSelect);
    connect(qApp, &QApplication::focusChanged, this, &ProjectGrid::focusChanged);
}

ProjectGrid::~ProjectGrid()
{
    disconnect(qApp, &QApplication::focusChanged, this, &ProjectGrid::focusChanged);
}

int ProjectGrid::rowCount() const
{
    return m_model->lines() + 1;
}

QString ProjectGrid::cell(int column, int row) const
{
    if (!validColumn(column) || row < 0 || row >= rowCount())
        return {};
    return row == 0 ? m_model->title(column) : m_model->text(row - 1, column);
}

void ProjectGrid::setCell(int column, int row, const QString &text)
{
    if (!validColumn(column) || row < 0 || row >= rowCount())
        return;
    if (row == 0)
        m_model->setTitle(column, text);
    else
        m_model->setText(row - 1, column, text);
}

void ProjectGrid::setRowCount(int count)
{
    const int lines = std::max(count, 2) - 1;
    if (lines >= m_model->lines()) {
        m_model->setLines(lines);
        return;
    }
    restructure(std::min(currentRow(), lines), [this, lines] { m_model->setLines(lines); });
}

int ProjectGrid::currentRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() + 1 : 1;
}

int ProjectGrid::currentColumn() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.column() : 0;
}

void ProjectGrid::setCurrentCell(int column, int row)
{
    if (!validColumn(column) || row < 1 || row >= rowCount())
        return;
    {
        const QScopedValueRollback quiet(m_restructuring, true);
        if (m_editor) {
            commitData(m_editor);
            closeEditor(m_editor, QAbstractItemDelegate::NoHint);
        }
        setCurrentIndex(m_model->index(row - 1, column));
    }
    if (hasFocusInside())
        openCurrentEditor();
}

void ProjectGrid::DeleteRow(int row)
{
    if (row < 1 || row >= rowCount())
        return;
    if (m_model->lines() == 1) {
        m_model->clearLine(0);
        return;
    }
    restructure(std::min(row, rowCount() - 2), [this, row] { m_model->removeLine(row - 1); });
}

int ProjectGrid::appendRow()
{
    m_model->setLines(m_model->lines() + 1);
    return rowCount() - 1;
}

int ProjectGrid::rowForNewLine()
{
    return cell(ProjectColumn::ProductName, 1).trimmed().isEmpty() ? 1 : appendRow();
}

void ProjectGrid::clear()
{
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
    return validColumn(column) ? kColumnInfo[column].kind : CellKind::Plain;
}

bool ProjectGrid::isReadOnly(int column) const
{
    return validColumn(column) && kColumnInfo[column].readOnly;
}

QStringList ProjectGrid::comboItems(int column) const
{
    return validColumn(column) ? kColumnInfo[column].items : QStringList();
}

void ProjectGrid::setPopupMenu(QMenu *menu)
{
    m_popupMenu = menu;
}

bool ProjectGrid::hasFocusInside() const
{
    const QWidget *focus = QApplication::focusWidget();
    return focus && (focus == this || isAncestorOf(focus));
}

void ProjectGrid::openCurrentEditor()
{
    if (m_editor || m_restructuring || !isVisible())
        return;
    const QModelIndex current = currentIndex();
    if (current.isValid() && (current.flags() & Qt::ItemIsEditable))
        edit(current);
}

void ProjectGrid::editorCreated(QWidget *editor)
{
    m_editor = editor;
}

// A change of rows that moves or removes the cell with the cursor: the open
// editor is stored and closed first, and the cursor is put on currentRowAfter in
// the same column. None of this is a cell exit.
void ProjectGrid::restructure(int currentRowAfter, const std::function<void()> &change)
{
    const bool focused = hasFocusInside();
    const int column = currentColumn();
    {
        const QScopedValueRollback quiet(m_restructuring, true);
        // Taking the focus from the editor may already store and close it.
        if (m_editor && focused)
            setFocus();
        if (QWidget *editor = m_editor) {
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
        change();
        const int row = std::clamp(currentRowAfter, 1, rowCount() - 1);
        selectionModel()->setCurrentIndex(m_model->index(row - 1, column), QItemSelectionModel::ClearAndSelect);
    }
    if (focused)
        openCurrentEditor();
}

void ProjectGrid::moveCursorBy(CursorAction action)
{
    const QModelIndex next = moveCursor(action, Qt::NoModifier);
    if (next.isValid())
        setCurrentIndex(next);
}

void ProjectGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    {
        const QScopedValueRollback moving(m_movingCurrent, true);
        QTableView::currentChanged(current, previous);
    }
    if (m_restructuring)
        return;
    if (previous.isValid() && previous != current)
        emit cellExited(previous.column(), previous.row() + 1);
    if (hasFocusInside())
        openCurrentEditor();
}

void ProjectGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (editor == m_editor)
        m_editor = nullptr;
    const QScopedValueRollback closing(m_closingEditor, true);
    QTableView::closeEditor(editor, hint);
}

void ProjectGrid::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    if (!m_closingEditor && !m_movingCurrent && event->reason() != Qt::MouseFocusReason)
        openCurrentEditor();
}

void ProjectGrid::focusChanged(QWidget *old, QWidget *now)
{
    const bool wasInside = old && (old == this || isAncestorOf(old));
    const bool isInside = now && (now == this || isAncestorOf(now));
    if (wasInside && !isInside && now && now->window() == window())
        emit exited();
}

QModelIndex ProjectGrid::buttonCellAt(const QPoint &position) const
{
    const QModelIndex index = indexAt(position);
    if (!index.isValid() || kColumnInfo[index.column()].kind != Kind::Button)
        return {};
    return ellipsisRect(visualRect(index)).contains(position) ? index : QModelIndex();
}

void ProjectGrid::mousePressEvent(QMouseEvent *event)
{
    // The right button opens the pop-up menu and leaves the cursor where it is.
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    const QPoint position = event->position().toPoint();
    m_pressedButton = buttonCellAt(position);
    QTableView::mousePressEvent(event);
    const QModelIndex clicked = indexAt(position);
    if (!clicked.isValid())
        return;
    openCurrentEditor();
    emit cellClicked(clicked.column(), clicked.row() + 1);
}

void ProjectGrid::mouseReleaseEvent(QMouseEvent *event)
{
    QTableView::mouseReleaseEvent(event);
    const QPersistentModelIndex pressed = m_pressedButton;
    m_pressedButton = QPersistentModelIndex();
    if (event->button() == Qt::LeftButton && pressed.isValid() && buttonCellAt(event->position().toPoint()) == pressed)
        emit buttonClicked(pressed.column(), pressed.row() + 1);
}

void ProjectGrid::contextMenuEvent(QContextMenuEvent *event)
{
    if (m_popupMenu)
        m_popupMenu->exec(event->globalPos());
}

// A left click into the open editor is a click on its cell.
bool ProjectGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton
        && m_editor && (watched == m_editor || m_editor->isAncestorOf(qobject_cast<QWidget *>(watched)))) {
        emit cellClicked(currentColumn(), currentRow());
    }
    return QTableView::eventFilter(watched, event);
}
