#include "backup.h"

#include "dberror.h"
#include "filechecks.h"
#include "files/fileerror.h"
#include "files/progress.h"
#include "files/savedfile.h"
#include "schema.h"
#include "sqlitehandle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <memory>
#include <sqlite3.h>

namespace {

// How long a copy waits for another program that is writing the source.
constexpr int kBusyWaitMs = 10000;
constexpr int kBusyStepMs = 50;
// Pages copied between two reports of a copy's progress.
constexpr int kPagesPerStep = 256;

QString errorText(sqlite3 *db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

// Owns a connection of its own to a file or to memory.
class Connection
{
public:
    Connection(const QString &path, int flags)
    {
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, flags, nullptr);
        if (rc != SQLITE_OK) {
            const QString reason = m_db ? errorText(m_db) : QString::fromUtf8(sqlite3_errstr(rc));
            sqlite3_close(m_db);
            throw DbError(rc, QStringLiteral("Файл %1 не открыт: %2").arg(path, reason), path);
        }
        sqlite3_busy_timeout(m_db, kBusyWaitMs);
    }
    ~Connection() { sqlite3_close(m_db); }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    sqlite3 *handle() const { return m_db; }

private:
    sqlite3 *m_db = nullptr;
};

// Copies every page of the source's main database into the destination's (the
// file named target), waiting while another connection holds a lock. The
// destination's change is one transaction, committed with the last page: a copy
// stopped on the progress's word (WorkCancelled) leaves the destination as it was.
void copyPages(sqlite3 *source, sqlite3 *destination, const QString &target, const Progress &progress = {})
{
    sqlite3_backup *backup = sqlite3_backup_init(destination, "main", source, "main");
    if (!backup)
        throw DbError(sqlite3_errcode(destination), errorText(destination), target);
    int rc = SQLITE_OK;
    for (int waited = 0;;) {
        rc = sqlite3_backup_step(backup, progress ? kPagesPerStep : -1);
        if (rc == SQLITE_OK) {
            const int total = sqlite3_backup_pagecount(backup);
            if (progress && !progress(total - sqlite3_backup_remaining(backup), total)) {
                sqlite3_backup_finish(backup);
                throw WorkCancelled();
            }
            continue;
        }
        if ((rc != SQLITE_BUSY && rc != SQLITE_LOCKED) || waited >= kBusyWaitMs)
            break;
        sqlite3_sleep(kBusyStepMs);
        waited += kBusyStepMs;
    }
    sqlite3_backup_finish(backup);
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
        throw DbError(QStringLiteral("База данных занята другой программой; повторите позже"));
    if (rc != SQLITE_DONE)
        throw DbError(rc, QString::fromUtf8(sqlite3_errstr(rc)), target);
}

// The rows of a statement's first column as texts.
QStringList firstColumn(sqlite3 *db, const QString &sql)
{
    sqlite3_stmt *statement = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &statement, nullptr) != SQLITE_OK)
        throw DbError(errorText(db));
    QStringList values;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
        values.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0))));
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE)
        throw DbError(sqlite3_extended_errcode(db), errorText(db), QString::fromUtf8(sqlite3_db_filename(db, "main")));
    return values;
}

QSet<QString> columnsOf(sqlite3 *db, const QString &table)
{
    QSet<QString> names;
    // The table name comes from the program's own schema list, never from the file.
    sqlite3_stmt *statement = nullptr;
    const QByteArray sql = QStringLiteral("select name from pragma_table_info(?)").toUtf8();
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &statement, nullptr) != SQLITE_OK)
        throw DbError(errorText(db));
    const QByteArray name = table.toUtf8();
    sqlite3_bind_text(statement, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    while (sqlite3_step(statement) == SQLITE_ROW)
        names.insert(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0))).toLower());
    sqlite3_finalize(statement);
    return names;
}

