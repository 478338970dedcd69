/*
 * Fetches list records from SQLite through the connection's own handle and drives the List cursor
 * over them. A list is fetched whole as UTF-8 cells by fetchRecords, or by its keys only through
 * fetchKeys, with KeyedRecords fetching the records later by key, one window or one searched
 * column at a time. prepare and bind back every statement here. Each raises DbError or the SQLite
 * error on failure. List keeps its statement, bound values and last fetched size across close and
 * open, so that the next open reserves about as much room as the last one used.
 */
#include "list.h"

#include "database.h"
#include "dberror.h"
#include "sqlitehandle.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <sqlite3.h>

#include <unordered_map>

namespace {

using Statement = SqliteStatement;

// SQLite numbers its parameters from 1, hence i + 1. Bool and UInt go in as 64-bit integers, and
// any type not named here goes in as its text.
void bind(sqlite3 *db, sqlite3_stmt *statement, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i) {
        const QVariant &value = values.at(i);
        int rc = SQLITE_OK;
        if (value.isNull()) {
            rc = sqlite3_bind_null(statement, i + 1);
        } else if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong
                   || value.typeId() == QMetaType::UInt || value.typeId() == QMetaType::Bool) {
            rc = sqlite3_bind_int64(statement, i + 1, value.toLongLong());
        } else if (value.typeId() == QMetaType::Double) {
            rc = sqlite3_bind_double(statement, i + 1, value.toDouble());
        } else {
            const QByteArray text = value.toString().toUtf8();
            // SQLITE_TRANSIENT has SQLite copy the bytes, because `text` ends with this iteration.
            rc = sqlite3_bind_text(statement, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
        if (rc != SQLITE_OK)
            throw sqliteError(db);
    }
}

// Prepares a statement on the handle and binds its values.
void prepare(sqlite3 *db, const QString &sql, const QVariantList &values, Statement &statement)
{
    const QByteArray text = sql.toUtf8();
    // Only the first statement in the text is compiled, since no tail pointer is asked for.
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &statement.handle, nullptr) != SQLITE_OK)
        throw sqliteError(db);
    // A text with no statement in it, such as an empty one, compiles without error but leaves a
    // null handle.
    if (!statement.handle)
        throw DbError(QStringLiteral("Пустой запрос"));
    // The count must match exactly, so a missing or surplus value raises DbError before anything
    // runs.
    if (sqlite3_bind_parameter_count(statement.handle) != values.size())
        throw DbError(QStringLiteral("Запрос ждёт %1 значений, передано %2")
                          .arg(sqlite3_bind_parameter_count(statement.handle))
                          .arg(values.size()));
    bind(db, statement.handle, values);
}

// Appends the statement's current column as the next cell.
void appendCell(ListModel::Records &records, sqlite3_stmt *statement, int column)
{
    // The type is read before the text is asked for, because asking for the text converts the
    // value. A blob is kept as Text.
    const int type = sqlite3_column_type(statement, column);
    const auto *cell = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
    const auto bytes = size_t(sqlite3_column_bytes(statement, column));
    // Keeps every end within 32 bits: with text at 4,294,967,290 bytes, a 10-byte cell raises
    // DbError.
    if (records.text.size() + bytes > ListModel::kMaxText)
        throw DbError(QStringLiteral("Список слишком велик: больше 4 ГБ текста"));
    // A null cell has a null pointer and zero bytes and adds no text.
    records.text.append(cell ? cell : "", bytes);
    records.ends.push_back(uint32_t(records.text.size()));
    records.kinds.push_back(type == SQLITE_NULL      ? ListModel::Kind::Null
                            : type == SQLITE_INTEGER ? ListModel::Kind::Integer
                            : type == SQLITE_FLOAT   ? ListModel::Kind::Real
                                                     : ListModel::Kind::Text);
}

void appendNull(ListModel::Records &records)
{
    // An empty cell ends where the previous one ended.
    records.ends.push_back(uint32_t(records.text.size()));
    records.kinds.push_back(ListModel::Kind::Null);
}

// Frees a buffer's unused room when it is more than a quarter of it.
template <class Buffer>
void shrinkSlack(Buffer &buffer)
{
    // For example, a capacity of 1000 holding 700 has 300 spare, more than 250, so it shrinks.
    // Holding 800 leaves 200 spare, so it stays.
    if (buffer.capacity() - buffer.size() > buffer.capacity() / 4)
        buffer.shrink_to_fit();
}

