/*
 * Builds small files that expand hugely when read: an XML entity repeated in a workbook and in a
 * report template, cells in the last column on many rows, a 200 MB sheet, and one huge shared
 * string used many times. Each file must be refused with the expected message, or read with every
 * row in error. Throughout the read, peak resident memory, taken from /proc/self, must grow by
 * less than 200 MB. Each data row gives a maker function and a file name, and a .fr3 name sends
 * the file to the template loader instead of the catalogue import.
 */
#include "testsupport/cataloguedb.h"
#include "testsupport/workbook.h"
#include "catalogues/cataloguetransfer.h"
#include "templatefile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

namespace {

// A figure of /proc/self/status in bytes ("VmRSS", "VmHWM"); -1 when unknown.
qint64 memoryFigure(const QByteArray &key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

// Starts the peak of resident memory (VmHWM) afresh from what is resident now.
bool resetMemoryPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    // Writing "5" to clear_refs resets VmHWM on Linux; the reset counts only when the open
    // succeeds and exactly one byte is written.
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

constexpr qint64 kMegabyte = 1024 * 1024;
constexpr qint64 kMostMemory = 200 * kMegabyte;

// Each reference stands for 30 000 bytes, so 200 000 references would expand to 6 000 000 000
// bytes if substituted.
const QByteArray kEntity = "<!ENTITY a \"" + QByteArray(30000, 'x') + "\">";

QString entityWorkbook(const QString &path)
{
    return writeWorkbook(path, materialTitleRow() + "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>0</v></c></row>",
                         "<?xml version=\"1.0\"?><!DOCTYPE sst [" + kEntity + "]><sst><si><t>"
                             + QByteArray("&a;").repeated(200000) + "</t></si></sst>");
}

QString entityTemplate(const QString &path)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write("<?xml version=\"1.0\"?><!DOCTYPE c_tamrik-report [" + kEntity
                   + "]><c_tamrik-report version=\"1\"><page paper-width=\"210\" paper-height=\"297\"/>"
                     "<band kind=\"data\" height=\"5\"><text x=\"0\" y=\"0\" width=\"1\" height=\"1\">"
                   + QByteArray("&a;").repeated(200000) + "</text></band></c_tamrik-report>");
    return path;
}

QString farRightWorkbook(const QString &path)
{
    QByteArray rows = materialTitleRow();
    // Rows 2 to 50001 make 50 000 rows, each with a cell in XFD, the last column a sheet allows;
    // the test expects all 50 000 to be error rows.
    for (int row = 2; row <= 50001; ++row) {
        const QByteArray r = QByteArray::number(row);
        rows += "<row r=\"" + r + "\">" + inlineCell("A" + r, "Фанера " + r) + inlineCell("XFD" + r, "x") + "</row>";
    }
    return writeWorkbook(path, rows);
}

QString longSharedStringWorkbook(const QString &path)
{
    QByteArray rows = materialTitleRow();
    for (int row = 2; row <= 2001; ++row) {
        const QByteArray r = QByteArray::number(row);
        rows += "<row r=\"" + r + "\">" + inlineCell("A" + r, "Фанера " + r) + "<c r=\"F" + r
                + "\" t=\"s\"><v>0</v></c></row>";
    }
    // One 20 MB string referenced from 2000 cells would come to 40 000 MB if each cell got its own
    // copy.
    return writeWorkbook(path, rows, "<sst><si><t>" + QByteArray(20 * kMegabyte, 'x') + "</t></si></sst>");
}

QString hugeSheetWorkbook(const QString &path)
{
    const QByteArray blank = "<row><c><v></v></c></row>";
    // The row is 25 bytes, so 200 MB / 25 gives 8 388 608 rows, yet the file written must still be
    // under 1 MB.
    return writeWorkbook(path, materialTitleRow() + blank.repeated(200 * kMegabyte / blank.size()));
}

}  // namespace

// Small files made to expand: each is refused, or read within bounds, without
// the reading ever holding more than 200 MB.
class TestBombs : public QObject
{
    Q_OBJECT
private slots:
    void smallFilesStaySmall_data();
    void smallFilesStaySmall();
};

void TestBombs::smallFilesStaySmall_data()
{
    QTest::addColumn<std::function<QString(const QString &)>>("make");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("refusal");  // part of the message; empty: read, every row in error

    QTest::newRow("workbook: entity shown 200 000 times")
        << std::function<QString(const QString &)>(entityWorkbook) << "m.xlsx"
        << "объявление DTD";
    QTest::newRow("template: entity shown 200 000 times")
        << std::function<QString(const QString &)>(entityTemplate) << "c_tamrik.fr3"
        << "DTD";
    QTest::newRow("workbook: a cell in column XFD on 50 000 rows")
        << std::function<QString(const QString &)>(farRightWorkbook) << "m.xlsx"
        << "";
    QTest::newRow("workbook: a sheet of 200 MB")
        << std::function<QString(const QString &)>(hugeSheetWorkbook) << "m.xlsx"
        << "больше 64 МБ";
    QTest::newRow("workbook: one 20 MB shared string shown 2 000 times")
        << std::function<QString(const QString &)>(longSharedStringWorkbook) << "m.xlsx"
        << "больше текста";
}

void TestBombs::smallFilesStaySmall()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the address sanitizer keeps freed memory in quarantine");
#endif
    QFETCH(std::function<QString(const QString &)>, make);
    QFETCH(QString, name);
    QFETCH(QString, refusal);
    QTemporaryDir dir;
    const QString path = make(dir.filePath(name));
    // Guards that the maker produced a small file, so the growth measured below comes from reading
    // it.
    QVERIFY(QFileInfo(path).size() < kMegabyte);
    CatalogueDb db;

    // The baseline is taken after CatalogueDb is set up, so the database's own memory is not
    // counted against the read.
    const qint64 before = memoryFigure("VmRSS");
    if (!resetMemoryPeak() || before < 0)
        QSKIP("the system does not tell the peak of resident memory");
    QString message;
    int errorRows = 0;
    try {
        if (name.endsWith(QStringLiteral(".fr3"))) {
            TemplateFile::load(path);
        } else {
            errorRows =
                int(planImport(db.connection(), Catalogue::Materials, readCatalogueFile(path)).errorRows().size());
        }
    } catch (const TemplateError &error) {
        message = error.message();
    } catch (const CatalogueFileError &error) {
        message = error.message();
    }
    // VmHWM was reset to the resident size at the baseline, so this difference is the peak growth
    // during the read.
    const qint64 grown = memoryFigure("VmHWM") - before;
    qInfo("%s: file %lld bytes, memory grew by %.1f MB", QTest::currentDataTag(), QFileInfo(path).size(),
          double(grown) / kMegabyte);
    if (refusal.isEmpty()) {
        QCOMPARE(message, QString());
        // The far-right workbook is the only case meant to be read, and none of its 50 000 rows
        // may import.
        QCOMPARE(errorRows, 50000);
    } else {
        QVERIFY2(message.contains(refusal), qPrintable(message));
    }
    QVERIFY2(grown < kMostMemory, qPrintable(QString::number(grown)));
}

QTEST_GUILESS_MAIN(TestBombs)
#include "tst_bombs.moc"
