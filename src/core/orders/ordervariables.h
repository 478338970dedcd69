#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <stdexcept>

// Raised when a variable of the order document cannot be computed; message() names
// the variable and the column at fault.
class VariableError : public std::runtime_error
{
public:
    explicit VariableError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// The variables of the order document, answered from the order's columns and its
// specification lines' totals.
class OrderVariables
{
public:
    // orderField gives a column of the order as stored; lineTotals are the lines'
    // fnomenkl_sum_all texts in the specification's order.
    OrderVariables(std::function<QString(const QString &column)> orderField, QStringList lineTotals);

    // The variable's text; nothing for a name that is not one of names().
    // VariableError when a total cannot be computed.
    std::optional<QString> value(const QString &name) const;

    // Every variable, in the order a listing shows them.
    static const QStringList &names();

private:
    QString itogoAll() const;
    QString itogoAllProp() const;
    double number(const QString &variable, const QString &column, bool trimmed) const;

    std::function<QString(const QString &)> m_field;
    QStringList m_lineTotals;
};
