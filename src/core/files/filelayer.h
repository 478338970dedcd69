#pragma once

#include <cstddef>
#include <sys/types.h>

// The system calls through which the program's saved files reach the disk. Each
// returns as the system call does (-1 and errno on failure). One layer serves the
// whole process; the system's own unless another is installed, which is how tests
// make a disk run out of room at any step of a write.
class FileLayer
{
public:
    virtual ~FileLayer() = default;

    virtual ssize_t write(int fd, const void *data, size_t size);
    virtual int sync(int fd);
    virtual int close(int fd);
    // Renames from over to, replacing a file there.
    virtual int rename(const char *from, const char *to);
    // Renames from to to only where nothing is there yet (errno EEXIST otherwise).
    virtual int renameNoReplace(const char *from, const char *to);
    // Makes the entries of the folder (a rename into it) survive a power cut.
    virtual int syncFolder(const char *folder);

    static FileLayer &current();
    // Puts layer in place of the current one (nullptr: the system's own) and
    // returns the one it replaces. The caller keeps ownership.
    static FileLayer *install(FileLayer *layer);
};
