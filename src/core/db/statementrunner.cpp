#include "statementrunner.h"

#include "dberror.h"
#include "filechecks.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

QSqlQuery run(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    requireWritable(db);
    QSqlQuery query(db);
    if (!query.prepare(sql))
        throw DbError(db, query.lastError());
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        throw DbError(db, query.lastError());
    return query;
}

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

void StatementRunner::execRows(const QString &sql, const QList<QVariantList> &rows) const
{
    if (rows.isEmpty())
        return;
    QSqlQuery query = run(m_db, sql, rows.first());
    for (qsizetype i = 1; i < rows.size(); ++i) {
        const QVariantList &values = rows.at(i);
        for (qsizetype v = 0; v < values.size(); ++v)
            query.bindValue(int(v), values.at(v));
        if (!query.exec())
            throw DbError(query.lastError().text());
    }
}
