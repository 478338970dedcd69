#include "namelookup.h"

#include "dberror.h"
#include "sqlitehandle.h"
#include "statements.h"

#include <sqlite3.h>

namespace {

struct Statement : SqliteStatement
{
    void prepare(sqlite3 *db, const QString &text)
    {
        const QByteArray sql = text.toUtf8();
        if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &handle, nullptr) != SQLITE_OK)
            throw sqliteError(db);
    }
    void bind(sqlite3 *db, int place, const QByteArray &value)
    {
        if (sqlite3_bind_text(handle, place, value.constData(), int(value.size()), SQLITE_STATIC) != SQLITE_OK)
            throw sqliteError(db);
    }
};

// The names as the text of a JSON array of strings, written directly: '"' and '\'
// escaped, other characters below U+0020 as \u00XX, everything else as its UTF-8.
QByteArray jsonArray(const QStringList &names)
{
    static const char hex[] = "0123456789abcdef";
    qsizetype most = 2;
    for (const QString &name : names)
        most += name.size() * 6 + 3;  // a UTF-16 unit gives at most 3 bytes, or 6 escaped
    QByteArray out(most, Qt::Uninitialized);
    char *to = out.data();
    *to++ = '[';
    for (const QString &name : names) {
        if (to - out.data() > 1)
            *to++ = ',';
        *to++ = '"';
        const QByteArray utf8 = name.toUtf8();
        for (const char c : utf8) {
            const auto byte = static_cast<unsigned char>(c);
            if (c == '"' || c == '\\') {
                *to++ = '\\';
                *to++ = c;
            } else if (byte < 0x20) {
                *to++ = '\\';
                *to++ = 'u';
                *to++ = '0';
                *to++ = '0';
                *to++ = hex[byte >> 4];
                *to++ = hex[byte & 0xf];
            } else {
                *to++ = c;
            }
        }
        *to++ = '"';
    }
    *to++ = ']';
    out.truncate(to - out.data());
    return out;
}

// Whether an index lets the engine seek the field's values.
bool nameIndexed(sqlite3 *db, const QString &table, const QString &nameField)
{
    Statement statement;
    statement.prepare(db, statements::kNameIndexed);
    const QByteArray tableText = table.toUtf8();
    const QByteArray fieldText = nameField.toUtf8();
    statement.bind(db, 1, tableText);
    statement.bind(db, 2, fieldText);
    const int rc = sqlite3_step(statement.handle);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        throw sqliteError(db);
    return rc == SQLITE_ROW;
}

}  // namespace

// The names travel as one bound JSON array that the engine opens as a table
// (json_each), so the statement text is the same for any number of names. With an
// index on the name field each name is sought in it; without one the table is read
// once. The records are read through the connection's own handle as UTF-8, the
// form the file holds them in.
QList<QStringList> recordsByNames(const QSqlDatabase &db, const QString &table, const QString &nameField,
                                  const QStringList &fields, const QStringList &names)
{
    QList<QStringList> records;
    if (names.isEmpty())
        return records;
    sqlite3 *handle = sqliteHandle(db);
    Statement statement;
    statement.prepare(handle, nameIndexed(handle, table, nameField)
                                  ? statements::selectByNamesIndexed(table, nameField, fields)
                                  : statements::selectByNames(table, nameField, fields));
    const QByteArray array = jsonArray(names);
    statement.bind(handle, 1, array);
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
