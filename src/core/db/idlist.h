#pragma once

#include <QList>
#include <QString>
#include <QVariantList>
#include <stdexcept>

// Raised for a text that is not a comma-separated list of whole numbers.
class IdListError : public std::invalid_argument
{
public:
    using std::invalid_argument::invalid_argument;
};

// Reads a filter list such as "3,7,12" into ids. A blank or empty text is an
// empty list; blanks around each id are allowed; anything else raises IdListError.
QList<qint64> parseIdList(const QString &text);

// True when text is blank or a list parseIdList accepts.
bool isIdList(const QString &text);

// "(?,?,?)" for an "in" condition, with the ids as its bound values.
QString inPlaceholders(qsizetype count);
QVariantList idValues(const QList<qint64> &ids);
