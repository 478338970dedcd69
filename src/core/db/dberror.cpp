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
constexpr int kCorrupt = 11;
constexpr int kNotADatabase = 26;

}  // namespace

DbError::DbError(const QString &message, Kind kind, QString path)
    : std::runtime_error(message.toStdString()), m_kind(kind), m_path(std::move(path))
{}

DbError::DbError(const QSqlDatabase &db, const QSqlError &error)
    : DbError(error.text(), kindOf(error.nativeErrorCode().toInt()), db.databaseName())
{
    if (m_kind == Kind::ReadOnly && !writesRefused(db).isEmpty())
        m_kind = Kind::Damaged;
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
    default:
        return Kind::Failed;
    }
}

QString DbError::userMessage() const
{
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
    case Kind::Failed:
        break;
    }
    return message();
}

QString DbError::details() const
{
    return m_kind == Kind::Failed ? QString() : message();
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

QString writesRefused(const QSqlDatabase &db)
{
    const QSqlDriver *driver = db.driver();
    return driver ? driver->property(kRefusal).toString() : QString();
}
