/*
 * Runs `cmake --install` on the build directory named by C_TAMRIK_BUILD_DIR, placing the files
 * under the given prefix. It returns an empty text on success, or otherwise the messages cmake
 * printed.
 */
#include "installtree.h"

#include <QProcess>

QString installInto(const QString &prefix)
{
    QProcess cmake;
    // Merging the channels means the returned text holds both normal and error output.
    cmake.setProcessChannelMode(QProcess::MergedChannels);
    cmake.start(QStringLiteral(C_TAMRIK_CMAKE),
                {QStringLiteral("--install"), QStringLiteral(C_TAMRIK_BUILD_DIR), QStringLiteral("--prefix"), prefix});
    // Waits at most 120 seconds before reporting that the install did not end.
    if (!cmake.waitForFinished(120000))
        return QStringLiteral("cmake --install did not end");
    const QString printed = QString::fromLocal8Bit(cmake.readAll());
    // A crash or a nonzero exit code counts as failure, and a fixed message is used when cmake
    // printed nothing.
    if (cmake.exitStatus() != QProcess::NormalExit || cmake.exitCode() != 0)
        return printed.isEmpty() ? QStringLiteral("cmake --install failed") : printed;
    return {};
}
