#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

// Runs modifying statements. Every value travels as a bound parameter ("?"),
// never inside the statement text; a failure raises DbError, whose kind tells a
// file that refused the change (damaged, locked, read-only) from a failing
// statement. On a connection whose writes are refused nothing is run, nor on a
// file that fails the whole-file check made before the connection's first write.
class StatementRunner
{
public:
    explicit StatementRunner(QSqlDatabase db = {}) : m_db(std::move(db)) {}
    void setConnection(QSqlDatabase db) { m_db = std::move(db); }
    QSqlDatabase connection() const { return m_db; }

    // Runs the statement; returns the number of rows it changed.
    int exec(const QString &sql, const QVariantList &values = {}) const;
    // Runs an insert; returns the id the database gave the new row.
    qint64 insert(const QString &sql, const QVariantList &values = {}) const;
    // Runs one statement, prepared once, for each set of values in turn.
    void execRows(const QString &sql, const QList<QVariantList> &rows) const;

private:
    QSqlDatabase m_db;
};
