/*
 * Keeps rows of texts in memory, found by field name through a name-to-column index that the
 * constructor builds once.
 */
#include "tabledataset.h"

TableDataSet::TableDataSet(const QStringList &fields)
{
    // A repeated field name maps to its last column.
    for (int i = 0; i < fields.size(); ++i)
        m_fields.insert(fields.at(i), i);
}

void TableDataSet::addRow(const QStringList &values)
{
    m_rows.append(values);
}

QString TableDataSet::value(int record, const QString &field) const
{
    const int column = m_fields.value(field, -1);
    // An unknown field or a record out of range gives an empty text. A row shorter than the field
    // list gives an empty text for its missing columns.
    if (column < 0 || record < 0 || record >= m_rows.size())
        return {};
    const QStringList &row = m_rows.at(record);
    return column < row.size() ? row.at(column) : QString();
}
