#pragma once

#include "reportdataset.h"

#include <QHash>
#include <QString>
#include <functional>
#include <optional>

// Expands the expressions of a text object. An expression stands in square
// brackets and is one of:
// - [Page#]: the page number, from 1; [TotalPages#]: the number of pages;
// - [Line#] and [line]: the number of the band's record within the document, from 1;
// - [SET."field"]: the field of the band's current record when SET is the data set
//   the band prints (the first record of SET otherwise);
// - [name]: a variable, answered by the document's callback; a name it does not
//   answer prints nothing.
// Blanks around the expression inside the brackets are ignored. A "[" without a
// closing "]" is printed as it stands.
class ExpressionEvaluator
{
public:
    // The callback gives a variable's value, nothing for a name it does not know,
    // or raises ReportError when the value cannot be computed.
    using Variables = std::function<std::optional<QString>(const QString &name)>;

    struct Scope
    {
        int page = 1;
        int pageCount = 1;
        int line = 1;
        QString dataSet;  // the data set the band prints, if any
        int record = -1;
    };

    ExpressionEvaluator() = default;
    ExpressionEvaluator(Variables variables, QHash<QString, const ReportDataSet *> dataSets);

    QString expand(const QString &text, const Scope &scope) const;

    const ReportDataSet *dataSet(const QString &name) const { return m_dataSets.value(name); }
    // A variable's value as the callback gives it, asked once per name.
    std::optional<QString> variable(const QString &name) const;

private:
    QString evaluate(const QString &expression, const Scope &scope) const;

    Variables m_variables;
    QHash<QString, const ReportDataSet *> m_dataSets;
    mutable QHash<QString, std::optional<QString>> m_cache;
};
