#include "filechecks.h"

#include "dberror.h"

#include <QDir>
#include <QFile>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlError>
#include <sqlite3.h>

namespace {

// Kept on the driver, which every copy of a connection shares.
constexpr char kChecked[] = "c_tamrik_whole_file_checked";

// Whether reading the file through a connection that only reads fails for a
// journal it may not roll back.
bool hasHotJournal(const QString &path)
{
    if (!QFile::exists(path + QStringLiteral("-journal")))
        return false;
    sqlite3 *db = nullptr;
    bool hot = false;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        const int rc = sqlite3_exec(db, "select count(*) from sqlite_master", nullptr, nullptr, nullptr);
        hot = rc == SQLITE_READONLY_ROLLBACK;
    }
    sqlite3_close(db);
    return hot;
}

// The engine's quick check of the whole file: empty when it is whole, otherwise
// its first finding. A check that cannot run (another program holds the file)
// raises its DbError and finds nothing.
QString quickCheck(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("pragma quick_check")) || !query.isActive()) {
        const DbError error(db, query.lastError());
        if (error.kind() != DbError::Kind::Damaged)
            throw error;
        return error.message();
    }
    QString first;
    bool more = false;
    if (query.next()) {
        first = query.value(0).toString();
        more = query.next();
    }
    if (query.lastError().isValid()) {
        const DbError error(db, query.lastError());
        if (error.kind() != DbError::Kind::Damaged)
            throw error;
        return error.message();
    }
    return first == QStringLiteral("ok") && !more ? QString() : first;
}

}  // namespace

QString emptyFileText(const QString &path)
{
    return QStringLiteral("%1: файл пуст: это не база данных c_tamrik").arg(QDir::toNativeSeparators(path));
}

void recoverInterruptedWrite(const QString &path)
{
    if (!hasHotJournal(path))
        return;
    sqlite3 *db = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, 1000);
        // The first read of a connection that may write rolls the journal back.
        rc = sqlite3_exec(db, "select count(*) from sqlite_master", nullptr, nullptr, nullptr);
    }
    const QString engineText = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    sqlite3_close(db);
    if (rc == SQLITE_OK && !hasHotJournal(path))
        return;
    DbError cause(rc, engineText, path);
    throw DbError(QStringLiteral("Файл базы данных %1 требует восстановления: запись в него была прервана (%2).\n"
                                 "Откройте его в программе c_tamrik с правом записи в файл и его папку: "
                                 "программа восстановит его.")
                      .arg(QDir::toNativeSeparators(path), cause.reason()),
                  DbError::Kind::Failed, path);
}

void recordWholeFileCheck(const QSqlDatabase &db, const QString &damage)
{
    if (QSqlDriver *driver = db.driver())
        driver->setProperty(kChecked, true);
    if (!damage.isEmpty())
        refuseWrites(db, damage);
}

void forgetWholeFileCheck(const QSqlDatabase &db)
{
    if (QSqlDriver *driver = db.driver())
        driver->setProperty(kChecked, false);
}

void requireWritable(const QSqlDatabase &db)
{
    if (const QString reason = writesRefused(db); !reason.isEmpty())
        throw DbError(reason, DbError::Kind::Damaged, db.databaseName());
    if (!db.isOpen())
        throw DbError(QStringLiteral("Нет соединения с базой данных"));
    const QSqlDriver *driver = db.driver();
    if (driver->property(kChecked).toBool())
        return;
    const QString damage = quickCheck(db);
    recordWholeFileCheck(db, damage);
    if (!damage.isEmpty())
        throw DbError(damage, DbError::Kind::Damaged, db.databaseName());
}
