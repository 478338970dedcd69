#include "files/datalocation.h"

#include "files/fileerror.h"
#include "files/savedfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace DataLocation {

QString deliveredFolder(const QString &programFolder)
{
    const QString delivered =
        QDir::cleanPath(QDir(programFolder).absoluteFilePath(QStringLiteral("../share/c_tamrik")));
    return QFileInfo(delivered).isDir() ? delivered : QString();
}

QString dataFolder(const QString &programFolder)
{
    // The user's data folder by the freedesktop rule, whatever organisation name
    // the application carries.
    const QString folder =
        deliveredFolder(programFolder).isEmpty()
            ? QDir(programFolder).absolutePath()
            : QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/c_tamrik");
    return QDir::toNativeSeparators(QDir::cleanPath(folder)) + QDir::separator();
}

QString prepareDataFolder(const QString &programFolder)
{
    const QString folder = dataFolder(programFolder);
    const QString delivered = deliveredFolder(programFolder);
    if (delivered.isEmpty() || !QDir().mkpath(folder))
        return folder;
    const QString target = folder + kTemplateFile;
    QFile source(QDir(delivered).filePath(kTemplateFile));
    if (QFileInfo::exists(target) || !source.open(QIODevice::ReadOnly))
        return folder;
    // Written whole or not at all, and never over a template that appeared
    // meanwhile (a second copy of the program starting at the same moment).
    try {
        SavedFile copy(target);
        copy.write(source.readAll());
        copy.commit(SavedFile::Placing::OnlyWhereNone);
    } catch (const FileError &) {
        // Without a template the program says where it looked when asked to print.
    }
    return folder;
}

}  // namespace DataLocation
