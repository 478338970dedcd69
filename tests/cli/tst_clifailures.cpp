#include "testsupport/cataloguedb.h"
#include "testsupport/files.h"
#include "testsupport/damage.h"
#include "clirun.h"
#include "db/demodata.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QByteArray kTitleLine =
    "Изделия;Обозн.;Кол.(шт.);Дл.(м);Шир.(м);Тол.(м);Пл.(м2);Ц.(мат.)р.;Ц.(окр.)р.;Материал;мат.обозн.;"
    "мат.тип расц.;мат.расцен. р.;краска;краска обозн.;кр.расценка р.;краска площадь м2;Метод окр.;"
    "кр.стоимость р.\n";
const QByteArray kLine = "Ступень;;2;1,2;0,3;0,04;;;;Фанера 40 мм;;за кв.м;;Лак;;;; Полностью.;\n";

QStringList filesIn(const QTemporaryDir &dir)
{
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
}

const QByteArray kOld = "the previous file, whole";

// What a run on a small tmpfs of its own left: the tool's exit code and
// messages, the target's content and the files in the folder.
struct FullDiskRun
{
    bool mounted = false;
    QString refusal;  // why no tmpfs could be mounted
    int exitCode = -1;
    QString err;
    QByteArray target;
    QStringList files;
};

// Mounts a tmpfs of 64 KB on the folder in a mount namespace of its own (where
// the system lets an unprivileged user do so), puts the old target there when
// it is given, fills all but freePages pages and runs the tool in it.
FullDiskRun runOnTmpfs(const QString &folder, const QString &target, bool old, int freePages,
                       const QStringList &arguments)
{
    const QString script = QStringLiteral(
                               "mount -t tmpfs -o size=64k c_tamrik-test \"$1\" || exit 90\n"
                               "cd \"$1\"; target=$2; old=$3; free=$4; shift 4\n"
                               "used=0; if [ \"$old\" = 1 ]; then printf '%s' '%5' > \"$target\"; used=1; fi\n"
                               "dd if=/dev/zero of=filler bs=4096 count=$((16 - used - free)) 2>/dev/null\n"
                               "\"$@\" >/dev/null; echo \"exit $?\"\n"
                               "echo ---; cat \"$target\" 2>/dev/null; echo; echo ---; ls -A\n")
                               .replace(QStringLiteral("%5"), QString::fromUtf8(kOld));
    QProcess process;
    process.start(QStringLiteral("unshare"), QStringList{"-rm", "sh", "-c", script, "sh", folder, target,
                                                         old ? "1" : "0", QString::number(freePages), C_TAMRIK_CLI}
                                                 + arguments);
    FullDiskRun run;
    if (!process.waitForFinished(120000)) {
        run.refusal = QStringLiteral("unshare did not run");
        return run;
    }
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    if (process.exitCode() != 0 || !out.startsWith(QStringLiteral("exit "))) {
        run.refusal = run.err.trimmed();
        return run;
    }
    run.mounted = true;
    const QStringList parts = out.split(QStringLiteral("---\n"));
    run.exitCode = parts.value(0).mid(5).trimmed().toInt();
    run.target = parts.value(1).chopped(1).toUtf8();
    run.files = parts.value(2).split(QChar('\n'), Qt::SkipEmptyParts);
    run.files.removeOne(QStringLiteral("filler"));
    return run;
}

}  // namespace

class TestCliFailures : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void outputCannotBeWritten_data();
    void outputCannotBeWritten();
    void initDbBlankName_data();
    void initDbBlankName();
    void initDbOnFullDisk_data();
    void initDbOnFullDisk();
    void priceInLimitedMemory_data();
    void priceInLimitedMemory();
    void writersOnAFullDisk_data();
    void writersOnAFullDisk();
    void writersPastTheFileSizeLimit_data();
    void writersPastTheFileSizeLimit();
    void emptyDatabaseFileIsRefused_data();
    void emptyDatabaseFileIsRefused();
    void refusalsNameTheFileInRussian_data();
    void refusalsNameTheFileInRussian();

