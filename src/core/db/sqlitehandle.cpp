/*
 * Bridges a Qt SQLite connection to the raw sqlite3 API: its handle, its last error as a DbError,
 * and statement cleanup.
 */
#include "sqlitehandle.h"

#include "dberror.h"

#include <QSqlDriver>
#include <QVariant>
#include <sqlite3.h>

sqlite3 *sqliteHandle(const QSqlDatabase &db)
{
    if (!db.isOpen())
        throw DbError(QStringLiteral("Нет соединения с базой данных"));
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw DbError(QStringLiteral("Соединение не является базой SQLite"));
    // The variant stores the sqlite3 pointer itself, which the type-name check confirmed.
    return *static_cast<sqlite3 *const *>(handle.constData());
}

DbError sqliteError(sqlite3 *db)
{
    const char *file = sqlite3_db_filename(db, "main");
    return DbError(QString::fromUtf8(sqlite3_errmsg(db)), DbError::kindOf(sqlite3_errcode(db)),
                   file ? QString::fromUtf8(file) : QString());
}

SqliteStatement::~SqliteStatement()
{
    // sqlite3_finalize accepts null, so an unprepared statement needs no check.
    sqlite3_finalize(handle);
}