// The records of a list held by its keys, fetched by key through the list's own
// statement, so that they carry its fields and its filter.
class KeyedRecords : public ListModel::RecordSource
{
public:
    // Keeps a reference to the Database, which must outlive this source. The key field's name is
    // quoted once here for every query.
    KeyedRecords(const Database &db, const QString &statement, const QVariantList &values, QStringList fields,
                 int keyColumn)
        : m_db(db),
          m_statement(statement),
          m_values(values),
          m_fields(std::move(fields)),
          m_key(sqlIdentifier(m_fields.at(keyColumn))),
          m_columns(int(m_fields.size()))
    {}

    ListModel::Records records(const qint64 *keys, int count) const override
    {
        sqlite3 *db = sqliteHandle(m_db.connection());
        Statement statement;
        QVariantList values = m_values;
        // Makes room for the extra "=?" so that prepare's count check passes. The real key is
        // bound per row.
        values.append(qint64(0));
        prepare(
            db,
            QStringLiteral("select * from (") + m_statement + QStringLiteral(") where ") + m_key + QStringLiteral("=?"),
            values, statement);
        // Raises DbError when the statement's fields differ in number from those read when the
        // keys were fetched.
        if (sqlite3_column_count(statement.handle) != m_columns)
            throw DbError(QStringLiteral("Поля списка изменились"));
        ListModel::Records records;
        records.rows = count;
        records.ends.reserve(size_t(count) * size_t(m_columns));
        records.kinds.reserve(size_t(count) * size_t(m_columns));
        // The key's 1-based index is the last one. Resetting keeps the other bindings, so only the
        // key is bound again for each row.
        const int keyAt = int(values.size());
        for (int row = 0; row < count; ++row) {
            sqlite3_reset(statement.handle);
            if (sqlite3_bind_int64(statement.handle, keyAt, keys[row]) != SQLITE_OK)
                throw sqliteError(db);
            const int rc = sqlite3_step(statement.handle);
            // When several records share a key, only the first is taken.
            if (rc == SQLITE_ROW) {
                for (int i = 0; i < m_columns; ++i)
                    appendCell(records, statement.handle, i);
            } else if (rc == SQLITE_DONE) {
                // A key whose record is gone still yields a row of null cells, so every row has
                // m_columns cells.
                for (int i = 0; i < m_columns; ++i)
                    appendNull(records);
            } else {
                throw sqliteError(db);
            }
        }
        return records;
    }

    // The key and the field of every record in the statement's order, which is
    // the keys' order unless the table changed since they were read; then each
    // cell goes to its key's row.
    ListModel::Records column(int column, const std::vector<qint64> &keys) const override
    {
        sqlite3 *db = sqliteHandle(m_db.connection());
        Statement statement;
        prepare(db,
                QStringLiteral("select ") + m_key + QStringLiteral(", ") + sqlIdentifier(m_fields.at(column))
                    + QStringLiteral(" from (") + m_statement + QStringLiteral(")"),
                m_values, statement);
        ListModel::Records records;
        records.rows = int(keys.size());
        records.ends.reserve(keys.size());
        records.kinds.reserve(keys.size());
        size_t row = 0;
        int rc;
        while ((rc = sqlite3_step(statement.handle)) == SQLITE_ROW) {
            // A key out of step, or more records than keys, gives up the fast walk.
            if (row >= keys.size() || sqlite3_column_int64(statement.handle, 0) != keys[row])
                return columnByKey(statement.handle, db, keys);
            appendCell(records, statement.handle, 1);
            // Room for the rest, as long as the first cells are on average.
            if (++row == kSampleRows)
                records.text.reserve(records.text.size() / kSampleRows * keys.size() * 33 / 32);
        }
        if (rc != SQLITE_DONE)
            throw sqliteError(db);
        // Fewer records than keys also means the table changed, so every cell is placed by its
        // key.
        if (row != keys.size()) {
            sqlite3_reset(statement.handle);
            return columnByKey(statement.handle, db, keys);
        }
        return records;
    }

private:
    static constexpr size_t kSampleRows = 1024;

