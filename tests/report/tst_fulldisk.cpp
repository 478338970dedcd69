/*
 * Runs each file writer of the program under FullDisk, which fails the write after a given number
 * of bytes, or at a chosen step: sync, close, rename or folder sync. writers() maps a name to a
 * Writer that bundles a file name, a write function returning the failure's text, and a check of
 * whether a file is whole. The _data slot first runs each writer with no limit, recording where
 * its separate writes begin and how many bytes it wrote. From those offsets it derives rows of
 * limited room, and it adds one row per failing step. Each row then checks the error text, the
 * target's old or absent state, the untouched live database and the unchanged folder listing.
 */
#include "testsupport/fulldisk.h"
#include "catalogues/cataloguetransfer.h"
#include "db/backup.h"
#include "db/database.h"
#include "db/dberror.h"
#include "db/demodata.h"
#include "db/documentstatements.h"
#include "db/list.h"
#include "files/ziparchive.h"
#include "odtexport.h"
#include "orderdocument.h"
#include "reporterror.h"
#include "reportfixture.h"
#include "reportrenderer.h"
#include "rtfexport.h"
#include "templatefile.h"
#include "xlsxexport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

using namespace reportfixture;

namespace {

// A file that cannot be opened reads as empty bytes. A vanished target therefore never matches a
// non-empty old content.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opening the archive for reading is the whole check: any ZipError counts as a broken file.
bool isWholeZip(const QString &path)
{
    try {
        ZipArchive archive(path, ZipArchive::Mode::Read);
        return true;
    } catch (const ZipError &) {
        return false;
    }
}

}  // namespace

// Every writer of the program on a disk that fills at each step of its write:
// the writer reports the full disk naming the target, the file that was there
// stays as it was (a new one stays absent), and nothing is left beside it.
class FullDiskTest : public QObject
{
    Q_OBJECT

    struct Writer
    {
        // The name the writer's output gets inside the folder the test supplies.
        QString fileName;
        // Writes the target; the failure's text, empty when it succeeded.
        std::function<QString(const QString &target)> write;
        // Whether a file at the target is whole.
        std::function<bool(const QString &target)> whole;
        bool replaces = true;  // false: the target must not exist before
        QString fixedTarget;   // the target whatever folder the test gives
    };

private slots:
    void initTestCase();
    void writersOnAFullDisk_data();
    void writersOnAFullDisk();

private:
    QMap<QString, Writer> writers();

    // Holds c_tamrik.db and live.db for the whole test case.
    QTemporaryDir m_dir;
    Database m_db;
    // A second, empty database used only by the restore writer. Its file bytes are compared before
    // and after every row.
    Database m_live;
    QString m_livePath;
    std::unique_ptr<List> m_orders, m_lines;
    std::unique_ptr<OrderDocument> m_document;
};

// Creates and opens the demo database, then opens order 2 and its lines. setStatement must come
// before open. Finally it builds the OrderDocument whose report every document writer exports.
void FullDiskTest::initTestCase()
{
    const QString path = m_dir.filePath(QStringLiteral("c_tamrik.db"));
    Database::createFile(path, loadDemoData);
    m_db.open(path);
    m_orders = std::make_unique<List>(m_db, QStringLiteral("ZQ_order"), documentstatements::kOrder);
    m_lines = std::make_unique<List>(m_db, QStringLiteral("ZQ_nomenkl"), documentstatements::kLines);
    m_orders->setStatement(documentstatements::kOrder, {2});
    m_lines->setStatement(documentstatements::kLines, {2});
    m_orders->open();
    m_lines->open();
    m_document = std::make_unique<OrderDocument>(deliveredTemplate(), *m_orders, *m_lines);
    m_document->build();

    m_livePath = m_dir.filePath(QStringLiteral("live.db"));
    // No loader is passed here, so live.db stays an empty database.
    Database::createFile(m_livePath);
    m_live.open(m_livePath);
}

