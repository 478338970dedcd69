#include "sqlitehandle.h"

#include "dberror.h"

#include <QSqlDriver>
#include <QVariant>

sqlite3 *sqliteHandle(const QSqlDatabase &db)
{
    if (!db.isOpen())
        throw DbError(QStringLiteral("Нет соединения с базой данных"));
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw DbError(QStringLiteral("Соединение не является базой SQLite"));
    return *static_cast<sqlite3 *const *>(handle.constData());
}
