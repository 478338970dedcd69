#include "database.h"

#include "dberror.h"
#include "schema.h"
#include "transactionguard.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace {

QString nextConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("c_tamrik_%1").arg(counter.fetchAndAddRelaxed(1));
}

void createSchema(const QSqlDatabase &db)
{
    TransactionGuard guard(db);
    QSqlQuery query(db);
    for (const QString &statement : schema::createStatements()) {
        if (!query.exec(statement))
            throw DbError(query.lastError().text());
    }
    guard.commit();
}

void checkTables(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("select name from sqlite_master where type = 'table'")))
        throw DbError(query.lastError().text());
    QSet<QString> present;
    while (query.next())
        present.insert(query.value(0).toString().toLower());
    for (const QString &table : schema::kTables) {
        if (!present.contains(table))
            throw DbError(QStringLiteral("В базе данных нет таблицы %1").arg(table));
    }
}

}  // namespace

Database::Database() : m_name(nextConnectionName()) {}

Database::~Database()
{
    close();
    QSqlDatabase::removeDatabase(m_name);
}

void Database::open(const QString &path)
{
    close();
    m_path = path;
    const bool fresh = !QFileInfo::exists(path);
    QSqlDatabase db = QSqlDatabase::contains(m_name) ? QSqlDatabase::database(m_name, false)
                                                     : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(path);
    if (!db.open())
        throw DbError(db.lastError().text());
    try {
        if (fresh)
            createSchema(db);
        checkTables(db);
    } catch (...) {
        db.close();
        throw;
    }
}

void Database::close()
{
    if (QSqlDatabase::contains(m_name)) {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
}

bool Database::isOpen() const
{
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

void Database::createFile(const QString &path)
{
    if (QFileInfo::exists(path))
        throw DbError(QStringLiteral("Файл %1 уже существует").arg(path));
    Database db;
    db.open(path);
}

QSqlDatabase Database::connection() const
{
    return QSqlDatabase::database(m_name, false);
}
