#pragma once

#include <QString>
#include <stdexcept>

// A file that cannot be read or written; the text says which and why, in Russian.
class FileError : public std::runtime_error
{
public:
    explicit FileError(const QString &message, bool diskFull = false)
        : std::runtime_error(message.toStdString()), m_diskFull(diskFull)
    {}
    QString message() const { return QString::fromStdString(what()); }
    // The disk (or the user's share of it) had no room left.
    bool diskFull() const { return m_diskFull; }

    // The failure to write the file for the system's error number errnum:
    // "Диск заполнен: файл … не записан" for a full disk, otherwise "Файл … не
    // записан: " and the reason in Russian.
    static FileError notWritten(const QString &path, int errnum);

private:
    bool m_diskFull = false;
};

// The system's error number errnum as a short Russian reason ("нет права записи");
// a number without one of its own gives the system's text after a Russian lead.
QString systemReason(int errnum);