    // Runs the column's statement again and puts every cell in its key's row; a
    // key no longer in the table gives a null cell.
    static ListModel::Records columnByKey(sqlite3_stmt *statement, sqlite3 *db, const std::vector<qint64> &keys)
    {
        // A key held twice maps only to its first row. Later rows with that key get null cells.
        std::unordered_map<qint64, int> rows;
        rows.reserve(keys.size());
        for (size_t row = 0; row < keys.size(); ++row)
            rows.emplace(keys[row], int(row));
        ListModel::Records found;
        std::vector<std::pair<int, int>> cells;  // row and the cell's place in `found`
        sqlite3_reset(statement);
        int rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            const auto at = rows.find(sqlite3_column_int64(statement, 0));
            // Records whose key is not in the list are skipped.
            if (at == rows.end())
                continue;
            cells.emplace_back(at->second, int(found.ends.size()));
            appendCell(found, statement, 1);
        }
        if (rc != SQLITE_DONE)
            throw sqliteError(db);
        std::vector<int> place(keys.size(), -1);
        for (const auto &[row, cell] : cells)
            place[size_t(row)] = cell;
        ListModel::Records records;
        records.rows = int(keys.size());
        records.text.reserve(found.text.size());
        for (const int cell : place) {
            if (cell < 0) {
                appendNull(records);
                continue;
            }
            // Copies each found cell's bytes into row order, using the same begin-and-end rule as
            // cellBytes.
            const size_t begin = cell == 0 ? 0 : found.ends[size_t(cell) - 1];
            records.text.append(found.text, begin, found.ends[size_t(cell)] - begin);
            records.ends.push_back(uint32_t(records.text.size()));
            records.kinds.push_back(found.kinds[size_t(cell)]);
        }
        return records;
    }

    const Database &m_db;
    QString m_statement;
    QVariantList m_values;
    QStringList m_fields;
    QString m_key;
    int m_columns;
};

}  // namespace

// Runs a SELECT on the connection's own SQLite handle and keeps every cell as
// UTF-8 text: a hundred thousand orders load in a fraction of the time that
// going through a QVariant per cell takes.
ListModel::Records fetchRecords(const QSqlDatabase &connection, const QString &sql, const QVariantList &values,
                                FetchSize expected)
{
    // Column names are read from the prepared statement, so they are known even when no record
    // comes back.
    sqlite3 *db = sqliteHandle(connection);
    Statement statement;
    prepare(db, sql, values, statement);

    ListModel::Records records;
    const int columns = sqlite3_column_count(statement.handle);
    for (int i = 0; i < columns; ++i)
        records.fields.append(QString::fromUtf8(sqlite3_column_name(statement.handle, i)));
    // A reopened list mostly brings what it brought before: room for that and a
    // little more spares the copies and the unused half of growing by doubling.
    if (expected.rows > 0) {
        // For example, 3200 rows last time with 5 columns reserves (3200 + 100 + 1) × 5 = 16,505
        // cells. The text reserve is capped at kMaxText.
        const size_t cells = (size_t(expected.rows) + size_t(expected.rows) / 32 + 1) * size_t(columns);
        records.ends.reserve(cells);
        records.kinds.reserve(cells);
        records.text.reserve(std::min(expected.text + expected.text / 32 + 64, ListModel::kMaxText));
    }
    int rc;
    while ((rc = sqlite3_step(statement.handle)) == SQLITE_ROW) {
        for (int i = 0; i < columns; ++i)
            appendCell(records, statement.handle, i);
        ++records.rows;
    }
    if (rc != SQLITE_DONE)
        throw sqliteError(db);
    // Without a size to go on the buffers grew by doubling and may stand half
    // empty: a list that stays open gives that room back at the cost of one copy.
    if (expected.rows == 0) {
        shrinkSlack(records.text);
        shrinkSlack(records.ends);
        shrinkSlack(records.kinds);
    }
    return records;
}

