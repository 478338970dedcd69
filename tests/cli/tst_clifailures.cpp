#include "../core/support/cataloguedb.h"
#include "clirun.h"

#include <QDir>
#include <QFile>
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

private:
    CatalogueDb m_db;
    QTemporaryDir m_dir;
    QString m_input;
};

void TestCliFailures::initTestCase()
{
    m_db.addMaterial("Фанера 40 мм", "", "900", "");
    m_db.addPaint("Лак", "", "200", "");
    m_input = m_dir.filePath("project.csv");
    QFile file(m_input);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(kTitleLine + kLine);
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

QTEST_GUILESS_MAIN(TestCliFailures)
#include "tst_clifailures.moc"
