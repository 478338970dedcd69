/*
 * Runs the command-line tool as a child process against a demo-filled catalogue database and
 * checks its exit codes, its messages and what it did to the data. The tests share one
 * CatalogueDb, filled once in initTestCase, and one temporary folder. materials() reopens a
 * database file after a run to count its rows, which tells a refused or dry-run import apart from
 * a written one. Exit code 0 means success, 1 an import refused for bad rows, and 2 bad arguments.
 */
#include "testsupport/cataloguedb.h"
#include "clirun.h"
#include "db/demodata.h"
#include "testsupport/files.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Opens the file anew on each call, so it sees whatever the tool wrote; returns -1 when the count
// query yields no row.
int materials(const QString &path)
{
    Database db;
    db.open(path);
    QSqlQuery query(db.connection());
    query.exec(QStringLiteral("select count(*) from ttype_materials"));
    return query.next() ? query.value(0).toInt() : -1;
}

// Semicolon-separated title row of a materials file; as row 1 it makes the first data row under it
// row 2 in the tool's messages.
const QByteArray kTitles = "Наименование;Обозн.;Расцен. шт.;Расцен.кв.м;Расцен. п.м.;Примеч.\n";

}  // namespace

class TestCliCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { loadDemoData(m_db.connection()); }
    void exportThenDryRunReportsNoChange_data();
    void exportThenDryRunReportsNoChange();
    void importWritesOrRefusesWithRowNumbers();
    void backupCopiesTheDatabase();
    void refusesBadArguments_data();
    void refusesBadArguments();

private:
    CatalogueDb m_db;
    QTemporaryDir m_dir;
};

void TestCliCatalogue::exportThenDryRunReportsNoChange_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("csv") << "materials.csv";
    QTest::newRow("xlsx") << "materials.xlsx";
}

void TestCliCatalogue::exportThenDryRunReportsNoChange()
{
    QFETCH(QString, file);
    const QString path = m_dir.filePath(file);
    // Export and then a dry-run import of the same file must find all 17 demo materials unchanged,
    // in both formats.
    const CliTextRun exported = runCliText({"catalogue", "export", "--db", m_db.path(), "materials", path});
    QCOMPARE(exported.err, QString());
    QCOMPARE(exported.exitCode, 0);

    const CliTextRun dryRun = runCliText({"catalogue", "import", "--db", m_db.path(), "materials", path, "--dry-run"});
    QCOMPARE(dryRun.exitCode, 0);
    QCOMPARE(dryRun.out, "Новых: 0, измененных: 0, без изменений: 17, с ошибками: 0\n");
}

void TestCliCatalogue::importWritesOrRefusesWithRowNumbers()
{
    // A database of its own, so that the rows written here leave m_db at the 17 materials the
    // other tests expect.
    CatalogueDb db;
    loadDemoData(db.connection());
    // Data rows are numbered from 2: Бук on row 3 has a price that is no number and row 5 has no
    // name, so the refusal lists 3 and 5.
    const QString bad = writeFile(m_dir, "bad.csv", kTitles + "Дуб;;1;;;\nБук;;один;;;\nЯсень;;2;;;\n;;3;;;\n");
    const CliTextRun refused = runCliText({"catalogue", "import", "--db", db.path(), "materials", bad});
    QCOMPARE(refused.exitCode, 1);
    QVERIFY2(refused.err.contains("ошибки в строках 3, 5; ничего не записано"), qPrintable(refused.err));
    QVERIFY2(refused.out.contains("Строка 3: ошибка: «Бук»: «один» в столбце «Расцен. шт.» не число"),
             qPrintable(refused.out));
    // One bad row stops the whole import, so the count stays at the 17 demo materials.
    QCOMPARE(materials(db.path()), 17);

    const QString good = writeFile(m_dir, "good.csv", kTitles + "Дуб;;1;;;\nФанера 18 мм;ФК 1525×1525;;700;;\n");
    const CliTextRun dryRun = runCliText({"catalogue", "import", "--db", db.path(), "materials", good, "--dry-run"});
    QCOMPARE(dryRun.exitCode, 0);
    QCOMPARE(dryRun.out,
             "Строка 2: новая: «Дуб»\n"
             "Строка 3: изменена: «Фанера 18 мм»: Расцен.кв.м: «650» → «700»; Примеч.: «Берёза, "
             "сорт 2/2» → «»\n"
             "Новых: 1, измененных: 1, без изменений: 0, с ошибками: 0\n");
    // A dry run reports changes but writes none.
    QCOMPARE(materials(db.path()), 17);

    const CliTextRun imported = runCliText({"catalogue", "import", "--db", db.path(), "materials", good});
    QCOMPARE(imported.exitCode, 0);
    QCOMPARE(imported.out, "Записано: 2\n");
    // Only Дуб is new, so 17 becomes 18, while the written count of 2 also takes in the changed
    // Фанера row.
    QCOMPARE(materials(db.path()), 18);
}

void TestCliCatalogue::backupCopiesTheDatabase()
{
    const QString copy = m_dir.filePath("copy.db");
    const CliTextRun run = runCliText({"backup", "--db", m_db.path(), copy});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(materials(copy), 17);
}

void TestCliCatalogue::refusesBadArguments_data()
{
    QTest::addColumn<QStringList>("arguments");  // "DB" stands for the database, "DIR/" for the folder
    QTest::addColumn<QString>("message");

    QTest::newRow("unknown catalogue") << QStringList{"catalogue", "export", "--db", "DB", "orders", "DIR/o.csv"}
                                       << "укажите export или import";
    QTest::newRow("no database") << QStringList{"catalogue", "export", "paints", "DIR/p.csv"} << "--db";
    QTest::newRow("missing database") << QStringList{"catalogue",   "import", "--db",
                                                     "DIR/none.db", "paints", "DIR/p.csv"}
                                      << "нет файла базы данных";
    QTest::newRow("other format") << QStringList{"catalogue", "export", "--db", "DB", "paints", "DIR/p.ods"}
                                  << ".csv или .xlsx";
    QTest::newRow("missing input") << QStringList{"catalogue", "import", "--db", "DB", "paints", "DIR/none.csv"}
                                   << "не прочитан";
    QTest::newRow("backup of no database") << QStringList{"backup", "--db", "DIR/none.db", "DIR/c.db"} << "Нет файла";
}

void TestCliCatalogue::refusesBadArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    // Placeholders become real paths: every "DIR/" turns into the temporary folder, and an
    // argument that is exactly "DB" turns into the shared database.
    for (QString &argument : arguments) {
        argument.replace("DIR/", m_dir.path() + "/");
        if (argument == "DB")
            argument = m_db.path();
    }
    const CliTextRun run = runCliText(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    // A refused run must leave none of the files named in these arguments behind, neither an
    // output nor an empty database.
    QCOMPARE(QDir(m_dir.path()).entryList({"none*", "o.csv", "p.*"}, QDir::Files), QStringList());
}

QTEST_GUILESS_MAIN(TestCliCatalogue)
#include "tst_clicatalogue.moc"
