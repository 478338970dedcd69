#include "list.h"

#include "database.h"
#include "dberror.h"
#include "sqlitehandle.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <sqlite3.h>

namespace {

DbError sqliteError(sqlite3 *db)
{
    const char *file = sqlite3_db_filename(db, "main");
    return DbError(QString::fromUtf8(sqlite3_errmsg(db)), DbError::kindOf(sqlite3_errcode(db)),
                   file ? QString::fromUtf8(file) : QString());
}

// Owns a prepared statement for the length of one fetch.
struct Statement
{
    sqlite3_stmt *handle = nullptr;
    ~Statement() { sqlite3_finalize(handle); }
};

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
            rc = sqlite3_bind_text(statement, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
        if (rc != SQLITE_OK)
            throw sqliteError(db);
    }
}

}  // namespace

// Runs a SELECT on the connection's own SQLite handle and keeps every cell as
// UTF-8 text: a hundred thousand orders load in a fraction of the time that
// going through a QVariant per cell takes.
ListModel::Records fetchRecords(const QSqlDatabase &connection, const QString &sql, const QVariantList &values,
                                FetchSize expected)
{
    sqlite3 *db = sqliteHandle(connection);
    Statement statement;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &statement.handle, nullptr) != SQLITE_OK)
        throw sqliteError(db);
    if (!statement.handle)
        throw DbError(QStringLiteral("Пустой запрос"));
    if (sqlite3_bind_parameter_count(statement.handle) != values.size())
        throw DbError(QStringLiteral("Запрос ждёт %1 значений, передано %2")
                          .arg(sqlite3_bind_parameter_count(statement.handle))
                          .arg(values.size()));
    bind(db, statement.handle, values);

    ListModel::Records records;
    const int columns = sqlite3_column_count(statement.handle);
    for (int i = 0; i < columns; ++i)
        records.fields.append(QString::fromUtf8(sqlite3_column_name(statement.handle, i)));
    // A reopened list mostly brings what it brought before: room for that and a
    // little more spares the copies and the unused half of growing by doubling.
    if (expected.rows > 0) {
        const size_t cells = (size_t(expected.rows) + size_t(expected.rows) / 32 + 1) * size_t(columns);
        records.ends.reserve(cells);
        records.kinds.reserve(cells);
        records.text.reserve(std::min(expected.text + expected.text / 32 + 64, ListModel::kMaxText));
    }
    int rc;
    while ((rc = sqlite3_step(statement.handle)) == SQLITE_ROW) {
        for (int i = 0; i < columns; ++i) {
            const int type = sqlite3_column_type(statement.handle, i);
            const auto *cell = reinterpret_cast<const char *>(sqlite3_column_text(statement.handle, i));
            const auto bytes = size_t(sqlite3_column_bytes(statement.handle, i));
            if (records.text.size() + bytes > ListModel::kMaxText)
                throw DbError(QStringLiteral("Список слишком велик: больше 4 ГБ текста"));
            records.text.append(cell ? cell : "", bytes);
            records.ends.push_back(uint32_t(records.text.size()));
            records.kinds.push_back(type == SQLITE_NULL      ? ListModel::Kind::Null
                                    : type == SQLITE_INTEGER ? ListModel::Kind::Integer
                                    : type == SQLITE_FLOAT   ? ListModel::Kind::Real
                                                             : ListModel::Kind::Text);
        }
        ++records.rows;
    }
    if (rc != SQLITE_DONE)
        throw sqliteError(db);
    return records;
}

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
    const qsizetype at = statement.indexOf(QStringLiteral("order by"));
    qsizetype end = at >= 0 ? at : statement.size();
    // The blanks before the cut go too, or every sort would add one more.
    while (end > 0 && statement.at(end - 1).isSpace())
        --end;
    return statement.left(end) + QStringLiteral(" order by ") + sqlIdentifier(field) + QStringLiteral(" asc");
}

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

List::~List()
{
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

void List::open()
{
    if (m_open)
        return;
    m_model.reset(fetchRecords(m_db.connection(), m_statement, m_values, m_lastSize));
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
    if (row < 0 || row >= recordCount())
        return;
    m_eof = false;
    const int column = std::max(0, m_cursor.currentIndex().column());
    m_cursor.setCurrentIndex(m_model.index(row, column),
                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void List::first()
{
    m_eof = recordCount() == 0;
    setRow(0);
}

void List::last()
{
    setRow(recordCount() - 1);
    m_eof = recordCount() == 0;
}

void List::next()
{
    if (row() + 1 < recordCount())
        setRow(row() + 1);
    else
        m_eof = true;
}

void List::prior()
{
    if (row() > 0)
        setRow(row() - 1);
}

bool List::locate(const QString &field, const QString &text, Match match)
{
    const int column = fieldIndex(field);
    if (column < 0)
        throw DbError(QStringLiteral("В списке %1 нет поля %2").arg(m_name, field));
    // A whole text compares as its UTF-8 bytes against the cells' own bytes: a
    // cell begins with (or equals) the text exactly when its bytes begin with
    // (or equal) the text's. A text with half a character, or with the sign that
    // stands for undecodable bytes, compares as decoded text.
    if (!text.isValidUtf16() || text.contains(QChar::ReplacementCharacter)) {
        return locateIf([&](int r) {
            const QString value = m_model.text(r, column);
            return match == Match::Exact ? value == text : value.startsWith(text, Qt::CaseSensitive);
        });
    }
    const QByteArray bytes = text.toUtf8();
    const std::string_view wanted(bytes.constData(), size_t(bytes.size()));
    const int count = recordCount();
    for (int r = 0; r < count; ++r) {
        std::string_view cell = m_model.bytes(r, column);
        // Decoding drops a byte order mark at a cell's start.
        if (cell.starts_with("\xEF\xBB\xBF"))
            cell.remove_prefix(3);
        if (match == Match::Exact ? cell == wanted : cell.starts_with(wanted)) {
            setRow(r);
            return true;
        }
    }
    return false;
}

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
    if (column < 0)
        throw DbError(QStringLiteral("В списке %1 нет поля %2").arg(m_name, field));
    return m_model.text(row, column);
}

qint64 List::integer(const QString &field) const
{
    return text(field).toLongLong();
}
