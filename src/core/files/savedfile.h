#pragma once

#include <QString>

// A file that appears whole or not at all: it is written under a temporary name in
// the target's folder and renamed over the target by commit(). Without commit()
// the temporary file is removed and the target stays as it was.
class SavedFile
{
public:
    // Reserves the temporary name; FileError when the folder takes no new file.
    explicit SavedFile(const QString &target);
    ~SavedFile();
    SavedFile(const SavedFile &) = delete;
    SavedFile &operator=(const SavedFile &) = delete;

    const QString &temporaryPath() const { return m_temporary; }
    // Replaces the target with the temporary file; FileError when that fails.
    void commit();

private:
    QString m_target;
    QString m_temporary;
    bool m_committed = false;
};
