/*
 * Turns system error numbers into short Russian reasons for messages about files that were not
 * written. Disk-full errors get a message of their own and a flag callers can test.
 */
#include "files/fileerror.h"

#include <QDir>
#include <cerrno>
#include <cstring>

// Known numbers map to fixed phrases. Any other number gives "системная ошибка", the number, and
// the system's own strerror text on the next line.
QString systemReason(int errnum)
{
    switch (errnum) {
    case ENOSPC:
    // EDQUOT is the user's quota running out, which is reported just like a full physical disk.
    case EDQUOT:
        return QStringLiteral("диск заполнен");
    case EACCES:
    case EPERM:
        return QStringLiteral("нет права записи");
    case EROFS:
        return QStringLiteral("диск только для чтения");
    case ENOENT:
        return QStringLiteral("нет такой папки");
    case ENOTDIR:
        return QStringLiteral("в пути есть файл вместо папки");
    case EISDIR:
        return QStringLiteral("на этом месте папка");
    case EFBIG:
        return QStringLiteral("файл больше, чем разрешает система");
    case EIO:
        return QStringLiteral("ошибка чтения или записи на диске");
    case ENAMETOOLONG:
        return QStringLiteral("слишком длинное имя");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("открыто слишком много файлов");
    case ETXTBSY:
    case EBUSY:
        return QStringLiteral("файл занят");
    default:
        break;
    }
    return QStringLiteral("системная ошибка %1\n%2").arg(errnum).arg(QString::fromLocal8Bit(std::strerror(errnum)));
}

// The path is shown with native separators. For example, ENOSPC gives "Диск заполнен: файл … не
// записан" with diskFull true. EACCES gives "Файл … не записан: нет права записи" with diskFull
// false.
FileError FileError::notWritten(const QString &path, int errnum)
{
    const QString file = QDir::toNativeSeparators(path);
    if (errnum == ENOSPC || errnum == EDQUOT)
        return FileError(QStringLiteral("Диск заполнен: файл %1 не записан").arg(file), true);
    return FileError(QStringLiteral("Файл %1 не записан: %2").arg(file, systemReason(errnum)));
}
