#include "database.h"

#include "dberror.h"
#include "filechecks.h"
#include "files/fileerror.h"
#include "files/savedfile.h"
#include "schema.h"
#include "transactionguard.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlDriver>
#include <sqlite3.h>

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
            throw DbError(db, query.lastError());
    }
    guard.commit();
}

void checkTables(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("select name from sqlite_master where type = 'table'")))
        throw DbError(db, query.lastError());
    QSet<QString> present;
    while (query.next())
        present.insert(query.value(0).toString().toLower());
    for (const QString &table : schema::kTables) {
        if (!present.contains(table))
            throw DbError(QStringLiteral("В базе данных нет таблицы %1").arg(table), DbError::Kind::Damaged,
                          db.databaseName());
    }
}

bool isReadOnly(const QSqlDatabase &db)
{
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return true;
    sqlite3 *sqlite = *static_cast<sqlite3 *const *>(handle.constData());
    return !sqlite || sqlite3_db_readonly(sqlite, "main") != 0;
}

// Adds the indexes that keep a look-up by name, and the lines of one order, from
// reading whole tables. Only a file opened for writing whose tables are all there
// gets them, and only after the engine's quick check finds it whole; a file that
// has them all is not written at all. A file they cannot be added to (another
// program holds it, say) opens without them: they speed the program up and decide
// nothing, so their failure is no failure of the opening.
void addIndexes(const QSqlDatabase &db)
{
    if (isReadOnly(db))
        return;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("select name from sqlite_master where type = 'index'")))
        return;
    QSet<QString> present;
    while (query.next())
        present.insert(query.value(0).toString());
    QStringList missing;
    for (const schema::Index &index : schema::indexes()) {
        if (!present.contains(index.name))
            missing.append(index.statement);
    }
    if (missing.isEmpty())
        return;
    if (!query.exec(QStringLiteral("pragma quick_check")) || !query.next())
        return;
    const QString first = query.value(0).toString();
    const bool whole = first == QStringLiteral("ok") && !query.next();
    query.finish();
    // The check is the one the first write would make.
    recordWholeFileCheck(db, whole ? QString() : first);
    if (!whole)
        return;
    try {
        TransactionGuard guard(db);
        for (const QString &statement : std::as_const(missing)) {
            if (!query.exec(statement))
                return;
        }
        guard.commit();
    } catch (const DbError &) {
    }
}

// A path that holds no data: no file, or an empty one (what a creation killed
// before its first write leaves). An empty file beside a write-ahead log is not
// empty: its pages are in the log.
bool holdsNoData(const QString &path)
{
    const QFileInfo file(path);
    if (!file.exists())
        return true;
    const QFileInfo log(path + QStringLiteral("-wal"));
    return file.isFile() && file.size() == 0 && (!log.exists() || log.size() == 0);
}

// DbError unless path is a file that may hold a database: a missing file, another
// kind of file (a folder, a pipe that would block the opening) and an empty one are
// refused. Only the program's start completes an empty file.
void requireDatabaseFile(const QString &path)
{
    const QFileInfo file(path);
    if (!file.exists())
        throw DbError(QStringLiteral("Нет файла %1").arg(QDir::toNativeSeparators(path)), DbError::Kind::Failed, path);
    if (!file.isFile())
        throw DbError(QStringLiteral("%1 не является файлом").arg(QDir::toNativeSeparators(path)),
                      DbError::Kind::Failed, path);
    if (holdsNoData(path))
        throw DbError(emptyFileText(path), DbError::Kind::Failed, path);
}

// The size of the open database's file: its pages.
qint64 fileSize(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    qint64 size = 1;
    for (const QString &pragma : {QStringLiteral("pragma page_count"), QStringLiteral("pragma page_size")}) {
        if (!query.exec(pragma) || !query.next())
            throw DbError(db, query.lastError());
        size *= query.value(0).toLongLong();
    }
    return size;
}

