#pragma once

#include <QSqlDatabase>
#include <QString>

// The program's one connection to its SQLite file.
class Database
{
public:
    Database();
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Opens the file. A missing file is created with the empty schema; an existing
    // file is only read here and must hold the five tables, otherwise DbError is
    // raised and the file is left exactly as it was.
    void open(const QString &path);
    void close();
    bool isOpen() const;

    // Makes a new database file with the schema; refuses an existing path.
    static void createFile(const QString &path);

    QSqlDatabase connection() const;
    QString path() const { return m_path; }

private:
    QString m_name;
    QString m_path;
};