private:
    // The arguments of each command that writes a file, with %1 for the file.
    void writerRows();

    CatalogueDb m_db;
    QTemporaryDir m_dir;
    QString m_demo;  // the demo catalogues and orders
    QString m_input;
    QString m_materials;  // the demo materials as a catalogue file
};

void TestCliFailures::initTestCase()
{
    m_demo = m_dir.filePath("demo.db");
    Database::createFile(m_demo, loadDemoData);
    m_db.addMaterial("Фанера 40 мм", "", "900", "");
    m_db.addPaint("Лак", "", "200", "");
    m_input = m_dir.filePath("project.csv");
    QFile file(m_input);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(kTitleLine + kLine);
    m_materials = m_dir.filePath("materials.csv");
    QCOMPARE(runCli({"catalogue", "export", "materials", m_materials, "--db", m_demo}).exitCode, 0);
}

// A full disk behind standard output is a failure, not a result.
void TestCliFailures::outputCannotBeWritten_data()
{
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("words") << QStringList{"words", "5"};
    QTest::newRow("price") << QStringList{"price", "--db", m_db.path(), m_input};
}

void TestCliFailures::outputCannotBeWritten()
{
    QFETCH(QStringList, arguments);
    if (!QFile::exists("/dev/full"))
        QSKIP("no /dev/full here");
    const CliRun run = runCli(arguments, CliOptions().withOutputFile("/dev/full"));
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.err.count('\n'), 1);
    QVERIFY2(run.err.contains("не удалось записать"), run.err.constData());
}

// SQLite would take an empty name for a temporary database and report success.
void TestCliFailures::initDbBlankName_data()
{
    QTest::addColumn<QString>("name");

    QTest::newRow("empty") << "";
    QTest::newRow("blanks") << "   ";
}

void TestCliFailures::initDbBlankName()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    const CliRun run = runCli({"init-db", name}, CliOptions().inFolder(dir.path()));
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.err.count('\n'), 1);
    QCOMPARE(filesIn(dir), QStringList());
}

// A database that cannot be written whole is not left behind half made, so
// that the next attempt is not refused.
void TestCliFailures::initDbOnFullDisk_data()
{
    QTest::addColumn<QStringList>("options");

    QTest::newRow("schema") << QStringList();
    QTest::newRow("demo data") << QStringList{"--demo"};
}

void TestCliFailures::initDbOnFullDisk()
{
    QFETCH(QStringList, options);
    QTemporaryDir dir;
    const QString path = dir.filePath("c_tamrik.db");
    const CliRun full = runCli(QStringList{"init-db", path} + options, CliOptions().withFileSizeLimit(16384));
    QCOMPARE(full.exitCode, 2);
    QVERIFY(!full.err.isEmpty());
    QCOMPARE(filesIn(dir), QStringList());

    const CliRun again = runCli(QStringList{"init-db", path} + options);
    QCOMPARE(again.exitCode, 0);
    QCOMPARE(filesIn(dir), QStringList{"c_tamrik.db"});
}

// The table is priced as it is read: a long input fits where the whole of it
// would not, and input that cannot fit at all is refused with a message.
void TestCliFailures::priceInLimitedMemory_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<int>("exitCode");

    QTest::newRow("100 000 rows") << kTitleLine + kLine.repeated(100000) << 0;
    QTest::newRow("one line of 64 MB") << kTitleLine + QByteArray(64 << 20, 'x') + "\n" << 2;
}

