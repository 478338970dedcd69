/*
 * Turns failures of the database into DbError values that carry a kind, the file's path and
 * SQLite's result code, and keeps on the connection's driver whether its writes are refused. Each
 * constructor ends in the message constructor; the connection's one reads the native code, takes
 * the kind from kindOf and, on a connection with refused writes, counts a read-only failure as
 * damage. userMessage, details and reason derive their texts from the kind and the code.
 * notWritten recasts a failure as one of writing a file and stores its own text and details, which
 * take precedence over the derived ones.
 */
#include "dberror.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Kept on the driver, which every copy of a connection shares.
constexpr char kRefusal[] = "c_tamrik_writes_refused";

// SQLite's primary result codes that tell what is wrong with the file.
constexpr int kBusy = 5;
constexpr int kLocked = 6;
constexpr int kReadOnly = 8;
constexpr int kNoMemory = 7;
constexpr int kIoError = 10;
constexpr int kCorrupt = 11;
constexpr int kFull = 13;
constexpr int kCannotOpen = 14;
constexpr int kTooBig = 18;
constexpr int kNotADatabase = 26;

// The meaning of SQLite's codes that tell of the file or the machine rather than
// of the statement; empty for the others.
QString engineReason(int code)
{
    // The mask keeps the primary code of an extended one, so 266 masks to 10 and gives the disk
    // text.
    switch (code & 0xff) {
    case kNoMemory:
        return QStringLiteral("не хватает памяти");
    case kIoError:
        return QStringLiteral("ошибка чтения или записи на диске");
    case kCannotOpen:
        return QStringLiteral("файл не открывается");
    case kTooBig:
        return QStringLiteral("значение слишком велико");
    default:
        return {};
    }
}

}  // namespace

DbError::DbError(const QString &message, Kind kind, QString path)
    : std::runtime_error(message.toStdString()), m_kind(kind), m_path(std::move(path))
{}

// The native code comes as text; a non-numeric one reads as 0, which kindOf maps to Failed.
DbError::DbError(const QSqlDatabase &db, const QSqlError &error)
    : DbError(error.nativeErrorCode().toInt(), error.text(), db.databaseName())
{
    // refuseWrites turns on query_only, so a refused write fails with SQLite's read-only code;
    // that is the refusal rather than the file's permissions, hence Damaged.
    if (m_kind == Kind::ReadOnly && !writesRefused(db).isEmpty())
        m_kind = Kind::Damaged;
}

// The delegated constructor leaves m_code at 0, so the code is stored afterwards.
DbError::DbError(int sqliteCode, const QString &engineText, QString path)
    : DbError(engineText, kindOf(sqliteCode), std::move(path))
{
    m_code = sqliteCode;
}

DbError::Kind DbError::kindOf(int sqliteCode)
{
    switch (sqliteCode & 0xff) {
    case kBusy:
    case kLocked:
        return Kind::Busy;
    case kReadOnly:
        return Kind::ReadOnly;
    case kCorrupt:
    case kNotADatabase:
        return Kind::Damaged;
    case kFull:
        return Kind::DiskFull;
    default:
        return Kind::Failed;
    }
}

// Only notWritten sets m_told. A Failed error falls through to the engine's reason for its code,
// and only then to the raw message.
QString DbError::userMessage() const
{
    if (!m_told.isEmpty())
        return m_told;
    const QString file = QDir::toNativeSeparators(m_path);
    switch (m_kind) {
    case Kind::Damaged:
        return QStringLiteral("База данных повреждена, изменения не сохраняются.\nФайл: %1").arg(file);
    case Kind::Busy:
        return QStringLiteral(
                   "База данных занята другой программой: %1\nЗакройте другую программу, "
                   "работающую с этим файлом, и повторите.")
            .arg(file);
    case Kind::ReadOnly:
        return QStringLiteral(
                   "Файл базы данных только для чтения: %1\nИзменение не сохранено. Разрешите "
                   "запись в файл и в его папку и повторите.")
            .arg(file);
    case Kind::DiskFull:
        return QStringLiteral("Диск заполнен: файл %1 не записан").arg(file);
    case Kind::Failed:
        break;
    }
    if (const QString reason = engineReason(m_code); !reason.isEmpty())
        return QStringLiteral("База данных %1: %2").arg(file, reason);
    return message();
}

// Without a stored text, the message appears here only when userMessage replaced it; a Failed
// error with no engine reason gets empty details, as its message is already shown.
QString DbError::details() const
{
    if (!m_told.isEmpty())
        return m_details;
    return message() == userMessage() ? QString() : message();
}

QString DbError::reason() const
{
    switch (m_kind) {
    case Kind::Damaged:
        return QStringLiteral("файл поврежден");
    case Kind::Busy:
        return QStringLiteral("файл занят другой программой");
    case Kind::ReadOnly:
        return QStringLiteral("нет права записи");
    case Kind::DiskFull:
        return QStringLiteral("диск заполнен");
    case Kind::Failed:
        break;
    }
    const QString reason = engineReason(m_code);
    return reason.isEmpty() ? message() : reason;
}

// For a Busy error on file F the text reads "Файл F не записан: файл занят другой программой",
// with the engine's text as details; m_code is kept so the copy's reason stays the same.
DbError DbError::notWritten(const QString &target) const
{
    const QString file = QDir::toNativeSeparators(target);
    const QString told = m_kind == Kind::DiskFull ? QStringLiteral("Диск заполнен: файл %1 не записан").arg(file)
                                                  : QStringLiteral("Файл %1 не записан: %2").arg(file, reason());
    DbError error(told, m_kind, target);
    error.m_code = m_code;
    error.m_told = told;
    // When reason fell back to the message itself, repeating it as details would say it twice.
    error.m_details = reason() == message() ? QString() : message();
    return error;
}

void refuseWrites(const QSqlDatabase &db, const QString &reason)
{
    if (QSqlDriver *driver = db.driver())
        driver->setProperty(kRefusal, reason);
    // SQLite's own guard as well, for any statement that does not ask first.
    if (db.isOpen())
        QSqlQuery(db).exec(reason.isEmpty() ? QStringLiteral("pragma query_only = 0")
                                            : QStringLiteral("pragma query_only = 1"));
}

// A connection without a driver counts as not refused.
QString writesRefused(const QSqlDatabase &db)
{
    const QSqlDriver *driver = db.driver();
    return driver ? driver->property(kRefusal).toString() : QString();
}
