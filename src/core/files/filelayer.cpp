/*
 * Wraps the system calls used when saving files, so a process-wide replacement layer can take
 * their place. The replacement sits in an atomic pointer; while it is null, current() hands out a
 * function-local system layer that is built on first use.
 */
#include "files/filelayer.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

FileLayer &systemLayer()
{
    static FileLayer layer;
    return layer;
}

std::atomic<FileLayer *> installed{nullptr};

}  // namespace

ssize_t FileLayer::write(int fd, const void *data, size_t size)
{
    ssize_t written;
    do {
        // Calls interrupted by a signal are retried. A partial write is returned as is, so the
        // caller must loop over the rest.
        written = ::write(fd, data, size);
    } while (written < 0 && errno == EINTR);
    return written;
}

int FileLayer::sync(int fd)
{
    return ::fsync(fd);
}

int FileLayer::close(int fd)
{
    return ::close(fd);
}

int FileLayer::rename(const char *from, const char *to)
{
    return std::rename(from, to);
}

int FileLayer::renameNoReplace(const char *from, const char *to)
{
    // RENAME_NOREPLACE makes the rename fail with EEXIST when the target exists.
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return 0;
    // EINVAL or ENOSYS means the flag or the call is unsupported. Any other error, EEXIST
    // included, goes back to the caller.
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    // A file system without the flag: a hard link never replaces either.
    if (::link(from, to) != 0)
        return -1;
    ::unlink(from);
    return 0;
}

int FileLayer::syncFolder(const char *folder)
{
    const int fd = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    int result = ::fsync(fd);
    // Some file systems cannot sync a folder at all; their renames are as safe as they get.
    if (result != 0 && (errno == EINVAL || errno == EROFS))
        result = 0;
    // errno is kept across close so the caller sees fsync's error, not close's.
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return result;
}

FileLayer &FileLayer::current()
{
    FileLayer *layer = installed.load();
    return layer ? *layer : systemLayer();
}

FileLayer *FileLayer::install(FileLayer *layer)
{
    // When nothing was installed, the system layer's address is returned, so passing it back to
    // install restores the usual behaviour.
    FileLayer *previous = installed.exchange(layer);
    return previous ? previous : &systemLayer();
}
