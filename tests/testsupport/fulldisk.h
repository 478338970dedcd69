#pragma once

#include "files/filelayer.h"

#include <QList>
#include <QtGlobal>
#include <algorithm>
#include <cerrno>
#include <limits>
#include <sqlite3.h>

// A disk that runs out of room, for the program's writers: while one lives, the
// files the program saves (through FileLayer) and the databases SQLite writes
// (through a file layer of SQLite's put in front of its own) share room for a
// given number of bytes. A write past it takes what still fits and then fails
// with ENOSPC (SQLITE_FULL for SQLite), as a real disk does. One step after the
// writes, named by failing, fails as well: the sync of a file (as delayed
// allocation reports a full disk), its close, the rename, or the folder's sync.
//
// It counts what is written and how many writes it took, so that a test can
// first write with room to spare and then cut the room at every step.
class FullDisk : public FileLayer
{
public:
    enum class Step {
        None,
        Sync,
        Close,
        Rename,
        SyncFolder
    };
    static constexpr qint64 kNoLimit = std::numeric_limits<qint64>::max();

    explicit FullDisk(qint64 room = kNoLimit, Step failing = Step::None) : m_room(room), m_failing(failing)
    {
        m_previous = FileLayer::install(this);
        s_current = this;
        installSqliteLayer();
    }
    ~FullDisk() override
    {
        sqlite3_vfs_unregister(&shim().vfs);
        s_current = nullptr;
        FileLayer::install(m_previous);
    }
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    // The bytes written and the writes made so far.
    qint64 written() const { return m_written; }
    int writes() const { return m_writes; }
    // The offsets (in bytes written) at which each write began.
    const QList<qint64> &writeStarts() const { return m_starts; }

    ssize_t write(int fd, const void *data, size_t size) override
    {
        const qint64 fits = take(qint64(size));
        if (fits == 0 && size > 0) {
            errno = ENOSPC;
            return -1;
        }
        const ssize_t done = FileLayer::write(fd, data, size_t(fits));
        return done;
    }
    int sync(int fd) override { return failsAt(Step::Sync, ENOSPC) ? -1 : FileLayer::sync(fd); }
    int close(int fd) override
    {
        if (failsAt(Step::Close, ENOSPC)) {
            FileLayer::close(fd);
            errno = ENOSPC;
            return -1;
        }
        return FileLayer::close(fd);
    }
    int rename(const char *from, const char *to) override
    {
        return failsAt(Step::Rename, ENOSPC) ? -1 : FileLayer::rename(from, to);
    }
    int renameNoReplace(const char *from, const char *to) override
    {
        return failsAt(Step::Rename, ENOSPC) ? -1 : FileLayer::renameNoReplace(from, to);
    }
    int syncFolder(const char *folder) override
    {
        return failsAt(Step::SyncFolder, EIO) ? -1 : FileLayer::syncFolder(folder);
    }

private:
    // How much of size fits, taken from the room.
    qint64 take(qint64 size)
    {
        m_starts.append(m_written);
        ++m_writes;
        const qint64 fits = std::min(size, m_room);
        if (m_room != kNoLimit)
            m_room -= fits;
        m_written += fits;
        return fits;
    }
    bool failsAt(Step step, int errnum)
    {
        if (m_failing != step)
            return false;
        errno = errnum;
        return true;
    }

    // SQLite's default file layer with its writes counted against the room.
    struct ShimFile
    {
        sqlite3_file base;
        sqlite3_file *real;
    };
    struct Shim
    {
        sqlite3_vfs vfs;
        sqlite3_vfs *real = nullptr;
        sqlite3_io_methods methods;
    };
    static Shim &shim()
    {
        static Shim s;
        return s;
    }
    static sqlite3_file *real(sqlite3_file *file) { return reinterpret_cast<ShimFile *>(file)->real; }