void TestCliFailures::priceInLimitedMemory()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the address sanitizer reserves more address space than the limit");
#endif
    QFETCH(QByteArray, csv);
    QFETCH(int, exitCode);
    const CliRun run = runCli({"price", "--db", m_db.path(), "-"},
                              CliOptions().withInput(csv).withAddressSpaceLimit(rlim_t(150) << 20));
    QCOMPARE(run.exitCode, exitCode);
    if (exitCode == 0) {
        QCOMPARE(run.out.count('\n'), csv.count('\n'));
    } else {
        QCOMPARE(run.err.count('\n'), 1);
        QVERIFY2(run.err.contains("памяти"), run.err.constData());
    }
}

void TestCliFailures::writerRows()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("replaces");
    QTest::addColumn<int>("freePages");  // on the tmpfs: the file needs more

    const QStringList print = {"print", "--db", m_demo, "--order", "2", "--template", C_TAMRIK_TEMPLATE};
    QTest::newRow("print PDF") << print + QStringList{"--pdf", "%1"} << "order.pdf" << true << 1;
    QTest::newRow("print ODT") << print + QStringList{"--odt", "%1"} << "order.odt" << true << 1;
    QTest::newRow("print XLSX") << print + QStringList{"--xlsx", "%1"} << "order.xlsx" << true << 1;
    QTest::newRow("catalogue CSV") << QStringList{"catalogue", "export", "materials", "%1", "--db", m_demo}
                                   << "materials.csv" << true << 0;
    QTest::newRow("catalogue XLSX") << QStringList{"catalogue", "export", "paints", "%1", "--db", m_demo}
                                    << "paints.xlsx" << true << 1;
    QTest::newRow("backup") << QStringList{"backup", "--db", m_demo, "%1"} << "copy.db" << true << 1;
    QTest::newRow("init-db") << QStringList{"init-db", "%1", "--demo"} << "new.db" << false << 1;
}

// A disk that fills during the write: exit 2 with the Russian message, the old
// file as it was, and no temporary file left.
void TestCliFailures::writersOnAFullDisk_data()
{
    writerRows();
}

void TestCliFailures::writersOnAFullDisk()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, target);
    QFETCH(bool, replaces);
    QFETCH(int, freePages);
    QTemporaryDir dir;
    const QString path = dir.filePath(target);
    arguments.replaceInStrings(QStringLiteral("%1"), path);
    const FullDiskRun run = runOnTmpfs(dir.path(), target, replaces, freePages, arguments);
    if (!run.mounted)
        QSKIP(qPrintable(QStringLiteral("a small tmpfs cannot be mounted here: ") + run.refusal));
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(QStringLiteral("Диск заполнен: файл %1 не записан").arg(path)), qPrintable(run.err));
    if (replaces) {
        QCOMPARE(run.target, kOld);
        QCOMPARE(run.files, QStringList{target});
    } else {
        QCOMPARE(run.files, QStringList());
    }
}

// A write past the limit on file sizes fails (EFBIG) as a full disk would.
void TestCliFailures::writersPastTheFileSizeLimit_data()
{
    writerRows();
}

void TestCliFailures::writersPastTheFileSizeLimit()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, target);
    QFETCH(bool, replaces);
    QTemporaryDir dir;
    const QString path = dir.filePath(target);
    if (replaces)
        writeFile(path, kOld);
    arguments.replaceInStrings(QStringLiteral("%1"), path);
    const CliTextRun run = runCliText(arguments, CliOptions().withFileSizeLimit(1024));
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(QStringLiteral("файл %1 не записан").arg(path), Qt::CaseInsensitive),
             qPrintable(run.err));
    if (replaces) {
        QCOMPARE(fileBytes(path), kOld);
        QCOMPARE(filesIn(dir), QStringList{target});
    } else {
        QCOMPARE(filesIn(dir), QStringList());
    }
}

