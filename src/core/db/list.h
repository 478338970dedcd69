#pragma once

#include "listmodel.h"

#include <QItemSelectionModel>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

class Database;

// How many records and bytes of text a fetch is likely to bring: what the same
// list brought last time. Zero when nothing is known.
struct FetchSize
{
    int rows = 0;
    size_t text = 0;
};

// A named SELECT with a cursor. Opening runs the statement with its bound values,
// fetches every record and puts the cursor on the first one. The item model and
// its selection model are shared by every grid that shows the list, so all of
// them move one cursor.
class List : public QObject
{
    Q_OBJECT
public:
    enum class Match {
        Exact,
        Prefix
    };

    // The list makes itself known to the database for as long as it lives.
    List(const Database &db, QString name, QString statement, QObject *parent = nullptr);
    ~List() override;

    const QString &name() const { return m_name; }
    // The name in messages and as the object name, by which windows and tests find the list.
    void setName(const QString &name);
    const QString &statement() const { return m_statement; }
    const QVariantList &boundValues() const { return m_values; }
    // Replaces the statement; only a closed list takes a new one (DbError otherwise).
    void setStatement(const QString &sql, const QVariantList &values = {});

    void open();  // DbError when the statement fails; the list then stays closed
    void close();
    void reopen();
    bool isOpen() const { return m_open; }

    // Holds the list by the key field's values only, a whole number per record,
    // and fetches the records as they are read (see ListModel). A statement
    // without that field, or with a key that is no whole number, is held whole.
    // Takes effect at the next open.
    void setFetchByKey(const QString &keyField) { m_keyField = keyField; }

    // Re-reads the list ordered by one of its fields: the statement is cut before
    // its first "order by" and " order by FIELD asc" appended, filters kept.
    void sortBy(const QString &field);

    void first();
    void last();
    void next();
    void prior();
    bool eof() const { return m_eof; }
    int recordCount() const { return m_model.rowCount(); }
    bool hasCurrent() const { return row() >= 0; }
    int row() const;
    void setRow(int row);

    // Moves to the first record whose field equals, or begins with (case-sensitive),
    // the text; the cursor stays when none does.
    bool locate(const QString &field, const QString &text, Match match);
    // Moves to the first record the predicate accepts; the cursor stays when none does.
    bool locateIf(const std::function<bool(int row)> &accept);

    QStringList fieldNames() const { return m_model.fields(); }
    int fieldIndex(const QString &field) const { return m_model.fieldIndex(field); }
    // The current record's field; empty text or 0 without a current record.
    QString text(const QString &field) const;
    qint64 integer(const QString &field) const;
    QString text(int row, const QString &field) const;

    ListModel *model() { return &m_model; }
    QItemSelectionModel *cursor() { return &m_cursor; }

signals:
    void reopened();

private:
    const Database &m_db;
    QString m_name;
    QString m_statement;
    QVariantList m_values;
    bool m_open = false;
    bool m_eof = true;
    QString m_keyField;
    FetchSize m_lastSize;
    ListModel m_model;
    QItemSelectionModel m_cursor;
    std::weak_ptr<QList<List *>> m_registry;
};

// Runs a SELECT with its bound values on the connection and fetches every record,
// with room made at once for the expected size.
ListModel::Records fetchRecords(const QSqlDatabase &connection, const QString &sql, const QVariantList &values,
                                FetchSize expected = {});

// A list's key values in its order, with its field names; keyColumn is -1, and no
// key is read, when the statement has no such field, and when a key is no whole number.
struct KeyedList
{
    QStringList fields;
    int keyColumn = -1;
    std::vector<qint64> keys;
};
// `expected` is how many records the list held when it was last open.
KeyedList fetchKeys(const QSqlDatabase &connection, const QString &sql, const QVariantList &values, const QString &key,
                    int expected = 0);

// The statement cut before its first "order by" and the blanks before it, with
// " order by FIELD asc" appended; the field as sqlIdentifier writes it.
QString orderedStatement(const QString &statement, const QString &field);

// A column name as it may stand in a statement: a plain name that is no SQL
// keyword stands bare; any other is quoted, its quotes doubled, so a name read
// from a database file never becomes part of the statement's text.
QString sqlIdentifier(const QString &name);
