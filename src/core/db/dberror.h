#pragma once

#include <QString>
#include <stdexcept>

class QSqlDatabase;
class QSqlError;

// A database statement or connection failed. The message is the database's own
// technical text; the kind tells a file that cannot take a change (damaged, held
// by another program, read-only, on a full disk) from a statement that failed.
class DbError : public std::runtime_error
{
public:
    enum class Kind {
        Failed,    // the statement or the connection failed for any other reason
        Damaged,   // the file is damaged, or start-up found it so and writes are refused
        Busy,      // another program holds a lock on the file
        ReadOnly,  // the file or its folder cannot be written
        DiskFull,  // the disk had no room for the change or the file
    };

    explicit DbError(const QString &message, Kind kind = Kind::Failed, QString path = {});
    // The connection's error, its kind read from SQLite's result code. On a
    // connection whose writes are refused a refused write counts as damaged.
    DbError(const QSqlDatabase &db, const QSqlError &error);
    // SQLite's own failure on the file at path: its result code and its text.
    DbError(int sqliteCode, const QString &engineText, QString path);

    QString message() const { return QString::fromStdString(what()); }
    Kind kind() const { return m_kind; }
    QString path() const { return m_path; }
    // SQLite's result code of the failure; 0 for a failure the program found itself.
    int code() const { return m_code; }

    // What the user is told: for a damaged, busy or read-only file, a full disk or
    // a file that cannot be read or written a plain Russian text naming the file;
    // otherwise the message itself.
    QString userMessage() const;
    // The technical text for a box's details: the message, where userMessage is not it.
    QString details() const;
    // The cause in a few Russian words ("диск заполнен", "файл занят другой программой").
    QString reason() const;

    // The same failure told as one of writing the file target: its message is
    // "Диск заполнен: файл … не записан" for a full disk, otherwise "Файл … не
    // записан: " and the cause; the database's own text goes into the details.
    DbError notWritten(const QString &target) const;

    // The kind an SQLite result code (primary or extended) stands for.
    static Kind kindOf(int sqliteCode);

private:
    Kind m_kind;
    QString m_path;
    int m_code = 0;
    QString m_told;     // the user's text, where it is not the kind's
    QString m_details;  // the details that go with it
};

// From now on nothing is written through the connection (and its copies): a file
// found damaged is never made worse. Writes then fail as DbError of kind Damaged
// with the reason in their details. An empty reason lets writes through again.
void refuseWrites(const QSqlDatabase &db, const QString &reason);
// The reason writes are refused on the connection; empty when they are not.
QString writesRefused(const QSqlDatabase &db);
