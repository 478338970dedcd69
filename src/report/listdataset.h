#pragma once

#include "reportdataset.h"

class List;

// A list of the database as a data set: all its records from the first, in the
// list's order, every field under its own name. The list's cursor is not moved.
class ListDataSet : public ReportDataSet
{
public:
    explicit ListDataSet(const List &list) : m_list(list) {}

    int recordCount() const override;
    QString value(int record, const QString &field) const override;

private:
    const List &m_list;
};
