#include "datagrid.h"

#include "db/list.h"

#include <QHeaderView>

// Gives the grid its own column titles over the list's shared records.
class DataGrid::TitleModel : public QIdentityProxyModel
{
public:
    explicit TitleModel(DataGrid *grid) : QIdentityProxyModel(grid), m_grid(grid) {}

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && m_grid->m_list) {
            const QString field = m_grid->m_list->fieldNames().value(section);
            for (const Column &column : m_grid->m_columns) {
                if (column.field.compare(field, Qt::CaseInsensitive) == 0)
                    return column.title;
            }
        }
        return QIdentityProxyModel::headerData(section, orientation, role);
    }

private:
    DataGrid *m_grid;
};

DataGrid::DataGrid(QWidget *parent) : QTableView(parent), m_titles(new TitleModel(this))
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->setDefaultSectionSize(20);
    verticalHeader()->setFixedWidth(12);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setHighlightSections(false);
}

void DataGrid::setList(List *list)
{
    m_list = list;
    m_titles->setSourceModel(list->model());
    setModel(m_titles);
    connect(m_titles, &QAbstractItemModel::modelReset, this, &DataGrid::applyColumns);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        if (current.isValid() && m_list->row() != current.row())
            m_list->setRow(current.row());
    });
    connect(list->cursor(), &QItemSelectionModel::currentRowChanged, this, &DataGrid::followCursor);
    connect(list, &List::reopened, this, &DataGrid::followCursor);
    applyColumns();
    followCursor();
}

void DataGrid::setColumns(const QList<Column> &columns)
{
    m_columns = columns;
    applyColumns();
}

QString DataGrid::fieldAt(int visibleColumn) const
{
    return visibleColumn >= 0 && visibleColumn < m_columns.size() ? m_columns.at(visibleColumn).field : QString();
}

void DataGrid::applyColumns()
{
    if (!m_list)
        return;
    QHeaderView *header = horizontalHeader();
    const QStringList fields = m_list->fieldNames();
    for (int logical = 0; logical < fields.size(); ++logical)
        header->setSectionHidden(logical, true);
    int visual = 0;
    for (const Column &column : m_columns) {
        const int logical = m_list->fieldIndex(column.field);
        if (logical < 0)
            continue;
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
    if (column < 0 && !m_columns.isEmpty())
        column = std::max(0, m_list->fieldIndex(m_columns.first().field));
    const QModelIndex index = m_titles->index(row, std::max(0, column));
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}
