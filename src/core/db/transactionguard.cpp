#include "transactionguard.h"

#include "dberror.h"

#include <QSqlError>

TransactionGuard::TransactionGuard(QSqlDatabase db) : m_db(std::move(db))
{
    if (!m_db.transaction())
        throw DbError(m_db, m_db.lastError());
}

TransactionGuard::~TransactionGuard()
{
    if (!m_done)
        m_db.rollback();
}

void TransactionGuard::commit()
{
    if (!m_db.commit())
        throw DbError(m_db, m_db.lastError());
    m_done = true;
}
