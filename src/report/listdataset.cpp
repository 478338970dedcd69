/*
 * Reads a database list by record index; a closed list has no records, and bad indexes or unknown
 * fields give empty text.
 */
#include "listdataset.h"

#include "db/list.h"

int ListDataSet::recordCount() const
{
    return m_list.isOpen() ? m_list.recordCount() : 0;
}

QString ListDataSet::value(int record, const QString &field) const
{
    if (record < 0 || record >= recordCount() || m_list.fieldIndex(field) < 0)
        return {};
    return m_list.text(record, field);
}
