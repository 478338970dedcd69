#include "namelookup.h"

#include "dberror.h"
#include "sqlitehandle.h"
#include "statements.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <sqlite3.h>

namespace {

DbError sqliteError(sqlite3 *db)
{
    const char *file = sqlite3_db_filename(db, "main");
    return DbError(QString::fromUtf8(sqlite3_errmsg(db)), DbError::kindOf(sqlite3_errcode(db)),
                   file ? QString::fromUtf8(file) : QString());
}

struct Statement
{
    sqlite3_stmt *handle = nullptr;
    ~Statement() { sqlite3_finalize(handle); }
};

}  // namespace

// The names travel as one bound JSON array that the engine opens as a table
// (json_each), so the statement text is the same for any number of names. The
// records are read through the connection's own handle as UTF-8, the form the
// file holds them in.
QList<QStringList> recordsByNames(const QSqlDatabase &db, const QString &table, const QString &nameField,
                                  const QStringList &fields, const QStringList &names)
{
    QList<QStringList> records;
    if (names.isEmpty())
        return records;
    sqlite3 *handle = sqliteHandle(db);
    const QByteArray sql = statements::selectByNames(table, nameField, fields).toUtf8();
    Statement statement;
    if (sqlite3_prepare_v2(handle, sql.constData(), int(sql.size()), &statement.handle, nullptr) != SQLITE_OK)
        throw sqliteError(handle);
    const QByteArray array = QJsonDocument(QJsonArray::fromStringList(names)).toJson(QJsonDocument::Compact);
    if (sqlite3_bind_text(statement.handle, 1, array.constData(), int(array.size()), SQLITE_STATIC) != SQLITE_OK)
        throw sqliteError(handle);
    const int columns = int(fields.size()) + 2;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(statement.handle)) == SQLITE_ROW) {
        QStringList record;
        record.reserve(columns);
        for (int column = 0; column < columns; ++column) {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement.handle, column));
            record.append(QString::fromUtf8(text, sqlite3_column_bytes(statement.handle, column)));
        }
        records.append(std::move(record));
    }
    // A page the engine cannot read ends the records early: the names not yet met
    // are not missing from the table.
    if (rc != SQLITE_DONE)
        throw sqliteError(handle);
    return records;
}
