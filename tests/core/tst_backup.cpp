/*
 * Qt Test cases for backing up, checking and restoring the database file. Each slot builds a fresh
 * SQLite file in its own temporary directory and fills it with demo data, bulk inserts or damaging
 * statements. It then calls backupDatabase, backupDatabaseFile, checkDatabaseFile or
 * restoreDatabase, and reads the resulting files back through separately opened databases to
 * compare row counts. Restore cases also look at the file named by restoreKeptPath, where the
 * replaced content is expected to remain. The cancellation cases pass a Progress callback whose
 * false return must raise WorkCancelled and leave the live data usable.
 */
#include "testsupport/damage.h"
#include "db/backup.h"
#include "db/dberror.h"
#include "db/demodata.h"
#include "db/maindata.h"
#include "testsupport/cataloguedb.h"
#include "testsupport/files.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Returns the table's row count through the given connection, or -1 when the query yields no row,
// as for a missing table. The name is concatenated into the statement, so only fixed table names
// from these tests are passed.
int countIn(const QSqlDatabase &db, const QString &table)
{
    QSqlQuery query(db);
    query.exec(QStringLiteral("select count(*) from ") + table);
    return query.next() ? query.value(0).toInt() : -1;
}

int countInFile(const QString &path, const QString &table)
{
    // Opening the file through a separate Database object lets a test count what a copy or the
    // live file holds on disk, apart from the connection under test.
    Database db;
    db.open(path);
    return countIn(db.connection(), table);
}

}  // namespace

class TestBackup : public QObject
{
    Q_OBJECT

private slots:
    void copyIsConsistentWhileAnotherProgramWrites();
    void failedCopyLeavesTheTargetAsItWas();
    void checksTheSchema_data();
    void checksTheSchema();
    void restoreReplacesContentKeepsOldAndReopensLists();
    void restoreRefusesAFileOfAnotherKind();
    void stoppedCopyChangesNothing_data();
    void stoppedCopyChangesNothing();
    void defaultName();
};

// Both backup routes, from an open connection and from a file path, must give a copy that passes
// the schema check and holds only committed rows while a second connection has an insert pending.
void TestBackup::copyIsConsistentWhileAnotherProgramWrites()
{
    CatalogueDb db;
    loadDemoData(db.connection());
    // Counted before the other connection inserts, so each copy must match this number and not one
    // more.
    const int materials = countIn(db.connection(), "ttype_materials");

    // Another connection, as another program would have, is in the middle of a
    // write transaction: its rows are not committed and must not be in the copy.
    const QString other = QStringLiteral("other-program");
    {
        // Registered under its own name so the test's main connection is not replaced.
        // removeDatabase is called only after this scope ends and the handle is gone, the order Qt
        // needs to drop a connection without a warning.
        QSqlDatabase writer = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), other);
        writer.setDatabaseName(db.path());
        QVERIFY(writer.open());
        QVERIFY(writer.transaction());
        QSqlQuery insert(writer);
        QVERIFY(insert.exec(QStringLiteral("insert into ttype_materials (fmaterial_name) values ('не записан')")));

        QTemporaryDir dir;
        const QString fromConnection = dir.filePath("open.db");
        const QString fromFile = dir.filePath("file.db");
        backupDatabase(db.connection(), fromConnection);
        backupDatabaseFile(db.path(), fromFile);
        // Each copy is checked the same way: the schema check first, then the materials count must
        // leave out the pending row, and the orders count must equal the live one.
        for (const QString &copy : {fromConnection, fromFile}) {
            checkDatabaseFile(copy);
            QCOMPARE(countInFile(copy, "ttype_materials"), materials);
            QCOMPARE(countInFile(copy, "torder"), countIn(db.connection(), "torder"));
        }
        // Rolling back drops the uncommitted row, so the live file is left holding only the demo
        // data.
        writer.rollback();
        writer.close();
    }
    QSqlDatabase::removeDatabase(other);
}

