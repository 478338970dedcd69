#include "transactionguard.h"

#include "dberror.h"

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

TransactionGuard::TransactionGuard(QSqlDatabase db) : m_db(std::move(db))
{
    run(m_db, QStringLiteral("begin"));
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