// Serialises the programs that create one database file: the second one waits and
// then finds the first one's file. A lock left by a killed program is taken over.
class CreationLock
{
public:
    explicit CreationLock(const QString &path) : m_lock(path + QStringLiteral(".lock"))
    {
        if (m_lock.tryLock(30000))
            return;
        if (m_lock.error() == QLockFile::LockFailedError)
            throw DbError(QStringLiteral("Файл базы данных %1 создаёт другая программа").arg(path));
        throw DbError(QStringLiteral("Нет права создать файл базы данных %1").arg(path));
    }

private:
    QLockFile m_lock;
};

}  // namespace

// Builds the file under a temporary name beside the path and puts it in place.
// Runs under the creation lock and only while the path holds no data. Temporary
// files of creations that were killed are removed first.
void Database::build(const QString &path, const Fill &fill)
{
    const QFileInfo target(path);
    const QDir folder = target.absoluteDir();
    const QString stem = target.fileName() + QStringLiteral(".new-");
    for (const QString &left : folder.entryList({stem + QStringLiteral("*")}, QDir::Files | QDir::Hidden))
        QFile::remove(folder.filePath(left));
    SavedFile::removeLeftovers(path, 0);

    try {
        SavedFile saved(path);
        qint64 size = 0;
        {
            Database db;
            db.connect(saved.temporaryPath(), Access::NewSchema);
            if (fill)
                fill(db.connection());
            size = fileSize(db.connection());
        }
        if (target.exists()) {
            // An empty file is replaced; a journal beside it belongs to the creation
            // that never finished and would be played back into the new file.
            QFile::remove(path + QStringLiteral("-journal"));
            saved.commitWrittenElsewhere(size, SavedFile::Placing::Replace);
        } else {
            saved.commitWrittenElsewhere(size, SavedFile::Placing::OnlyWhereNone);
        }
    } catch (const FileError &error) {
        throw DbError(error.message(), error.diskFull() ? DbError::Kind::DiskFull : DbError::Kind::Failed, path);
    } catch (const DbError &error) {
        // Whatever stopped it, the file was not made.
        throw error.notWritten(path);
    }
}

Database::Database() : m_name(nextConnectionName())
{}

Database::~Database()
{
    close();
    QSqlDatabase::removeDatabase(m_name);
}

void Database::open(const QString &path)
{
    requireDatabaseFile(path);
    connect(path, Access::ReadWrite);
}

void Database::openAtStart(const QString &path)
{
    if (holdsNoData(path)) {
        CreationLock lock(path);
        if (holdsNoData(path))
            build(path, {});
    }
    connect(path, Access::ReadWrite);
}

void Database::openReadOnly(const QString &path)
{
    requireDatabaseFile(path);
    recoverInterruptedWrite(path);
    connect(path, Access::ReadOnly);
}

void Database::connect(const QString &path, Access access)
{
    close();
    m_path = path;
    QSqlDatabase db = QSqlDatabase::contains(m_name) ? QSqlDatabase::database(m_name, false)
                                                     : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(path);
    // A file another program holds is reported after a second, not after Qt's five.
    db.setConnectOptions(access == Access::ReadOnly ? QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=1000")
                                                    : QStringLiteral("QSQLITE_BUSY_TIMEOUT=1000"));
    refuseWrites(db, {});
    forgetWholeFileCheck(db);
    if (!db.open())
        throw DbError(db, db.lastError());
    try {
        if (access == Access::NewSchema)
            createSchema(db);
        checkTables(db);
        if (access != Access::ReadOnly)
            addIndexes(db);
    } catch (const DbError &error) {
        // A file another program holds stays open: it can be read once it is free.
        if (error.kind() != DbError::Kind::Busy)
            db.close();
        throw;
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

void Database::createFile(const QString &path, const Fill &fill)
{
    CreationLock lock(path);
    if (QFileInfo::exists(path))
        throw DbError(QStringLiteral("Файл %1 уже существует").arg(QDir::toNativeSeparators(path)));
    build(path, fill);
}

QSqlDatabase Database::connection() const
{
    return QSqlDatabase::database(m_name, false);
}
