#pragma once

#include <QString>
#include <stdexcept>

// A document that cannot be built, shown or written; message() says why.
class ReportError : public std::runtime_error
{
public:
    explicit ReportError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};
