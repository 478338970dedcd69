/*
 * Serves the list's cells to grids and commands from one Records buffer, or, for a list held by
 * its keys, from windows of 256 consecutive rows fetched through the RecordSource. cellAt turns a
 * row and column into a buffer and a cell index, and bytes, text and value read through it.
 * Windows are kept up to kKeptWindows and replaced least recently read first, timed by the m_reads
 * counter. reset, resetByKeys and clear swap the state between begin and endResetModel, so views
 * reload.
 */
#include "listmodel.h"

#include "dberror.h"

#include <algorithm>
#include <charconv>

ListModel::ListModel(QObject *parent) : QAbstractTableModel(parent)
{}

ListModel::~ListModel() = default;

int ListModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat: no index has children.
    return parent.isValid() ? 0 : m_records.rows;
}

int ListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_records.fields.size());
}

// A record that cannot be fetched shows empty cells; the command that reads it
// learns of the failure.
QVariant ListModel::data(const QModelIndex &index, int role) const
{
    // Only the display and edit roles give text.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    try {
        return text(index.row(), index.column());
    } catch (const DbError &) {
        return QString();
    }
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_records.fields.size())
        return m_records.fields.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

int ListModel::fieldIndex(const QString &field) const
{
    for (int i = 0; i < m_records.fields.size(); ++i) {
        if (m_records.fields.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// The window that holds the row, fetched when it is not kept; the window read
// longest ago makes room.
const ListModel::Records &ListModel::window(int row) const
{
    // For example, row 700 falls in the window starting at 512.
    const int first = row - row % kWindowRows;
    ++m_reads;
    for (Window &kept : m_windows) {
        if (kept.first == first) {
            kept.used = m_reads;
            return kept.records;
        }
    }
    // The last window is shorter: with 1000 rows, the window at 768 holds 232.
    const int count = std::min(kWindowRows, m_records.rows - first);
    Records records = m_source->records(m_keys.data() + first, count);
    if (m_windows.size() < size_t(kKeptWindows)) {
        m_windows.push_back({first, std::move(records), m_reads});
        return m_windows.back().records;
    }
    // The window with the smallest read stamp, the one read longest ago, is replaced in place.
    Window &oldest = *std::min_element(m_windows.begin(), m_windows.end(),
                                       [](const Window &a, const Window &b) { return a.used < b.used; });
    oldest = {first, std::move(records), m_reads};
    return oldest.records;
}

ListModel::Cell ListModel::cellAt(int row, int column) const
{
    const size_t columns = size_t(m_records.fields.size());
    if (!m_source)
        return {&m_records, size_t(row) * columns + size_t(column)};
    // For example, row 700 in 4 columns reads cell (700 − 512) × 4 + column of its window.
    return {&window(row), size_t(row % kWindowRows) * columns + size_t(column)};
}

// A whole number's cell reads as its decimal digits, as the database gives it.
std::string_view ListModel::keyText(int row) const
{
    // The view points into one shared buffer, so the next key read overwrites it. 24 chars hold
    // any 64-bit value.
    const auto [end, error] = std::to_chars(m_keyText, m_keyText + sizeof m_keyText, m_keys[size_t(row)]);
    return std::string_view(m_keyText, size_t(end - m_keyText));
}

std::string_view ListModel::bytes(int row, int column) const
{
    // The key column comes from m_keys, so reading it fetches no window.
    if (m_source && column == m_keyColumn)
        return keyText(row);
    const Cell cell = cellAt(row, column);
    return cellBytes(*cell.records, cell.index);
}

QString ListModel::text(int row, int column) const
{
    const std::string_view cell = bytes(row, column);
    return QString::fromUtf8(cell.data(), qsizetype(cell.size()));
}

QVariant ListModel::value(int row, int column) const
{
    if (m_source && column == m_keyColumn)
        return m_keys[size_t(row)];
    const Cell cell = cellAt(row, column);
    switch (cell.records->kinds[cell.index]) {
    case Kind::Null:
        return {};
    case Kind::Integer:
        // Integer and Real cells are parsed back from their decimal text.
        return text(row, column).toLongLong();
    case Kind::Real:
        return text(row, column).toDouble();
    case Kind::Text:
        break;
    }
    return text(row, column);
}

bool ListModel::searchedCells(int column, const Records *&records, size_t &stride, size_t &first) const
{
    if (!m_source) {
        records = &m_records;
        stride = size_t(m_records.fields.size());
        first = size_t(column);
        return true;
    }
    // The key column is searched from m_keys directly, without a fetch.
    if (column == m_keyColumn)
        return false;
    if (m_searchedColumn != column) {
        // Cleared before fetching, so that if column() raises, no column counts as cached.
        m_searchedColumn = -1;
        m_searched = m_source->column(column, m_keys);
        m_searchedColumn = column;
    }
    records = &m_searched;
    stride = 1;
    first = 0;
    return true;
}

void ListModel::reset(Records records)
{
    beginResetModel();
    dropKeys();
    m_records = std::move(records);
    endResetModel();
}

void ListModel::resetByKeys(QStringList fields, int keyColumn, std::vector<qint64> keys,
                            std::unique_ptr<RecordSource> source)
{
    beginResetModel();
    dropKeys();
    m_records = {};
    // Only the field names and row count are held. Cells come through cellAt's windows.
    m_records.fields = std::move(fields);
    m_records.rows = int(keys.size());
    m_keys = std::move(keys);
    m_keyColumn = keyColumn;
    m_source = std::move(source);
    // Kept windows never move while a cell of one is read.
    m_windows.reserve(kKeptWindows);
    endResetModel();
}

void ListModel::dropKeys()
{
    m_source.reset();
    // Swapping with an empty vector frees the capacity, which clear alone would keep.
    std::vector<qint64>().swap(m_keys);
    m_keyColumn = -1;
    std::vector<Window>().swap(m_windows);
    m_searchedColumn = -1;
    m_searched = {};
}

void ListModel::clear()
{
    beginResetModel();
    // A closed list gives its memory back.
    dropKeys();
    // The field names stay, so fieldIndex and columnCount still answer for a closed list.
    std::string().swap(m_records.text);
    std::vector<uint32_t>().swap(m_records.ends);
    std::vector<Kind>().swap(m_records.kinds);
    m_records.rows = 0;
    endResetModel();
}
