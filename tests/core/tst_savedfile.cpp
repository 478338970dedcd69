/*
 * Checks that SavedFile writes new content for a target path and replaces the target only when
 * commit() is called. Each test makes a temporary folder holding the old content and writes either
 * with write() or through the QIODevice from device(). It then commits and checks the target's
 * bytes and the folder listing. FullDisk, and a FileLayer subclass set with FileLayer::install,
 * make chosen steps fail. For those cases the tests expect a FileError with a fixed message, the
 * old bytes kept and no temporary file left. Other cases cover file permissions, the OnlyWhereNone
 * placing and removal of stale hidden ".part" leftovers.
 */
#include "files/fileerror.h"
#include "files/savedfile.h"
#include "testsupport/files.h"
#include "testsupport/fulldisk.h"

#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <utime.h>

namespace {

// Every target starts with these bytes, so comparing against them shows whether a failed save left
// the file untouched.
const QByteArray kOld = "the file as it was";

// Content long enough to take several writes.
QByteArray newContent()
{
    QByteArray bytes;
    // Appends "0 ", "1 ", "2 " and so on until the size reaches 200 * 1024 bytes. The last number
    // can carry it a few bytes past that, so callers use content.size() rather than the constant.
    for (int i = 0; bytes.size() < 200 * 1024; ++i)
        bytes += QByteArray::number(i) + ' ';
    return bytes;
}

QStringList filesIn(const QTemporaryDir &dir)
{
    // QDir::Hidden makes dot-prefixed temporary files show up in the listing. Sorting by name
    // keeps comparisons with a single expected name, or a sorted list, stable.
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// A layer that says it wrote what it was given but keeps only half of it, as a
// cache that fails to reach the disk would.
class LosingLayer : public FileLayer
{
public:
    // Reports the full size as written even though only the lower half reaches the file. With 10
    // bytes, 5 are kept, which is the figure the refusal message in
    // writeThatDoesNotReachTheDiskIsRefused expects.
    ssize_t write(int fd, const void *data, size_t size) override
    {
        FileLayer::write(fd, data, size / 2);
        return ssize_t(size);
    }
};

void setAge(const QString &path, int days)
{
    // Sets the time to days times 86400 seconds, plus 60 more, in the past. For example, days = 2
    // gives 48 hours and one minute ago. The same value is used for both access and modification
    // time.
    const time_t when = time(nullptr) - time_t(days) * 24 * 60 * 60 - 60;
    const utimbuf times{when, when};
    utime(QFile::encodeName(path).constData(), &times);
}

}  // namespace

class TestSavedFile : public QObject
{
    Q_OBJECT

private slots:
    void writesWholeFile_data();
    void writesWholeFile();
    void fullDiskAtEveryStep_data();
    void fullDiskAtEveryStep();
    void writeThatDoesNotReachTheDiskIsRefused();
    void keepsThePermissionsOfTheFileItReplaces();
    void placesOnlyWhereNoneWhenAsked();
    void removesItsOwnStaleLeftovers();
};

void TestSavedFile::writesWholeFile_data()
{
    QTest::addColumn<bool>("throughDevice");
    // Two rows: the whole buffer in one write() call, or 1000-byte chunks through device().
    QTest::newRow("write") << false;
    QTest::newRow("device") << true;
}

void TestSavedFile::writesWholeFile()
{
    QFETCH(bool, throughDevice);
    QTemporaryDir dir;
    const QString target = writeFile(dir, "file.txt", kOld);
    const QByteArray content = newContent();
    {
        SavedFile saved(target);
        if (throughDevice) {
            // The last chunk is shorter than 1000 bytes, so the expected count is content.size() -
            // at when that is smaller.
            for (qsizetype at = 0; at < content.size(); at += 1000)
                QCOMPARE(saved.device()->write(content.mid(at, 1000)), qMin<qint64>(1000, content.size() - at));
        } else {
            saved.write(content);
        }
        // Before commit the target still holds the old bytes; the new content is kept elsewhere
        // until commit() places it.
        QCOMPARE(fileBytes(target), kOld);
        // The inner block ends right after commit, so SavedFile is destroyed before the checks
        // below run.
        saved.commit();
    }
    QCOMPARE(fileBytes(target), content);
    // Only the target is left in the folder, which means no temporary file remains after a
    // successful commit.
    QCOMPARE(filesIn(dir), QStringList{"file.txt"});
}

// Wherever the disk fills, the commit says so and the old file stays, with no
// temporary file left beside it; a failed folder sync comes after the rename,
// so the new file is already whole in place.
void TestSavedFile::fullDiskAtEveryStep_data()
{
    // Rows that set a byte room use Step::None; rows that name a failing step use
    // FullDisk::kNoLimit for the room.
    QTest::addColumn<qint64>("room");
    QTest::addColumn<FullDisk::Step>("failing");
    QTest::addColumn<bool>("throughDevice");
    QTest::addColumn<QString>("message");

    // %1 is filled with the target path by arg() in the test itself.
    const QString full = QStringLiteral("Диск заполнен: файл %1 не записан");
    const qint64 size = newContent().size();
    for (bool device : {false, true}) {
        const char *how = device ? "device" : "write";
        // Rooms tried are 0, 1, 65536, 65537, half the content and one byte short of the whole
        // content. Each row is run through both write paths.
        for (qint64 room : {qint64(0), qint64(1), qint64(64 * 1024), qint64(64 * 1024 + 1), size / 2, size - 1})
            QTest::addRow("%s, room %lld", how, room) << room << FullDisk::Step::None << device << full;
        QTest::addRow("%s, sync", how) << FullDisk::kNoLimit << FullDisk::Step::Sync << device << full;
        QTest::addRow("%s, close", how) << FullDisk::kNoLimit << FullDisk::Step::Close << device << full;
        QTest::addRow("%s, rename", how) << FullDisk::kNoLimit << FullDisk::Step::Rename << device << full;
        // Only the folder-sync row expects a different message: the file was written, but the
        // folder was not saved to disk.
        QTest::addRow("%s, folder sync", how)
            << FullDisk::kNoLimit << FullDisk::Step::SyncFolder << device
            << QStringLiteral("Файл %1 записан, но папка не сохранена на диске: ошибка чтения или записи на диске");
    }
}

void TestSavedFile::fullDiskAtEveryStep()
{
    QFETCH(qint64, room);
    QFETCH(FullDisk::Step, failing);
    QFETCH(bool, throughDevice);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString target = writeFile(dir, "file.txt", kOld);
    const QByteArray content = newContent();
    QString error;
    {
        // FullDisk covers the whole inner block, so construction, writes, commit and destruction
        // of SavedFile all run against the failing disk.
        FullDisk disk(room, failing);
        try {
            SavedFile saved(target);
            // On the device path the return values of write() are ignored, so the failure has to
            // surface from commit() as the FileError.
            if (throughDevice) {
                // A writer that does not look at what its writes return.
                for (qsizetype at = 0; at < content.size(); at += 1000)
                    saved.device()->write(content.mid(at, 1000));
            } else {
                saved.write(content);
            }
            saved.commit();
        } catch (const FileError &e) {
            error = e.message();
        }
    }
    // Every row expects an error message, with %1 filled by the target path.
    QCOMPARE(error, message.arg(target));
    // Only a failure of the folder sync leaves the new content in place, because the rename has
    // already happened by then.
    QCOMPARE(fileBytes(target), failing == FullDisk::Step::SyncFolder ? content : kOld);
    QCOMPARE(filesIn(dir), QStringList{"file.txt"});
}

void TestSavedFile::writeThatDoesNotReachTheDiskIsRefused()
{
    QTemporaryDir dir;
    const QString target = writeFile(dir, "file.txt", kOld);
    LosingLayer losing;
    // install() returns the layer that was active before. It is put back after the try block, so
    // later tests write through it again.
    FileLayer *previous = FileLayer::install(&losing);
    QString error;
    try {
        SavedFile saved(target);
        saved.write("0123456789");
        saved.commit();
    } catch (const FileError &e) {
        error = e.message();
    }
    FileLayer::install(previous);
    // The message reports 5 of 10 bytes, which is half of "0123456789" as kept by LosingLayer.
    QCOMPARE(error, QStringLiteral("Файл %1 не записан: на диск попало 5 байт из 10").arg(target));
    QCOMPARE(fileBytes(target), kOld);
}

void TestSavedFile::keepsThePermissionsOfTheFileItReplaces()
{
    QTemporaryDir dir;
    const QString kept = writeFile(dir, "kept.txt", kOld);
    // The existing file is set to 0600 before being replaced. The fresh path does not exist yet,
    // and the test expects 0644 for it.
    chmod(QFile::encodeName(kept).constData(), 0600);
    const QString fresh = dir.filePath("new.txt");
    // The same loop covers replacing an existing file and creating a new one.
    for (const QString &target : {kept, fresh}) {
        SavedFile saved(target);
        saved.write("x");
        saved.commit();
    }
    struct stat info;
    QCOMPARE(stat(QFile::encodeName(kept).constData(), &info), 0);
    // The 0777 mask keeps only the permission bits and drops the file-type bits from st_mode.
    QCOMPARE(info.st_mode & 0777, 0600u);
    QCOMPARE(stat(QFile::encodeName(fresh).constData(), &info), 0);
    QCOMPARE(info.st_mode & 0777, 0644u);
}

void TestSavedFile::placesOnlyWhereNoneWhenAsked()
{
    QTemporaryDir dir;
    const QString target = writeFile(dir, "file.txt", kOld);
    QString error;
    try {
        SavedFile saved(target);
        saved.write("new");
        // The target already exists, so the OnlyWhereNone placing is expected to refuse the
        // commit.
        saved.commit(SavedFile::Placing::OnlyWhereNone);
    } catch (const FileError &e) {
        error = e.message();
    }
    QCOMPARE(error, QStringLiteral("Файл %1 не записан: такой файл уже есть").arg(target));
    QCOMPARE(fileBytes(target), kOld);
    // A refused commit also leaves no temporary file behind.
    QCOMPARE(filesIn(dir), QStringList{"file.txt"});
}

// A write killed in the middle leaves its hidden temporary file; the next write
// of the same target removes those older than a day, and nothing else.
void TestSavedFile::removesItsOwnStaleLeftovers()
{
    QTemporaryDir dir;
    const QString target = writeFile(dir, "заказ.pdf", kOld);
    // Stale names are ".target.XXXXXX.part" and its "-journal" companion; both are aged two days
    // below.
    const QStringList stale = {".заказ.pdf.Ab12Cd.part", ".заказ.pdf.Ef34Gh.part-journal"};
    // The first kept name matches the pattern but is left at the current time. The others are aged
    // but do not match: one has no random part, one is for another target, and one has no leading
    // dot.
    const QStringList kept = {".заказ.pdf.Ij56Kl.part",  // a write of another program going on now
                              ".заказ.pdf.part", ".другой.pdf.Mn78Op.part", "заказ.pdf.Qr90St.part"};
    for (const QString &name : stale + kept)
        writeFile(dir, name, "left");
    for (const QString &name : stale)
        setAge(dir.filePath(name), 2);
    // mid(1) skips the first kept name, so it stays fresh.
    for (const QString &name : kept.mid(1))
        setAge(dir.filePath(name), 2);

    SavedFile saved(target);
    saved.write("new");
    saved.commit();
    // The expected listing is the kept names plus the target, sorted to match entryList's by-name
    // order.
    QStringList expected = kept + QStringList{"заказ.pdf"};
    expected.sort();
    QCOMPARE(filesIn(dir), expected);
}

QTEST_GUILESS_MAIN(TestSavedFile)
#include "tst_savedfile.moc"