// Rebuilt on each call, so the data slot and every test row get fresh lambdas over the same
// document and connection.
QMap<QString, FullDiskTest::Writer> FullDiskTest::writers()
{
    // Turns the four error types the writers throw into their message, and returns an empty string
    // on success. Any other exception leaves the lambda.
    const auto report = [](const std::function<void()> &write) {
        try {
            write();
        } catch (const ReportError &error) {
            return error.message();
        } catch (const TemplateError &error) {
            return error.message();
        } catch (const CatalogueFileError &error) {
            return error.message();
        } catch (const DbError &error) {
            return error.message();
        }
        return QString();
    };
    const auto zip = [](const QString &target) { return isWholeZip(target); };
    // Whole means checkDatabaseFile accepts the file. Only a DbError counts as a failure.
    const auto database = [](const QString &target) {
        try {
            checkDatabaseFile(target);
            return true;
        } catch (const DbError &) {
            return false;
        }
    };
    const ReportDocument &document = m_document->document();
    const QSqlDatabase db = m_db.connection();
    QMap<QString, Writer> all;
    const auto add = [&all](const QString &name, Writer writer) { all.insert(name, writer); };
    // Whole only when the file ends with the PDF end-of-file marker followed by a newline.
    add("PDF", {"order.pdf",
                [=](const QString &target) { return report([&] { ReportRenderer::writePdf(document, target); }); },
                [](const QString &target) { return bytesOf(target).endsWith("%%EOF\n"); },
                true,
                {}});
    add("XLSX", {"order.xlsx",
                 [=](const QString &target) { return report([&] { XlsxExport::write(document, target); }); },
                 zip,
                 true,
                 {}});
    add("ODT", {"order.odt",
                [=](const QString &target) { return report([&] { OdtExport::write(document, target); }); },
                zip,
                true,
                {}});
    // Surrounding whitespace is trimmed, then the file must open with an RTF header and close with
    // a brace.
    add("RTF", {"order.rtf",
                [=](const QString &target) { return report([&] { RtfExport::write(document, target); }); },
                [](const QString &target) {
                    const QByteArray rtf = bytesOf(target).trimmed();
                    return rtf.startsWith("{\\rtf") && rtf.endsWith('}');
                },
                true,
                {}});
    add("template",
        {"c_tamrik.fr3",
         [=](const QString &target) { return report([&] { TemplateFile::save(document.reportTemplate(), target); }); },
         [](const QString &target) {
             try {
                 TemplateFile::load(target);
                 return true;
             } catch (const TemplateError &) {
                 return false;
             }
         },
         true,
         {}});
    // A finished CSV export ends with a CRLF line end, so a cut-off file fails this check.
    add("catalogue CSV",
        {"materials.csv",
         [=](const QString &target) { return report([&] { exportCatalogue(db, Catalogue::Materials, target); }); },
         [](const QString &target) { return bytesOf(target).endsWith("\r\n"); },
         true,
         {}});
    add("catalogue XLSX",
        {"paints.xlsx",
         [=](const QString &target) { return report([&] { exportCatalogue(db, Catalogue::Paints, target); }); },
         zip,
         true,
         {}});
    add("backup", {"copy.db",
                   [=](const QString &target) { return report([&] { backupDatabase(db, target); }); },
                   database,
                   true,
                   {}});
    // The write ignores the target it is given and restores m_db's file into the live database.
    // The file looked at is the kept copy beside live.db, which is why fixedTarget is set.
    add("kept copy of a restore", {"live.db.bak",
                                   [this, report, path = m_db.path()](const QString &) {
                                       return report([&] { restoreDatabase(m_live.connection(), m_livePath, path); });
                                   },
                                   database, true, m_livePath + QStringLiteral(".bak")});
    // replaces is false, so before each row no old file is placed, and on failure the target must
    // not exist.
    add("new database",
        {"new.db",
         [=](const QString &target) { return report([&] { Database::createFile(target, loadDemoData); }); },
         database,
         false,
         {}});
    return all;
}

