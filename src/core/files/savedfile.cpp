#include "files/savedfile.h"

#include "files/fileerror.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <filesystem>
#include <system_error>

SavedFile::SavedFile(const QString &target) : m_target(target)
{
    const QFileInfo info(target);
    QTemporaryFile reserved(info.absolutePath() + QStringLiteral("/.") + info.fileName()
                            + QStringLiteral(".XXXXXX.part"));
    reserved.setAutoRemove(false);
    if (!reserved.open())
        throw FileError(QStringLiteral("Файл %1 не записан: %2").arg(target, reserved.errorString()));
    m_temporary = reserved.fileName();
    reserved.close();
    // The finished file is readable by others like any file the user saves.
    QFile::setPermissions(m_temporary, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                           | QFileDevice::ReadOther);
}

SavedFile::~SavedFile()
{
    if (!m_committed)
        QFile::remove(m_temporary);
}

void SavedFile::commit()
{
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(m_temporary.toStdU16String()),
                            std::filesystem::path(m_target.toStdU16String()), error);
    if (error)
        throw FileError(
            QStringLiteral("Файл %1 не записан: %2").arg(m_target, QString::fromLocal8Bit(error.message())));
    m_committed = true;
}
