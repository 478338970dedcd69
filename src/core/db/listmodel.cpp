#include "listmodel.h"

int ListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_records.rows;
}

int ListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_records.fields.size());
}

QVariant ListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return text(index.row(), index.column());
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

QString ListModel::text(int row, int column) const
{
    const std::string_view cell = bytes(row, column);
    return QString::fromUtf8(cell.data(), qsizetype(cell.size()));
}

QVariant ListModel::value(int row, int column) const
{
    switch (m_records.kinds[cell(row, column)]) {
    case Kind::Null:
        return {};
    case Kind::Integer:
        return text(row, column).toLongLong();
    case Kind::Real:
        return text(row, column).toDouble();
    case Kind::Text:
        break;
    }
    return text(row, column);
}

void ListModel::reset(Records records)
{
    beginResetModel();
    m_records = std::move(records);
    endResetModel();
}

void ListModel::clear()
{
    beginResetModel();
    // A closed list gives its memory back.
    std::string().swap(m_records.text);
    std::vector<uint32_t>().swap(m_records.ends);
    std::vector<Kind>().swap(m_records.kinds);
    m_records.rows = 0;
    endResetModel();
}
