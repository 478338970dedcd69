/*
 * A second table view laid over a DataGrid's left edge. It shares the grid's model and selection
 * model, so both show the same cursor. layOut lets the grid choose the shown sections through
 * layoutSections. followGrid then sizes the view over the grid's viewport, or hides it when
 * nothing is frozen or no list is set. Vertical scroll bars are tied both ways, widths dragged
 * here go to the grid, and clicks are re-emitted as the grid's signals.
 */
#include "frozencolumns.h"

#include "datagrid.h"
#include "db/list.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>

FrozenColumns::FrozenColumns(DataGrid *grid) : QTableView(grid), m_grid(grid)
{
    setObjectName(QStringLiteral("frozenColumns"));
    setFocusPolicy(Qt::NoFocus);
    setFrameStyle(QFrame::NoFrame);
    verticalHeader()->hide();
    // Row height, title alignment, selection and edit triggers copy the grid's, so the frozen
    // cells line up with the grid's cells and act like them.
    verticalHeader()->setDefaultSectionSize(grid->verticalHeader()->defaultSectionSize());
    horizontalHeader()->setDefaultAlignment(grid->horizontalHeader()->defaultAlignment());
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setMinimumSectionSize(grid->horizontalHeader()->minimumSectionSize());
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionBehavior(grid->selectionBehavior());
    setSelectionMode(grid->selectionMode());
    setEditTriggers(grid->editTriggers());
    setShowGrid(grid->showGrid());
    if (grid->list()) {
        setModel(grid->model());
        setSelectionModel(grid->selectionModel());
    }
    // The grid's viewport goes under this view, so the frozen cells cover the grid's own first
    // columns.
    grid->viewport()->stackUnder(this);

    // A width dragged on the frozen titles is the grid's width.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        // m_applying is set while layOut runs, so widths from the grid's layout are not copied
        // back. The inequality check stops a resize echoing between the two headers.
        if (!m_applying && m_grid->columnWidth(logical) != size)
            m_grid->setColumnWidth(logical, size);
    });
    // setValue emits nothing when the value is unchanged, so this two-way pair does not loop.
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, grid->verticalScrollBar(), &QAbstractSlider::setValue);
    connect(grid->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(), &QAbstractSlider::setValue);
    for (auto signal : {&QAbstractItemView::clicked, &QAbstractItemView::doubleClicked, &QAbstractItemView::pressed,
                        &QAbstractItemView::activated}) {
        connect(this, signal, grid, signal);
    }
}

void FrozenColumns::setCount(int count)
{
    m_count = std::max(0, count);
    if (m_grid->list())
        layOut();
    followGrid();
}

void FrozenColumns::layOut()
{
    m_applying = true;
    m_grid->layoutSections(this, m_count);
    m_applying = false;
}

void FrozenColumns::followGrid()
{
    if (m_count == 0 || !m_grid->list()) {
        hide();
        return;
    }
    show();
    setFont(m_grid->font());
    horizontalHeader()->setFont(m_grid->horizontalHeader()->font());
    horizontalHeader()->setFixedHeight(m_grid->horizontalHeader()->height());
    setEditTriggers(m_grid->editTriggers());
    setShowGrid(m_grid->showGrid());
    // Starts after the grid's row header and frame and is at most as wide as the viewport. Its
    // height adds the title row, because this view draws its own titles.
    setGeometry(m_grid->verticalHeader()->width() + m_grid->frameWidth(), m_grid->frameWidth(),
                std::min(frozenWidth(), m_grid->viewport()->width()),
                m_grid->viewport()->height() + m_grid->horizontalHeader()->height());
    verticalScrollBar()->setValue(m_grid->verticalScrollBar()->value());
}

bool FrozenColumns::isFrozen(int logical) const
{
    const List *list = m_grid->list();
    if (m_count == 0 || !list)
        return false;
    const int visible = m_grid->visibleColumnOf(logical);
    if (visible < 0)
        return false;
    const QList<DataGrid::Column> &columns = m_grid->columns();
    int shown = 0;
    // Only chosen columns whose field the list has are counted. With chosen A, missing B, then C,
    // and count 2, C is the second shown column and so is frozen.
    for (int i = 0; i <= visible; ++i) {
        if (list->fieldIndex(columns.at(i).field) >= 0)
            ++shown;
    }
    return shown <= m_count;
}

int FrozenColumns::frozenWidth() const
{
    const List *list = m_grid->list();
    if (!list)
        return 0;
    int width = 0;
    const int fields = int(list->fieldNames().size());
    for (int logical = 0; logical < fields; ++logical) {
        if (!horizontalHeader()->isSectionHidden(logical))
            width += m_grid->columnWidth(logical);
    }
    return width;
}

void FrozenColumns::bringOut(int logical)
{
    // Pixels of the column hidden under the frozen part. A frozen width of 150 with the column at
    // 120 scrolls 30 pixels left.
    const int hidden = frozenWidth() - m_grid->columnViewportPosition(logical);
    if (hidden > 0)
        m_grid->horizontalScrollBar()->setValue(m_grid->horizontalScrollBar()->value() - hidden);
}

// The grid's pop-up menu opens over the frozen cells too.
void FrozenColumns::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = m_grid->popupMenu();
    if (!menu) {
        QTableView::contextMenuEvent(event);
        return;
    }
    menu->popup(event->globalPos());
    event->accept();
}