// The columns each table of the program's schema has, read from the schema itself.
const QList<QSet<QString>> &expectedColumns()
{
    static const QList<QSet<QString>> expected = [] {
        Connection memory(QStringLiteral(":memory:"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        for (const QString &statement : schema::createStatements()) {
            if (sqlite3_exec(memory.handle(), statement.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
                throw DbError(errorText(memory.handle()));
        }
        QList<QSet<QString>> columns;
        for (const QString &table : schema::kTables)
            columns.append(columnsOf(memory.handle(), table));
        return columns;
    }();
    return expected;
}

// DbError naming what is wrong unless the database is sound and of the program's schema.
// The engine's full check runs here, not the quick one: a copy is rare and is what a
// user relies on, and only the full check finds an index that disagrees with its table.
void checkDatabase(sqlite3 *db, const QString &path)
{
    const QString notOurs = QStringLiteral("Файл %1 не является базой данных c_tamrik: %2");
    // A database of ours that is damaged is told as such, the engine's finding on
    // a line of its own.
    const QString damaged = QStringLiteral("Файл %1 поврежден: проверка базы данных не пройдена\n%2");
    QStringList check;
    try {
        check = firstColumn(db, QStringLiteral("pragma integrity_check"));
    } catch (const DbError &error) {
        if ((error.code() & 0xff) == SQLITE_CORRUPT)
            throw DbError(damaged.arg(QDir::toNativeSeparators(path), error.message()), DbError::Kind::Failed, path);
        throw DbError(notOurs.arg(path, error.message()));
    }
    if (check != QStringList{QStringLiteral("ok")})
        throw DbError(damaged.arg(QDir::toNativeSeparators(path), check.value(0)), DbError::Kind::Failed, path);
    for (int i = 0; i < schema::kTables.size(); ++i) {
        const QString &table = schema::kTables.at(i);
        const QSet<QString> present = columnsOf(db, table);
        if (present.isEmpty())
            throw DbError(notOurs.arg(path, QStringLiteral("нет таблицы ") + table));
        for (const QString &column : expectedColumns().at(i)) {
            if (!present.contains(column))
                throw DbError(notOurs.arg(path, QStringLiteral("в таблице %1 нет столбца %2").arg(table, column)));
        }
    }
}

enum class Check {
    Sound,  // the copy must be a sound database of the program's schema
    AsItIs  // the copy keeps whatever the source holds, damage included
};

// The size of the database's file: its pages.
qint64 databaseSize(sqlite3 *db)
{
    return firstColumn(db, QStringLiteral("pragma page_count")).value(0).toLongLong()
           * firstColumn(db, QStringLiteral("pragma page_size")).value(0).toLongLong();
}

// Copies the source into the target through a file beside it, checked before it is
// renamed over the target when asked to.
void copyToFile(sqlite3 *source, const QString &target, Check check = Check::Sound, const Progress &progress = {})
{
    try {
        SavedFile saved(target);
        qint64 size = 0;
        {
            std::unique_ptr<Connection> copy;
            try {
                copy = std::make_unique<Connection>(saved.temporaryPath(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
                copyPages(source, copy->handle(), target, progress);
            } catch (const DbError &error) {
                throw error.notWritten(target);
            }
            if (check == Check::Sound)
                checkDatabase(copy->handle(), target);
            size = databaseSize(copy->handle());
        }
        saved.commitWrittenElsewhere(size);
    } catch (const FileError &error) {
        throw DbError(error.message(), error.diskFull() ? DbError::Kind::DiskFull : DbError::Kind::Failed, target);
    }
}

// DbError unless the path is a database file that a connection only reading can
// read: a missing or empty file is refused, a write cut off in it rolled back.
void requireFile(const QString &path)
{
    const QFileInfo file(path);
    if (!file.isFile())
        throw DbError(QStringLiteral("Нет файла %1").arg(QDir::toNativeSeparators(path)), DbError::Kind::Failed, path);
    if (file.size() == 0 && !QFileInfo::exists(path + QStringLiteral("-wal")))
        throw DbError(emptyFileText(path), DbError::Kind::Failed, path);
    recoverInterruptedWrite(path);
}

}  // namespace

void backupDatabase(const QSqlDatabase &connection, const QString &target, const Progress &progress)
{
    copyToFile(sqliteHandle(connection), target, Check::Sound, progress);
}

void backupDatabaseFile(const QString &source, const QString &target)
{
    requireFile(source);
    Connection from(source, SQLITE_OPEN_READONLY);
    checkDatabase(from.handle(), source);
    copyToFile(from.handle(), target);
}

void checkDatabaseFile(const QString &path)
{
    requireFile(path);
    Connection file(path, SQLITE_OPEN_READONLY);
    checkDatabase(file.handle(), path);
}

void restoreDatabase(const QSqlDatabase &connection, const QString &livePath, const QString &source,
                     const Progress &progress)
{
    sqlite3 *live = sqliteHandle(connection);
    requireFile(source);
    if (QFileInfo(source).canonicalFilePath() == QFileInfo(livePath).canonicalFilePath())
        throw DbError(QStringLiteral("Файл %1 и есть открытая база данных").arg(source));
    // The source is read whole into memory first: it may be the very file the
    // current content is about to be kept in.
    Connection copy(QStringLiteral(":memory:"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    {
        Connection from(source, SQLITE_OPEN_READONLY);
        checkDatabase(from.handle(), source);
        copyPages(from.handle(), copy.handle(), source, progressPart(progress, 0, 3));
    }
    // The current content is kept as it is: restoring is what a damaged file needs.
    copyToFile(live, restoreKeptPath(livePath), Check::AsItIs, progressPart(progress, 1, 3));
    copyPages(copy.handle(), live, livePath, progressPart(progress, 2, 3));
    // The file now holds the checked copy, so a refusal of writes found at start-up
    // (or at the first write) no longer applies, and the copy needs no check of its own.
    refuseWrites(connection, {});
    recordWholeFileCheck(connection, {});
}

QString defaultBackupName(const QDateTime &when)
{
    return QStringLiteral("c_tamrik-") + when.toString(QStringLiteral("yyyy-MM-dd_HH-mm")) + QStringLiteral(".db");
}

QString restoreKeptPath(const QString &livePath)
{
    return livePath + QStringLiteral(".bak");
}
