#pragma once

#include <QString>
#include <stdexcept>

// A database statement or connection failed; the text is the database's own.
class DbError : public std::runtime_error
{
public:
    explicit DbError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};
