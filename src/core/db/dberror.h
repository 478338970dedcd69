#pragma once

#include <QString>
#include <stdexcept>

class QSqlDatabase;
class QSqlError;

// A database statement or connection failed. The message is the database's own
// technical text; the kind tells a file that cannot take a change (damaged, held
// by another program, read-only) from a statement that failed.
class DbError : public std::runtime_error
{
public:
    enum class Kind {
        Failed,    // the statement or the connection failed for any other reason
        Damaged,   // the file is damaged, or start-up found it so and writes are refused
        Busy,      // another program holds a lock on the file
        ReadOnly,  // the file or its folder cannot be written
    };

    explicit DbError(const QString &message, Kind kind = Kind::Failed, QString path = {});
    // The connection's error, its kind read from SQLite's result code. On a
    // connection whose writes are refused a refused write counts as damaged.
    DbError(const QSqlDatabase &db, const QSqlError &error);

    QString message() const { return QString::fromStdString(what()); }
    Kind kind() const { return m_kind; }
    QString path() const { return m_path; }

    // What the user is told: for a damaged, busy or read-only file a plain Russian
    // text naming the file; otherwise the message itself.
    QString userMessage() const;
    // The technical text for a box's details: the message, where userMessage is not it.
    QString details() const;

    // The kind an SQLite result code (primary or extended) stands for.
    static Kind kindOf(int sqliteCode);

private:
    Kind m_kind;
    QString m_path;
};

// From now on nothing is written through the connection (and its copies): a file
// found damaged is never made worse. Writes then fail as DbError of kind Damaged
// with the reason in their details. An empty reason lets writes through again.
void refuseWrites(const QSqlDatabase &db, const QString &reason);
// The reason writes are refused on the connection; empty when they are not.
QString writesRefused(const QSqlDatabase &db);