    static void installSqliteLayer()
    {
        Shim &s = shim();
        if (!s.real) {
            s.real = sqlite3_vfs_find(nullptr);
            s.vfs = *s.real;
            s.vfs.zName = "c_tamrik-full-disk";
            s.vfs.szOsFile = int(sizeof(ShimFile)) + s.real->szOsFile;
            s.vfs.xOpen = &open;
            s.methods = {};
            s.methods.xClose = [](sqlite3_file *f) {
                sqlite3_file *r = real(f);
                return r->pMethods->xClose(r);
            };
            s.methods.xRead = [](sqlite3_file *f, void *b, int n, sqlite3_int64 o) {
                return real(f)->pMethods->xRead(real(f), b, n, o);
            };
            s.methods.xWrite = [](sqlite3_file *f, const void *b, int n, sqlite3_int64 o) {
                if (s_current && s_current->take(n) < n)
                    return SQLITE_FULL;
                return real(f)->pMethods->xWrite(real(f), b, n, o);
            };
            s.methods.xTruncate = [](sqlite3_file *f, sqlite3_int64 n) {
                return real(f)->pMethods->xTruncate(real(f), n);
            };
            s.methods.xSync = [](sqlite3_file *f, int flags) { return real(f)->pMethods->xSync(real(f), flags); };
            s.methods.xFileSize = [](sqlite3_file *f, sqlite3_int64 *n) {
                return real(f)->pMethods->xFileSize(real(f), n);
            };
            s.methods.xLock = [](sqlite3_file *f, int l) { return real(f)->pMethods->xLock(real(f), l); };
            s.methods.xUnlock = [](sqlite3_file *f, int l) { return real(f)->pMethods->xUnlock(real(f), l); };
            s.methods.xCheckReservedLock = [](sqlite3_file *f, int *r) {
                return real(f)->pMethods->xCheckReservedLock(real(f), r);
            };
            s.methods.xFileControl = [](sqlite3_file *f, int op, void *a) {
                return real(f)->pMethods->xFileControl(real(f), op, a);
            };
            s.methods.xSectorSize = [](sqlite3_file *f) { return real(f)->pMethods->xSectorSize(real(f)); };
            s.methods.xDeviceCharacteristics = [](sqlite3_file *f) {
                return real(f)->pMethods->xDeviceCharacteristics(real(f));
            };
            s.methods.xShmMap = [](sqlite3_file *f, int i, int n, int e, void volatile **p) {
                return real(f)->pMethods->xShmMap(real(f), i, n, e, p);
            };
            s.methods.xShmLock = [](sqlite3_file *f, int o, int n, int fl) {
                return real(f)->pMethods->xShmLock(real(f), o, n, fl);
            };
            s.methods.xShmBarrier = [](sqlite3_file *f) { real(f)->pMethods->xShmBarrier(real(f)); };
            s.methods.xShmUnmap = [](sqlite3_file *f, int d) { return real(f)->pMethods->xShmUnmap(real(f), d); };
            s.methods.xFetch = [](sqlite3_file *f, sqlite3_int64 o, int n, void **p) {
                return real(f)->pMethods->xFetch(real(f), o, n, p);
            };
            s.methods.xUnfetch = [](sqlite3_file *f, sqlite3_int64 o, void *p) {
                return real(f)->pMethods->xUnfetch(real(f), o, p);
            };
        }
        sqlite3_vfs_register(&s.vfs, 1);
    }

    static int open(sqlite3_vfs *, const char *name, sqlite3_file *file, int flags, int *outFlags)
    {
        Shim &s = shim();
        auto *shimFile = reinterpret_cast<ShimFile *>(file);
        shimFile->real = reinterpret_cast<sqlite3_file *>(shimFile + 1);
        shimFile->base.pMethods = nullptr;
        const int rc = s.real->xOpen(s.real, name, shimFile->real, flags, outFlags);
        if (shimFile->real->pMethods) {
            s.methods.iVersion = std::min(shimFile->real->pMethods->iVersion, 3);
            shimFile->base.pMethods = &s.methods;
        }
        return rc;
    }

    static inline FullDisk *s_current = nullptr;
    FileLayer *m_previous = nullptr;
    qint64 m_room;
    Step m_failing;
    qint64 m_written = 0;
    int m_writes = 0;
    QList<qint64> m_starts;
};
