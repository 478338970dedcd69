#pragma once

#include <QSqlDatabase>

// Runs the statements of one command as one transaction: commit() keeps them,
// leaving the scope without commit() rolls every one of them back.
class TransactionGuard
{
public:
    explicit TransactionGuard(QSqlDatabase db);
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard &) = delete;
    TransactionGuard &operator=(const TransactionGuard &) = delete;

    void commit();

private:
    QSqlDatabase m_db;
    bool m_done = false;
};
