/*
 * Runs the demo script from the program's resources in one transaction. The script is cut where a
 * semicolon ends a line, blank and "--" lines are dropped, and the first failing statement throws
 * DbError before commit is reached.
 */
#include "demodata.h"

#include "dberror.h"
#include "transactionguard.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

void loadDemoData(const QSqlDatabase &db)
{
    QFile file(QStringLiteral(":/data/demo.sql"));
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("Нет демонстрационных данных в программе"));
    const QString script = QString::fromUtf8(file.readAll());

    TransactionGuard guard(db);
    QSqlQuery query(db);
    // A semicolon not followed by a line break stays inside its statement.
    for (const QString &statement : script.split(QStringLiteral(";\n"), Qt::SkipEmptyParts)) {
        QStringList lines = statement.split(QChar('\n'));
        lines.removeIf(
            [](const QString &line) { return line.trimmed().isEmpty() || line.startsWith(QStringLiteral("--")); });
        if (lines.isEmpty())
            continue;
        if (!query.exec(lines.join(QChar('\n'))))
            throw DbError(db, query.lastError());
    }
    guard.commit();
}
