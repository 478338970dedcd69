#pragma once

#include "reportdataset.h"

#include <QHash>
#include <QList>
#include <QStringList>

// A data set held in memory: field names and rows of texts.
class TableDataSet : public ReportDataSet
{
public:
    explicit TableDataSet(const QStringList &fields = {});

    void addRow(const QStringList &values);  // values in the order of the fields

    int recordCount() const override { return int(m_rows.size()); }
    QString value(int record, const QString &field) const override;

private:
    QHash<QString, int> m_fields;
    QList<QStringList> m_rows;
};
