#pragma once

#include <QSqlDatabase>

struct sqlite3;

// The SQLite handle under an open Qt connection; DbError when there is none.
sqlite3 *sqliteHandle(const QSqlDatabase &db);
