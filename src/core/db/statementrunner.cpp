#include "statementrunner.h"

#include "dberror.h"
#include "filechecks.h"
#include "sqlitehandle.h"
#include "transactionguard.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <optional>
#include <sqlite3.h>

namespace {

// How many rows a batch runs between two reports of its progress.
constexpr qsizetype kProgressRows = 1000;

QSqlQuery prepare(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    if (!query.prepare(sql))
        throw DbError(db, query.lastError());
    return query;
}

// Errors carry the connection, so that a file that refuses the change (damaged,
// held by another program, read-only, on a full disk) is reported as such.
void bindAndExec(QSqlQuery &query, const QSqlDatabase &db, const QVariantList &values)
{
    for (qsizetype i = 0; i < values.size(); ++i)
        query.bindValue(int(i), values.at(i));
    if (!query.exec())
        throw DbError(db, query.lastError());
}

QSqlQuery run(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    requireWritable(db);
    QSqlQuery query = prepare(db, sql);
    bindAndExec(query, db, values);
    return query;
}

// The transaction a batch runs in: its own where none is open, otherwise a
// savepoint inside the command's, which undoes the batch's rows alone.
class BatchTransaction
{
public:
    explicit BatchTransaction(const QSqlDatabase &db) : m_db(db)
    {
        if (sqlite3_get_autocommit(sqliteHandle(db)) != 0)
            m_own.emplace(db);
        else
            statement(QStringLiteral("savepoint statement_batch"));
    }
    ~BatchTransaction()
    {
        if (m_own || m_done)
            return;
        QSqlQuery query(m_db);
        query.exec(QStringLiteral("rollback to statement_batch"));
        query.exec(QStringLiteral("release statement_batch"));
    }
    BatchTransaction(const BatchTransaction &) = delete;
    BatchTransaction &operator=(const BatchTransaction &) = delete;

    void commit()
    {
        if (m_own)
            m_own->commit();
        else
            statement(QStringLiteral("release statement_batch"));
        m_done = true;
    }

private:
    void statement(const QString &sql)
    {
        QSqlQuery query(m_db);
        if (!query.exec(sql))
            throw DbError(m_db, query.lastError());
    }

    QSqlDatabase m_db;
    std::optional<TransactionGuard> m_own;
    bool m_done = false;
};

}  // namespace

int StatementRunner::exec(const QString &sql, const QVariantList &values) const
{
    return run(m_db, sql, values).numRowsAffected();
}

qint64 StatementRunner::insert(const QString &sql, const QVariantList &values) const
{
    const QSqlQuery query = run(m_db, sql, values);
    bool ok = false;
    const qint64 id = query.lastInsertId().toLongLong(&ok);
    if (!ok)
        throw DbError(QStringLiteral("База данных не вернула номер новой записи"));
    return id;
}

int StatementRunner::execBatch(const QList<Row> &rows, const Progress &progress) const
{
    requireWritable(m_db);
    BatchTransaction transaction(m_db);
    int changed = 0;
    {
        // The statements are gone before the transaction ends, which may roll back.
        QHash<QString, QSqlQuery> prepared;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (i % kProgressRows == 0)
                reportProgress(progress, i, rows.size());
            const Row &row = rows.at(i);
            auto query = prepared.find(row.sql);
            if (query == prepared.end())
                query = prepared.insert(row.sql, prepare(m_db, row.sql));
            bindAndExec(*query, m_db, row.values);
            changed += query->numRowsAffected();
        }
    }
    reportProgress(progress, rows.size(), rows.size());
    transaction.commit();
    return changed;
}

int StatementRunner::execBatch(const QString &sql, const QList<QVariantList> &rows, const Progress &progress) const
{
    QList<Row> batch;
    batch.reserve(rows.size());
    for (const QVariantList &values : rows)
        batch.append({sql, values});
    return execBatch(batch, progress);
}
