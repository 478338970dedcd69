#include "transactionguard.h"

#include "dberror.h"
#include "filechecks.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// Runs a transaction statement as a query of its own: its failure then carries
// SQLite's code (a full disk, a lock), which the driver's own calls leave out.
void run(const QSqlDatabase &db, const QString &statement)
{
    QSqlQuery query(db);
    if (!query.exec(statement))
        throw DbError(db, query.lastError());
}

}  // namespace

// The write lock is taken at the start: a transaction that read first and asked for
// the lock only at its first write would be refused at once when another program
// wrote meanwhile, where waiting its turn at the start (the busy timeout) succeeds.
TransactionGuard::TransactionGuard(QSqlDatabase db) : m_db(std::move(db))
{
    requireWritable(m_db);
    run(m_db, QStringLiteral("begin immediate"));
}

TransactionGuard::~TransactionGuard()
{
    if (!m_done)
        QSqlQuery(m_db).exec(QStringLiteral("rollback"));
}

void TransactionGuard::commit()
{
    run(m_db, QStringLiteral("commit"));
    m_done = true;
}
