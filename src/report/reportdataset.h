#pragma once

#include <QString>

// A data set a document prints from: records in order, fields read as text by name.
class ReportDataSet
{
public:
    virtual ~ReportDataSet() = default;
    virtual int recordCount() const = 0;
    // The field's text in the record; an empty text for a field the set has not.
    virtual QString value(int record, const QString &field) const = 0;
};
