#pragma once

#include "files/progress.h"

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
    // One row of a batch: a statement and the values bound to it.
    struct Row
    {
        QString sql;
        QVariantList values;
    };

    explicit StatementRunner(QSqlDatabase db = {}) : m_db(std::move(db)) {}
    void setConnection(QSqlDatabase db) { m_db = std::move(db); }
    QSqlDatabase connection() const { return m_db; }

    // Runs the statement; returns the number of rows it changed.
    int exec(const QString &sql, const QVariantList &values = {}) const;
    // Runs an insert; returns the id the database gave the new row.
    qint64 insert(const QString &sql, const QVariantList &values = {}) const;
    // Runs the rows in turn as one change: each statement is prepared once and run
    // for every row that names it, inside one transaction, so that every row is
    // written or none. Inside a transaction the command holds already the rows join
    // it, and a failing row undoes the batch's rows alone. The failing row's error
    // is raised. The progress follows the rows run; when it says stop, WorkCancelled
    // is raised and the rows are undone. Returns the number of rows the statements
    // changed.
    int execBatch(const QList<Row> &rows, const Progress &progress = {}) const;
    // The same, one statement run for each set of values.
    int execBatch(const QString &sql, const QList<QVariantList> &rows, const Progress &progress = {}) const;

private:
    QSqlDatabase m_db;
};