// A source that is not a database, or that does not exist, must throw DbError and leave an
// existing target's bytes untouched.
void TestBackup::failedCopyLeavesTheTargetAsItWas()
{
    QTemporaryDir dir;
    const QString target = dir.filePath("copy.db");
    writeFile(target, "the earlier copy");
    const QString notADatabase = dir.filePath("notes.db");
    // A file of 4096 'x' bytes, which is not a database file but is not empty either.
    writeFile(notADatabase, QByteArray(4096, 'x'));

    QVERIFY_THROWS_EXCEPTION(DbError, backupDatabaseFile(notADatabase, target));
    QVERIFY_THROWS_EXCEPTION(DbError, backupDatabaseFile(dir.filePath("missing.db"), target));
    QCOMPARE(fileBytes(target), "the earlier copy");
    // Only the two files written here may remain. Hidden files are listed too, so a temporary or
    // journal file left by a failed copy would raise the count above 2.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// Each row gives how to prepare the checked file and the text its refusal must contain. An empty
// message means checkDatabaseFile must accept the file.
void TestBackup::checksTheSchema_data()
{
    // Statements run on a fresh database file; "text" writes a text file, "spoil"
    // damages a table's page of a fresh one.
    QTest::addColumn<QByteArray>("setUp");
    QTest::addColumn<QString>("message");  // part of the refusal, empty for a file that passes

    QTest::newRow("the program's database") << QByteArray() << QString();
    // An extra column must pass: the check asks for the expected tables and columns, not an exact
    // match of the schema.
    QTest::newRow("a column added by hand") << QByteArray("alter table torder add column fextra text") << QString();
    QTest::newRow("not a database") << QByteArray("text") << "не является базой данных c_tamrik";
    // The damaged-page message is expected to carry the engine's own words on a second line after
    // the program's text.
    QTest::newRow("a table's page damaged")
        << QByteArray("spoil") << "поврежден: проверка базы данных не пройдена\ndatabase disk image";
    QTest::newRow("a table missing") << QByteArray("drop table tnomenkl") << "нет таблицы tnomenkl";
    QTest::newRow("a column missing") << QByteArray("alter table ttype_paints drop column fpaint_price_m")
                                      << "в таблице ttype_paints нет столбца fpaint_price_m";
    // The index on material names is told it indexes the prices: its entries no
    // longer match the rows, which only the engine's full check reads.
    QTest::newRow("an index that disagrees with its table") << QByteArray(
        "insert into ttype_materials (fmaterial_name) values ('Бук');"
        "pragma writable_schema = 1;"
        "update sqlite_master set sql = 'create index ix_fmaterial_name on "
        "ttype_materials (fmaterial_price_n)' where name = 'ix_fmaterial_name'")
                                                            << "поврежден: проверка базы данных не пройдена";
}

// Prepares the file as the row says and runs checkDatabaseFile. For a file that must fail, it also
// checks that backup and restore both refuse it without leaving a copy or a kept file.
void TestBackup::checksTheSchema()
{
    QFETCH(QByteArray, setUp);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = dir.filePath("c.db");
    if (setUp == "text") {
        // 300 copies of a 28-byte semicolon-separated line (3 ASCII bytes, 12 two-byte letters, a
        // newline) make a text file of 8400 bytes.
        writeFile(path, QByteArray("ID;Наименование\n").repeated(300));
    } else if (setUp == "spoil") {
        Database::createFile(path);
        QVERIFY(damage::spoilTable(path, QStringLiteral("tnomenkl")));
    } else {
        Database::createFile(path);
        if (!setUp.isEmpty()) {
            Database db;
            db.open(path);
            QSqlQuery query(db.connection());
            // Split on ';' so one row can hold several statements, as the index row does. Each
            // statement runs on its own, and its text is printed if it fails.
            for (const QString &statement : QString::fromUtf8(setUp).split(QLatin1Char(';')))
                QVERIFY2(query.exec(statement), qPrintable(statement));
        }
    }
    // Both outcomes are checked. Passing requires an empty expected message; a DbError requires a
    // non-empty one that its text contains.
    try {
        checkDatabaseFile(path);
        QVERIFY2(message.isEmpty(), "the file passed");
    } catch (const DbError &error) {
        QVERIFY2(!message.isEmpty() && error.message().contains(message), qPrintable(error.message()));
    }
    if (message.isEmpty())
        return;
    // A copy is never made from such a file, nor is it restored from.
    const QString copy = dir.filePath("copy.db");
    QVERIFY_THROWS_EXCEPTION(DbError, backupDatabaseFile(path, copy));
    QVERIFY(!QFile::exists(copy));
    // The live file is a fresh valid database, so the restore can only be refused because of the
    // damaged source.
    const QString live = dir.filePath("c_tamrik.db");
    Database::createFile(live);
    Database db;
    db.open(live);
    QVERIFY_THROWS_EXCEPTION(DbError, restoreDatabase(db.connection(), live, path));
    // No kept file shows the restore stopped before the current content was set aside.
    QVERIFY(!QFile::exists(restoreKeptPath(live)));
}

// Backs up the demo content, cuts the materials to three, then restores. Lists reopened through
// MainData, and one opened outside it over the same connection, must show the restored rows, and
// the kept file must hold the three-row state.
void TestBackup::restoreReplacesContentKeepsOldAndReopensLists()
{
    QTemporaryDir dir;
    const QString live = dir.filePath("c_tamrik.db");
    const QString copy = dir.filePath("copy.db");
    Database::createFile(live);
    MainData data;
    QCOMPARE(data.openAtStartUp(live), QString());
    loadDemoData(data.db.connection());
    data.reopenOpenLists();
    const int demoMaterials = data.materials.recordCount();
    backupDatabase(data.db.connection(), copy);

    // A list of another window, open over the same connection, is reopened too.
    List windowList(data.db, QStringLiteral("ZQ_type_materials"), QStringLiteral("select * from ttype_materials"));
    windowList.open();
    // Only materials with id up to 3 remain, so counts of 3 against demoMaterials tell the two
    // states apart.
    StatementRunner(data.db.connection()).exec(QStringLiteral("delete from ttype_materials where id > 3"));
    data.reopenOpenLists();
    QCOMPARE(data.materials.recordCount(), 3);

    restoreDatabase(data.db.connection(), live, copy);
    data.reopenOpenLists();
    QCOMPARE(data.materials.recordCount(), demoMaterials);
    QCOMPARE(windowList.recordCount(), demoMaterials);
    QCOMPARE(countInFile(live, "ttype_materials"), demoMaterials);
    // The kept file holds what the restore replaced: the three-row state.
    QCOMPARE(countInFile(restoreKeptPath(live), "ttype_materials"), 3);

    // Restoring from the kept file undoes the restore, and keeps what it replaced.
    restoreDatabase(data.db.connection(), live, restoreKeptPath(live));
    data.reopenOpenLists();
    QCOMPARE(data.materials.recordCount(), 3);
    QCOMPARE(countInFile(restoreKeptPath(live), "ttype_materials"), demoMaterials);
}

void TestBackup::stoppedCopyChangesNothing_data()
{
    // The phase number sets how many thousand units of progress a restore may report before the
    // callback stops it.
    QTest::addColumn<int>("phase");  // of a restore; -1 for a backup
    QTest::newRow("backup") << -1;
    QTest::newRow("restore, reading the copy") << 0;
    QTest::newRow("restore, keeping the current content") << 1;
    QTest::newRow("restore, writing the copy's content") << 2;
}

// A copy stopped on the user's word leaves no file behind and the database as it
// was, able to take changes.
void TestBackup::stoppedCopyChangesNothing()
{
    // Each case must end with no stray file, the live table still at three rows, and the
    // connection still taking writes.
    QFETCH(int, phase);
    QTemporaryDir dir;
    const QString live = dir.filePath("c_tamrik.db");
    const QString copy = dir.filePath("copy.db");
    Database::createFile(live);
    MainData data;
    QCOMPARE(data.openAtStartUp(live), QString());
    const QSqlDatabase connection = data.db.connection();
    StatementRunner runner(connection);
    // Some megabytes, copied in several steps.
    QVERIFY(QSqlQuery(connection)
                .exec("with recursive n(i) as (select 1 union all select i + 1 from n where i < 3000) "
                      "insert into ttype_materials (fmaterial_name, fmaterial_comment) select 'М' || i, "
                      "hex(randomblob(500)) from n"));
    // The copy is taken while the 3000 rows are present, so a restore that wrongly completed would
    // bring them back.
    backupDatabase(connection, copy);
    // The live table is cut to ids up to 3. The test expects three rows after this, so any count
    // other than 3 after a stopped copy shows partial work.
    runner.exec(QStringLiteral("delete from ttype_materials where id > 3"));

    int calls = 0;
    // Returns true to go on. A backup (phase -1) is stopped on its first report. A restore goes on
    // while done/1000 is below phase: phase 0 stops at once, and phase 2 lets reports up to 1999
    // pass and stops at the first one of 2000 or more.
    const Progress stop = [&](qint64 done, qint64) {
        ++calls;
        return phase >= 0 && done / 1000 < phase;
    };
    if (phase < 0) {
        QVERIFY_THROWS_EXCEPTION(WorkCancelled, backupDatabase(connection, dir.filePath("stopped.db"), stop));
        // The stopped backup's target must not exist; only the live file and the earlier full copy
        // remain.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"c_tamrik.db", "copy.db"}));
    } else {
        QVERIFY_THROWS_EXCEPTION(WorkCancelled, restoreDatabase(connection, live, copy, stop));
    }
    // Proves the callback was consulted, so WorkCancelled came from it.
    QVERIFY(calls > 0);
    QCOMPARE(countIn(connection, "ttype_materials"), 3);
    QCOMPARE(countInFile(live, "ttype_materials"), 3);
    // The connection must still accept a write and see it, raising the count from 3 to 4, so no
    // open transaction or lock is left behind.
    runner.exec(QStringLiteral("insert into ttype_materials (fmaterial_name) values ('после')"));
    QCOMPARE(countIn(connection, "ttype_materials"), 4);
}

// Restore must refuse a database lacking a table this program needs, and a source that is the live
// file itself. Both refusals must leave the content and no kept file.
void TestBackup::restoreRefusesAFileOfAnotherKind()
{
    QTemporaryDir dir;
    const QString live = dir.filePath("c_tamrik.db");
    CatalogueDb other;
    // Dropping torder makes the other file a database of another kind, not a damaged one.
    StatementRunner(other.connection()).exec(QStringLiteral("drop table torder"));
    Database::createFile(live);
    Database db;
    db.open(live);
    loadDemoData(db.connection());
    const int materials = countIn(db.connection(), "ttype_materials");

    QVERIFY_THROWS_EXCEPTION(DbError, restoreDatabase(db.connection(), live, other.path()));
    QVERIFY_THROWS_EXCEPTION(DbError, restoreDatabase(db.connection(), live, live));
    QCOMPARE(countIn(db.connection(), "ttype_materials"), materials);
    QVERIFY(!QFile::exists(restoreKeptPath(live)));
}

// The backup name is the program's base name with the timestamp as year-month-day_hour-minute,
// zero-padded. The kept path is the live path with .bak appended.
void TestBackup::defaultName()
{
    QCOMPARE(defaultBackupName(QDateTime(QDate(2026, 3, 7), QTime(9, 5))), "c_tamrik-2026-03-07_09-05.db");
    QCOMPARE(restoreKeptPath("/p/c_tamrik.db"), "/p/c_tamrik.db.bak");
}

QTEST_GUILESS_MAIN(TestBackup)
#include "tst_backup.moc"
