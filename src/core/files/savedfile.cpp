/*
 * Writes a file under a temporary name in the target's folder and puts it in place only once it is
 * complete. write collects bytes in a 64 KiB buffer and flushes them through FileLayer. The first
 * failure is kept and raised again on every later write. commit flushes, checks the size, syncs,
 * closes, then renames over the target or only where none exists, and syncs the folder. Until the
 * rename succeeds, the destructor deletes the temporary file and any journal beside it, so the
 * target keeps its old content.
 */
#include "files/savedfile.h"

#include "files/fileerror.h"
#include "files/filelayer.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Writes reach the disk in pieces of this size.
constexpr qsizetype kBufferSize = 64 * 1024;
// mkostemps is told this suffix's length so it replaces the six X that come before it.
const QString kSuffix = QStringLiteral(".part");

// The temporary files of a target are named ".<name>.XXXXXX.part".
QString temporaryPrefix(const QFileInfo &target)
{
    return QStringLiteral(".") + target.fileName() + QStringLiteral(".");
}

// One of those, or the journal a database written there left beside it.
bool isTemporaryOf(const QString &entry, const QString &prefix)
{
    // A name must be the prefix, six random characters, then the suffix. For target "a.db":
    // ".a.db.Ab12Cd.part" or ".a.db.Ab12Cd.part-journal".
    if (entry.size() < prefix.size() + 6 || !entry.startsWith(prefix))
        return false;
    const QStringView end = QStringView(entry).mid(prefix.size() + 6);
    return end == kSuffix || end == QString(kSuffix + QStringLiteral("-journal"));
}

}  // namespace

// The saved file as a device that only writes, each write taken whole or refused.
class SavedFile::Device : public QIODevice
{
public:
    // Unbuffered, so each write from a Qt writer reaches SavedFile::write at once.
    explicit Device(SavedFile &file) : m_file(file) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    // QIODevice signals failure by returning -1, so a FileError becomes that return value plus the
    // device's error string.
    qint64 writeData(const char *data, qint64 size) override
    {
        try {
            m_file.write(QByteArray::fromRawData(data, size));
        } catch (const FileError &error) {
            setErrorString(error.message());
            return -1;
        }
        return size;
    }

private:
    SavedFile &m_file;
};

SavedFile::SavedFile(const QString &target) : m_target(target)
{
    const QFileInfo info(target);
    // Only this target's temporary files older than a day are removed. Younger ones are left,
    // since they may still be in use by another run.
    removeLeftovers(target, 24 * 60 * 60);
    QByteArray pattern = QFile::encodeName(info.absolutePath() + QChar('/') + temporaryPrefix(info)
                                           + QStringLiteral("XXXXXX") + kSuffix);
    // The pattern is changed in place to the created file's name, which is why m_temporary is read
    // back from it.
    m_fd = ::mkostemps(pattern.data(), int(kSuffix.size()), O_CLOEXEC);
    if (m_fd < 0)
        throw FileError::notWritten(target, errno);
    m_temporary = QFile::decodeName(pattern);
    // The finished file keeps the permissions of the one it replaces; a new one is
    // readable by others like any file the user saves.
    struct stat existing;
    // The mask keeps the permission, setuid, setgid and sticky bits but drops the file type.
    const mode_t mode = ::stat(QFile::encodeName(target).constData(), &existing) == 0 ? existing.st_mode & 07777 : 0644;
    ::fchmod(m_fd, mode);
}

SavedFile::~SavedFile()
{
    // The device refers to this object, so it goes first.
    m_device.reset();
    if (m_fd >= 0)
        ::close(m_fd);
    // After the rename, the temporary name no longer exists, so only unplaced files are removed.
    if (!m_placed) {
        QFile::remove(m_temporary);
        // A database written here may have left its journal beside it.
        QFile::remove(m_temporary + QStringLiteral("-journal"));
    }
}

// m_size counts every byte handed over and is later checked against the size on disk. Once m_error
// is set, nothing is appended and every call throws.
void SavedFile::write(const QByteArray &bytes)
{
    if (m_error == 0) {
        m_buffer.append(bytes);
        m_size += bytes.size();
        if (m_buffer.size() >= kBufferSize)
            flushBuffer();
    }
    if (m_error != 0)
        throw FileError::notWritten(m_target, m_error);
}