// The first statement only reads the field names and finds the key field. It is finalized at the
// end of its block, before the key query is prepared.
KeyedList fetchKeys(const QSqlDatabase &connection, const QString &sql, const QVariantList &values, const QString &key,
                    int expected)
{
    sqlite3 *db = sqliteHandle(connection);
    KeyedList list;
    {
        Statement statement;
        prepare(db, sql, values, statement);
        const int columns = sqlite3_column_count(statement.handle);
        for (int i = 0; i < columns; ++i) {
            list.fields.append(QString::fromUtf8(sqlite3_column_name(statement.handle, i)));
            // The match is case-insensitive and the first one wins.
            if (list.keyColumn < 0 && list.fields.back().compare(key, Qt::CaseInsensitive) == 0)
                list.keyColumn = i;
        }
    }
    if (list.keyColumn < 0)
        return list;
    list.keys.reserve(size_t(expected) + size_t(expected) / 32);
    Statement statement;
    // Only the key column is read, through the statement as a subquery, so its filter and order
    // hold.
    prepare(db,
            QStringLiteral("select ") + sqlIdentifier(list.fields.at(list.keyColumn)) + QStringLiteral(" from (") + sql
                + QStringLiteral(")"),
            values, statement);
    int rc;
    while ((rc = sqlite3_step(statement.handle)) == SQLITE_ROW) {
        // A null, real or text key makes the whole list be held whole. The caller then goes by
        // keyColumn alone.
        if (sqlite3_column_type(statement.handle, 0) != SQLITE_INTEGER) {
            list.keyColumn = -1;
            return list;
        }
        list.keys.push_back(sqlite3_column_int64(statement.handle, 0));
    }
    if (rc != SQLITE_DONE)
        throw sqliteError(db);
    return list;
}

// For example, `name` stays bare, while the keyword `order` becomes "order" in double quotes. A
// name holding a quote has that quote doubled.
QString sqlIdentifier(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    const QByteArray utf8 = name.toUtf8();
    if (plain.match(name).hasMatch() && !sqlite3_keyword_check(utf8.constData(), int(utf8.size())))
        return name;
    QString quoted = name;
    quoted.replace(QChar('"'), QStringLiteral("\"\""));
    return QChar('"') + quoted + QChar('"');
}

QString orderedStatement(const QString &statement, const QString &field)
{
    // The match is exact and case-sensitive: lowercase, with one space, at its first place in the
    // text.
    const qsizetype at = statement.indexOf(QStringLiteral("order by"));
    qsizetype end = at >= 0 ? at : statement.size();
    // The blanks before the cut go too, or every sort would add one more.
    while (end > 0 && statement.at(end - 1).isSpace())
        --end;
    // For example, "select * from t order by a" sorted by name gives "select * from t order by
    // name asc".
    return statement.left(end) + QStringLiteral(" order by ") + sqlIdentifier(field) + QStringLiteral(" asc");
}

// m_model is declared before m_cursor, so the model exists when the selection model is given it.
// The list is added to the registry only while the database still holds that registry.
List::List(const Database &db, QString name, QString statement, QObject *parent)
    : QObject(parent),
      m_db(db),
      m_name(std::move(name)),
      m_statement(std::move(statement)),
      m_cursor(&m_model),
      m_registry(db.listRegistry())
{
    setObjectName(m_name);
    if (const auto registry = m_registry.lock())
        registry->append(this);
}

void List::setName(const QString &name)
{
    m_name = name;
    setObjectName(name);
}

List::~List()
{
    // This runs only if the database's registry still lives.
    if (const auto registry = m_registry.lock())
        registry->removeOne(this);
}

void List::setStatement(const QString &sql, const QVariantList &values)
{
    if (m_open)
        throw DbError(QStringLiteral("Список %1 открыт: запрос меняется только у закрытого списка").arg(m_name));
    m_statement = sql;
    m_values = values;
}

// Opening an open list does nothing. A failing fetch throws before m_open is set, so the list
// stays closed.
void List::open()
{
    if (m_open)
        return;
    KeyedList keyed;
    if (!m_keyField.isEmpty())
        keyed = fetchKeys(m_db.connection(), m_statement, m_values, m_keyField, m_lastSize.rows);
    // A key field that is absent, or a key that is not a whole number, leaves keyColumn at -1 and
    // falls back to fetching whole.
    if (keyed.keyColumn >= 0) {
        auto source = std::make_unique<KeyedRecords>(m_db, m_statement, m_values, keyed.fields, keyed.keyColumn);
        m_model.resetByKeys(std::move(keyed.fields), keyed.keyColumn, std::move(keyed.keys), std::move(source));
    } else {
        m_model.reset(fetchRecords(m_db.connection(), m_statement, m_values, m_lastSize));
    }
    m_open = true;
    first();
    emit reopened();
}

