#pragma once

#include <QString>
#include <stdexcept>

// A file that cannot be read or written; the text says which and why, in Russian.
class FileError : public std::runtime_error
{
public:
    explicit FileError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};