void FullDiskTest::writersOnAFullDisk_data()
{
    QTest::addColumn<QString>("writer");
    QTest::addColumn<qint64>("room");
    QTest::addColumn<FullDisk::Step>("failing");

    const QMap<QString, Writer> all = writers();
    for (auto it = all.cbegin(); it != all.cend(); ++it) {
        // A write with room to spare tells where each of its writes begins.
        QTemporaryDir dir;
        // Chooses the target. A fixed target is used as is. Otherwise the writer's file name goes
        // in the probe folder, or "fresh.db" for a writer that must not find a file there.
        const QString target = !it.value().fixedTarget.isEmpty() ? it.value().fixedTarget
                               : it.value().replaces             ? dir.filePath(it.value().fileName)
                                                                 : dir.filePath("fresh.db");
        QList<qint64> starts;
        qint64 total = 0;
        {
            // The inner block ends the FullDisk before the written file is checked and the rows
            // are derived.
            FullDisk disk;
            QCOMPARE(it.value().write(target), QString());
            starts = disk.writeStarts();
            total = disk.written();
        }
        QVERIFY(it.value().whole(target));
        QVERIFY(!starts.isEmpty());
        // The room ends where a write begins (at most eight of them, spread over
        // the whole), one byte into the last write, and just short of the end (a
        // little more than a byte: documents carry the time they were made, which
        // may change their size by a few bytes).
        QList<qint64> rooms;
        // Keeps the room values spread over the writes. With 5 starts the stride is 1 and all 5
        // are used; with 40 starts the stride is 5, giving 8.
        const qsizetype stride = std::max<qsizetype>(1, starts.size() / 8);
        for (qsizetype i = 0; i < starts.size(); i += stride)
            rooms.append(starts.at(i));
        // Example: last start 1000 and total 1500 give 1001 and 1436. With a total of 1030, total
        // minus 64 is 966, so 1001 is taken twice and the dedupe below drops the repeat.
        rooms += {starts.last() + 1, std::max(starts.last() + 1, total - 64)};
        std::sort(rooms.begin(), rooms.end());
        rooms.erase(std::unique(rooms.begin(), rooms.end()), rooms.end());
        for (qint64 room : std::as_const(rooms))
            QTest::addRow("%s, room %lld of %lld", qPrintable(it.key()), room, total)
                << it.key() << room << FullDisk::Step::None;
        // These rows give unlimited room, so only the named step fails.
        for (const auto &[name, step] : {std::pair{"sync", FullDisk::Step::Sync},
                                         {"close", FullDisk::Step::Close},
                                         {"rename", FullDisk::Step::Rename},
                                         {"folder sync", FullDisk::Step::SyncFolder}})
            QTest::addRow("%s, %s", qPrintable(it.key()), name) << it.key() << FullDisk::kNoLimit << step;
    }
}

void FullDiskTest::writersOnAFullDisk()
{
    QFETCH(QString, writer);
    QFETCH(qint64, room);
    QFETCH(FullDisk::Step, failing);
    // The data and the test run as separate calls, so the writer is looked up again by its name.
    const Writer w = writers().value(writer);

    QTemporaryDir dir;
    const QString target = w.fixedTarget.isEmpty() ? dir.filePath(w.fileName) : w.fixedTarget;
    // Any content that no writer produces, placed so that a failed replace can be seen leaving it
    // untouched.
    const QByteArray old = "the previous file, whole";
    if (w.replaces) {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    const QByteArray live = bytesOf(m_livePath);
    // Hidden files are listed too, so a temporary file left beside the target also breaks the
    // final comparison.
    const QStringList before = QDir(QFileInfo(target).path()).entryList(QDir::Files | QDir::Hidden);

    QString error;
    {
        FullDisk disk(room, failing);
        error = w.write(target);
    }
    const QString file = QDir::toNativeSeparators(target);
    // A failed folder sync comes after the file is in place, so the message says it was written
    // and the file must be whole.
    if (failing == FullDisk::Step::SyncFolder) {
        QCOMPARE(error, QStringLiteral("Файл %1 записан, но папка не сохранена на диске: "
                                       "ошибка чтения или записи на диске")
                            .arg(file));
        QVERIFY(w.whole(target));
    } else {
        // Every other failure must report the full disk, naming the target, and leave the old
        // bytes or no file at all.
        QCOMPARE(error, QStringLiteral("Диск заполнен: файл %1 не записан").arg(file));
        if (w.replaces)
            QCOMPARE(bytesOf(target), old);
        else
            QVERIFY(!QFileInfo::exists(target));
    }
    // Checked in every row, including where the restore's kept copy failed.
    QCOMPARE(bytesOf(m_livePath), live);
    QStringList after = QDir(QFileInfo(target).path()).entryList(QDir::Files | QDir::Hidden);
    // A new file whose folder sync failed still exists, so it is removed from the listing before
    // comparing.
    if (!w.replaces && failing == FullDisk::Step::SyncFolder)
        after.removeOne(w.fileName);
    QCOMPARE(after, before);
}

QTEST_MAIN(FullDiskTest)
#include "tst_fulldisk.moc"
