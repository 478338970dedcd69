#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

class QIODevice;

// A file that appears whole or not at all. It is written under a hidden temporary
// name in the target's folder; commit() checks that every byte reached the file,
// syncs it to the disk, renames it over the target and syncs the folder, so that
// neither a full disk nor a power cut leaves a cut-off or empty file in the
// target's place. Without commit() the temporary file is removed and the target
// stays as it was. Every failure is a FileError whose text names the target
// ("Диск заполнен: файл … не записан" when the disk has no room).
//
// Every write goes through FileLayer, so a test can make the disk full at any step.
class SavedFile
{
public:
    // Whether commit() may replace a file already at the target.
    enum class Placing {
        Replace,
        OnlyWhereNone
    };

    // Reserves the temporary file beside the target. Our own temporary files of
    // that target left by an interrupted write more than a day ago are removed.
    explicit SavedFile(const QString &target);
    ~SavedFile();
    SavedFile(const SavedFile &) = delete;
    SavedFile &operator=(const SavedFile &) = delete;

    const QString &target() const { return m_target; }
    const QString &temporaryPath() const { return m_temporary; }

    // Appends the bytes; FileError when the disk does not take them.
    void write(const QByteArray &bytes);
    // The file as a device for writers that take one (a PDF writer, say). A write
    // it refuses makes the writer's write fail; commit() then reports the cause.
    QIODevice *device();

    // Puts the written file in the target's place: every byte written, synced,
    // renamed, the folder synced. FileError when any step fails; the target is
    // then as it was.
    void commit(Placing placing = Placing::Replace);
    // The same for a file another library wrote at temporaryPath() by itself (a
    // database, say), which must hold exactly size bytes.
    void commitWrittenElsewhere(qint64 size, Placing placing = Placing::Replace);

    // Removes our temporary files of the target older than maxAgeSeconds.
    static void removeLeftovers(const QString &target, qint64 maxAgeSeconds);

private:
    class Device;

    void flushBuffer();
    void fail(int errnum);
    void place(qint64 size, Placing placing);

    QString m_target;
    QString m_temporary;
    int m_fd = -1;
    QByteArray m_buffer;
    qint64 m_size = 0;  // bytes taken, the buffer's included
    int m_error = 0;    // the first system error met, 0 for none
    bool m_placed = false;
    std::unique_ptr<Device> m_device;
};
