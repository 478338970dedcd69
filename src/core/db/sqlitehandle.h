#pragma once

#include <QSqlDatabase>

class DbError;
struct sqlite3;
struct sqlite3_stmt;

// The SQLite handle under an open Qt connection; DbError when there is none.
sqlite3 *sqliteHandle(const QSqlDatabase &db);

// The connection's last error as a DbError naming its file.
DbError sqliteError(sqlite3 *db);

// Owns a prepared statement and finalizes it when it goes out of scope.
struct SqliteStatement
{
    SqliteStatement() = default;
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;
    ~SqliteStatement();

    sqlite3_stmt *handle = nullptr;
};