// An empty file is no database: every command refuses it and leaves it empty
// (only the program's own first start completes one).
void TestCliFailures::emptyDatabaseFileIsRefused_data()
{
    QTest::addColumn<QStringList>("arguments");  // %1 the empty file, %2 its folder
    QTest::addColumn<QString>("refusal");

    const QString empty = QStringLiteral("%1: файл пуст: это не база данных c_tamrik");
    QTest::newRow("catalogue export") << QStringList{"catalogue", "export", "materials", "%2/out.csv", "--db", "%1"}
                                      << empty;
    QTest::newRow("catalogue import, dry run")
        << QStringList{"catalogue", "import", "materials", m_materials, "--db", "%1", "--dry-run"} << empty;
    QTest::newRow("catalogue import") << QStringList{"catalogue", "import", "materials", m_materials, "--db", "%1"}
                                      << empty;
    QTest::newRow("print") << QStringList{"print", "--db", "%1", "--order", "1", "--vars"} << empty;
    QTest::newRow("price") << QStringList{"price", "--db", "%1", m_input} << empty;
    QTest::newRow("backup") << QStringList{"backup", "--db", "%1", "%2/copy.db"} << empty;
    QTest::newRow("init-db") << QStringList{"init-db", "%1"} << QStringLiteral("Файл %1 уже существует");
}

void TestCliFailures::emptyDatabaseFileIsRefused()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, refusal);
    QTemporaryDir dir;
    const QString file = writeFile(dir.filePath("c_tamrik.db"), {});
    arguments.replaceInStrings("%1", file).replaceInStrings("%2", dir.path());
    const CliTextRun run = runCliText(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(refusal.arg(file)), qPrintable(run.err));
    QCOMPARE(filesIn(dir), QStringList{"c_tamrik.db"});
    QCOMPARE(QFileInfo(file).size(), 0);
}

// A file that refuses a change is told in Russian, naming the file and the
// cause, with the engine's own text on the next line; nothing is written.
void TestCliFailures::refusalsNameTheFileInRussian_data()
{
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QString>("told");    // the first line after "catalogue: ", %1 the file
    QTest::addColumn<QString>("engine");  // part of the second line

    QTest::newRow("held by another program")
        << "locked" << QStringLiteral("База данных занята другой программой: %1") << "database is locked";
    // The order lines, which nothing of an import reads, are damaged.
    QTest::newRow("damaged where the command does not read")
        << "damaged" << QStringLiteral("База данных повреждена, изменения не сохраняются.") << "";
}

void TestCliFailures::refusalsNameTheFileInRussian()
{
    QFETCH(QString, cause);
    QFETCH(QString, told);
    QFETCH(QString, engine);
    QTemporaryDir dir;
    const QString file = dir.filePath("c_tamrik.db");
    Database::createFile(file, [](const QSqlDatabase &db) {
        QSqlQuery(db).exec(QStringLiteral("insert into tnomenkl (fnomenkl_product_name) values ('Ступень')"));
    });
    if (cause == "damaged")
        QVERIFY(damage::spoilTable(file, QStringLiteral("tnomenkl")));
    const QByteArray before = fileBytes(file);
    const QString holder = QStringLiteral("holder");
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), holder);
        other.setDatabaseName(file);
        QVERIFY(other.open());
        QSqlQuery lock(other);
        if (cause == "locked")
            QVERIFY(lock.exec(QStringLiteral("begin exclusive")));
        const CliTextRun run = runCliText({"catalogue", "import", "materials", m_materials, "--db", file});
        if (cause == "locked")
            lock.exec(QStringLiteral("rollback"));
        other.close();
        QCOMPARE(run.exitCode, 2);
        const QStringList lines = run.err.split(QChar('\n'), Qt::SkipEmptyParts);
        QVERIFY2(lines.value(0).startsWith(QStringLiteral("catalogue: ") + told.arg(file)), qPrintable(run.err));
        QVERIFY2(run.err.contains(file), qPrintable(run.err));
        QVERIFY2(lines.size() >= 2 && lines.last().contains(engine), qPrintable(run.err));
    }
    QSqlDatabase::removeDatabase(holder);
    QCOMPARE(fileBytes(file), before);
}

QTEST_GUILESS_MAIN(TestCliFailures)
#include "tst_clifailures.moc"