void List::close()
{
    if (!m_open)
        return;
    m_open = false;
    m_eof = true;
    // Records the size before clearing, for the next open's reserve. textSize is 0 for a list held
    // by its keys.
    m_lastSize = {recordCount(), m_model.textSize()};
    m_model.clear();
}

void List::reopen()
{
    close();
    open();
}

void List::sortBy(const QString &field)
{
    // Closes first because setStatement refuses an open list. A list that was closed ends up open.
    close();
    setStatement(orderedStatement(m_statement, field), m_values);
    open();
}

int List::row() const
{
    const QModelIndex current = m_cursor.currentIndex();
    return current.isValid() ? current.row() : -1;
}

void List::setRow(int row)
{
    // An out-of-range row leaves both the cursor and eof as they were.
    if (row < 0 || row >= recordCount())
        return;
    m_eof = false;
    // Keeps the cursor's column, or column 0 when nothing is current. The whole row is selected.
    const int column = std::max(0, m_cursor.currentIndex().column());
    m_cursor.setCurrentIndex(m_model.index(row, column),
                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void List::first()
{
    // On an empty list eof becomes true and setRow(0) does nothing.
    m_eof = recordCount() == 0;
    setRow(0);
}

void List::last()
{
    setRow(recordCount() - 1);
    // Set after setRow, which clears eof, so an empty list still ends at eof.
    m_eof = recordCount() == 0;
}

void List::next()
{
    // With no current row, row() is -1, so this moves to row 0. At the last row, only eof is set.
    if (row() + 1 < recordCount())
        setRow(row() + 1);
    else
        m_eof = true;
}

void List::prior()
{
    // prior never touches eof.
    if (row() > 0)
        setRow(row() - 1);
}

bool List::locate(const QString &field, const QString &text, Match match)
{
    const int column = fieldIndex(field);
    if (column < 0)
        throw DbError(QStringLiteral("В списке %1 нет поля %2").arg(m_name, field));
    // An unknown field raises DbError before any search. An empty text under Prefix matches the
    // first row.
    int found = -1;
    // A whole text compares as its UTF-8 bytes against the cells' own bytes: a
    // cell begins with (or equals) the text exactly when its bytes begin with
    // (or equal) the text's. A text with half a character, or with the sign that
    // stands for undecodable bytes, compares as decoded text.
    if (!text.isValidUtf16() || text.contains(QChar::ReplacementCharacter)) {
        // isValidUtf16 fails on an unpaired surrogate. Each cell is decoded before the comparison
        // here.
        found = m_model.findRow(column, [&](std::string_view cell) {
            const QString value = QString::fromUtf8(cell.data(), qsizetype(cell.size()));
            return match == Match::Exact ? value == text : value.startsWith(text, Qt::CaseSensitive);
        });
    } else {
        const QByteArray bytes = text.toUtf8();
        const std::string_view wanted(bytes.constData(), size_t(bytes.size()));
        found = m_model.findRow(column, [&](std::string_view cell) {
            // Decoding drops a byte order mark at a cell's start.
            if (cell.starts_with("\xEF\xBB\xBF"))
                cell.remove_prefix(3);
            return match == Match::Exact ? cell == wanted : cell.starts_with(wanted);
        });
    }
    if (found < 0)
        return false;
    setRow(found);
    return true;
}

// The predicate gets row indexes from the top. The first one it accepts becomes current.
bool List::locateIf(const std::function<bool(int)> &accept)
{
    const int count = recordCount();
    for (int r = 0; r < count; ++r) {
        if (accept(r)) {
            setRow(r);
            return true;
        }
    }
    return false;
}

QString List::text(const QString &field) const
{
    return hasCurrent() ? text(row(), field) : QString();
}

QString List::text(int row, const QString &field) const
{
    const int column = fieldIndex(field);
    // The row is not checked here but passed straight to the model.
    if (column < 0)
        throw DbError(QStringLiteral("В списке %1 нет поля %2").arg(m_name, field));
    return m_model.text(row, column);
}

qint64 List::integer(const QString &field) const
{
    // Empty or non-numeric text gives 0.
    return text(field).toLongLong();
}
