#include "list.h"

#include "database.h"
#include "dberror.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

QString orderedStatement(const QString &statement, const QString &field)
{
    const qsizetype at = statement.indexOf(QStringLiteral("order by"));
    qsizetype end = at >= 0 ? at : statement.size();
    // The blanks before the cut go too, or every sort would add one more.
    while (end > 0 && statement.at(end - 1).isSpace())
        --end;
    return statement.left(end) + QStringLiteral(" order by ") + field + QStringLiteral(" asc");
}

List::List(const Database &db, QString name, QString statement, QObject *parent)
    : QObject(parent), m_db(db), m_name(std::move(name)), m_statement(std::move(statement)), m_cursor(&m_model)
{
    setObjectName(m_name);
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
    const QSqlDatabase db = m_db.connection();
    if (!db.isOpen())
        throw DbError(QStringLiteral("Нет соединения с базой данных"));
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(m_statement))
        throw DbError(query.lastError().text());
    for (const QVariant &value : m_values)
        query.addBindValue(value);
    if (!query.exec())
        throw DbError(query.lastError().text());

    const QSqlRecord record = query.record();
    QStringList fields;
    const int columns = record.count();
    for (int i = 0; i < columns; ++i)
        fields.append(record.fieldName(i));
    std::vector<ListModel::Record> rows;
    while (query.next()) {
        ListModel::Record row;
        row.reserve(columns);
        for (int i = 0; i < columns; ++i)
            row.append(query.value(i));
        rows.push_back(std::move(row));
    }
    if (query.lastError().isValid())
        throw DbError(query.lastError().text());
    m_model.reset(std::move(fields), std::move(rows));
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
    return locateIf([&](int r) {
        const QString value = m_model.value(r, column).toString();
        return match == Match::Exact ? value == text : value.startsWith(text, Qt::CaseSensitive);
    });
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
    return m_model.value(row, column).toString();
}

qint64 List::integer(const QString &field) const
{
    return text(field).toLongLong();
}