QIODevice *SavedFile::device()
{
    if (!m_device)
        m_device = std::make_unique<Device>(*this);
    return m_device.get();
}

// The loop continues over partial writes. The buffer is cleared even after a failure, because the
// kept error refuses all later writes.
void SavedFile::flushBuffer()
{
    FileLayer &layer = FileLayer::current();
    qsizetype done = 0;
    while (done < m_buffer.size() && m_error == 0) {
        const ssize_t written = layer.write(m_fd, m_buffer.constData() + done, size_t(m_buffer.size() - done));
        if (written < 0)
            fail(errno);
        else if (written == 0)
            fail(ENOSPC);  // a write that takes nothing has no room
        else
            done += written;
    }
    m_buffer.clear();
}

// Only the first error is kept. A zero becomes EIO, so a nonzero m_error always means failure.
void SavedFile::fail(int errnum)
{
    if (m_error == 0)
        m_error = errnum != 0 ? errnum : EIO;
}

void SavedFile::commit(Placing placing)
{
    if (m_error == 0)
        flushBuffer();
    if (m_error != 0)
        throw FileError::notWritten(m_target, m_error);
    place(m_size, placing);
}

// The caller passes the size, because m_size counts only bytes that went through write.
void SavedFile::commitWrittenElsewhere(qint64 size, Placing placing)
{
    // The other library wrote through a descriptor of its own: the file is read
    // afresh through a new one.
    ::close(m_fd);
    m_fd = ::open(QFile::encodeName(m_temporary).constData(), O_RDWR | O_CLOEXEC);
    if (m_fd < 0)
        throw FileError::notWritten(m_target, errno);
    place(size, placing);
}

void SavedFile::place(qint64 size, Placing placing)
{
    FileLayer &layer = FileLayer::current();
    struct stat written;
    if (::fstat(m_fd, &written) != 0)
        throw FileError::notWritten(m_target, errno);
    // A file whose length differs from the bytes handed over is refused before it can replace the
    // target.
    if (written.st_size != size)
        throw FileError(QStringLiteral("Файл %1 не записан: на диск попало %2 байт из %3")
                            .arg(QDir::toNativeSeparators(m_target))
                            .arg(qint64(written.st_size))
                            .arg(size));
    // Syncing before the rename means the target holds either its old content or the complete new
    // one, never a partial file.
    if (layer.sync(m_fd) != 0)
        throw FileError::notWritten(m_target, errno);
    // m_fd is cleared before close, so the destructor never closes it a second time, even when
    // close fails.
    const int fd = m_fd;
    m_fd = -1;
    if (layer.close(fd) != 0)
        throw FileError::notWritten(m_target, errno);

    const QByteArray from = QFile::encodeName(m_temporary);
    const QByteArray to = QFile::encodeName(m_target);
    // Replace overwrites an existing target. OnlyWhereNone fails with EEXIST, which gets its own
    // message.
    if (placing == Placing::Replace ? layer.rename(from.constData(), to.constData()) != 0
                                    : layer.renameNoReplace(from.constData(), to.constData()) != 0) {
        if (errno == EEXIST)
            throw FileError(
                QStringLiteral("Файл %1 не записан: такой файл уже есть").arg(QDir::toNativeSeparators(m_target)));
        throw FileError::notWritten(m_target, errno);
    }
    // This is set before the folder sync: the file is already in place, and a failed sync only
    // raises a message saying so.
    m_placed = true;
    if (layer.syncFolder(QFile::encodeName(QFileInfo(m_target).absolutePath()).constData()) != 0)
        throw FileError(QStringLiteral("Файл %1 записан, но папка не сохранена на диске: %2")
                            .arg(QDir::toNativeSeparators(m_target), systemReason(errno)));
}

void SavedFile::removeLeftovers(const QString &target, qint64 maxAgeSeconds)
{
    const QFileInfo info(target);
    const QString prefix = temporaryPrefix(info);
    const QDir folder = info.absoluteDir();
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-maxAgeSeconds);
    // Hidden files are listed because the temporary names begin with a dot. Symbolic links are
    // skipped, and times are compared in UTC.
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        if (isTemporaryOf(name, prefix) && QFileInfo(folder, name).lastModified().toUTC() <= before)
            QFile::remove(folder.filePath(name));
    }
}
