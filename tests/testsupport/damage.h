#pragma once

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QUuid>

// Test helpers that spoil a database file on disk the way a failing disk or a
// crashed program could.
namespace damage {

// The first page of the table (its root) in a file with no connection open,
// or 0 when it cannot be read.
inline int rootPage(const QString &path, const QString &table)
{
    const QString name = QUuid::createUuid().toString();
    int page = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            query.prepare(QStringLiteral("select rootpage from sqlite_master where name = ?"));
            query.addBindValue(table);
            if (query.exec() && query.next())
                page = query.value(0).toInt();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return page;
}

// Overwrites the table's first page with bytes no page holds; the schema stays
// readable, reading the table fails as a damaged file. False when it cannot.
inline bool spoilTable(const QString &path, const QString &table)
{
    constexpr int kPageSize = 4096;
    const int page = rootPage(path, table);
    QFile file(path);
    if (page < 2 || !file.open(QIODevice::ReadWrite) || !file.seek(qint64(page - 1) * kPageSize))
        return false;
    return file.write(QByteArray(kPageSize, char(0xFF))) == kPageSize;
}

}  // namespace damage
