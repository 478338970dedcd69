/*
 * Expands bracketed expressions in a text. expand cuts out each pair of brackets and hands the
 * trimmed content to evaluate, which answers the page and line counters, data set fields or
 * variables. Variable answers are cached by name for the evaluator's lifetime, absent ones
 * included.
 */
#include "expression.h"

ExpressionEvaluator::ExpressionEvaluator(Variables variables, QHash<QString, const ReportDataSet *> dataSets)
    : m_variables(std::move(variables)), m_dataSets(std::move(dataSets))
{}

QString ExpressionEvaluator::expand(const QString &text, const Scope &scope) const
{
    if (!text.contains(QLatin1Char('[')))
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('['), pos);
        if (open < 0)
            break;
        // The first "]" closes the expression, so brackets do not nest: "[a[b]c]" evaluates "a[b"
        // and prints "c]".
        const qsizetype close = text.indexOf(QLatin1Char(']'), open + 1);
        if (close < 0)
            break;
        out += QStringView(text).mid(pos, open - pos);
        out += evaluate(text.mid(open + 1, close - open - 1).trimmed(), scope);
        pos = close + 1;
    }
    out += QStringView(text).mid(pos);
    return out;
}

std::optional<QString> ExpressionEvaluator::variable(const QString &name) const
{
    const auto cached = m_cache.constFind(name);
    if (cached != m_cache.constEnd())
        return *cached;
    // When the callback throws, nothing is cached and the name is asked again next time.
    std::optional<QString> value = m_variables ? m_variables(name) : std::nullopt;
    m_cache.insert(name, value);
    return value;
}

QString ExpressionEvaluator::evaluate(const QString &expression, const Scope &scope) const
{
    if (expression == QStringLiteral("Page#"))
        return QString::number(scope.page);
    if (expression == QStringLiteral("TotalPages#"))
        return QString::number(scope.pageCount);
    if (expression == QStringLiteral("Line#") || expression == QStringLiteral("line"))
        return QString::number(scope.line);

    // SET."field"
    const qsizetype dot = expression.indexOf(QStringLiteral(".\""));
    if (dot > 0 && expression.endsWith(QLatin1Char('"')) && expression.size() > dot + 2) {
        const QString set = expression.left(dot).trimmed();
        // For Orders."Sum", dot is 6 and the size is 12, so the field is the 3 characters from 8:
        // Sum.
        const QString field = expression.mid(dot + 2, expression.size() - dot - 3);
        const ReportDataSet *data = m_dataSets.value(set);
        if (!data)
            return {};
        // Another set's field reads that set's first record; a record past its end gives empty
        // text.
        const int record = set == scope.dataSet && scope.record >= 0 ? scope.record : 0;
        return record < data->recordCount() ? data->value(record, field) : QString();
    }
    return variable(expression).value_or(QString());
}
