#pragma once

#include <QSqlDatabase>

// Runs the statements of one command as one transaction: commit() keeps them,
// leaving the scope without commit() rolls every one of them back. It holds the
// file's write lock from its start, waiting (the connection's busy timeout) while
// another program writes.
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
