/*
 * Drives the print command of the tool against a demo database built in initTestCase. That
 * database also has an order 3 whose design cost is the text "abc", and initTestCase writes a
 * template that is cut off inside its first tags. The tests check the --vars listing and the
 * leading bytes of each output format. Each failure must exit with 2, name its reason and leave
 * neither the output file nor hidden temporary files behind. Printing must also leave the database
 * bytes unchanged, even after its indexes are dropped.
 */
#include "db/database.h"
#include "clirun.h"
#include "db/demodata.h"
#include "testsupport/files.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Runs the tool's print command.
CliTextRun print(const QStringList &arguments)
{
    // Puts the command name in front, so each test passes only the options.
    return runCliText(QStringList{QStringLiteral("print")} + arguments);
}

}  // namespace

class TestCliPrint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void listsTheVariables();
    void writesEachFormat_data();
    void writesEachFormat();
    void failsWithoutLeavingAFile_data();
    void failsWithoutLeavingAFile();
    void leavesTheDatabaseAsItWas();

private:
    QTemporaryDir m_dir;
    QString m_db;
    QString m_damaged;
};

void TestCliPrint::initTestCase()
{
    // As under cron or in a container: no runtime folder is named, which Qt
    // would otherwise complain about on the tool's standard error.
    qunsetenv("XDG_RUNTIME_DIR");
    m_db = m_dir.filePath(QStringLiteral("c_tamrik.db"));
    Database::createFile(m_db);
    Database db;
    db.open(m_db);
    loadDemoData(db.connection());
    // Order 3: a cost that is not a number.
    QSqlQuery query(db.connection());
    // The other costs of order 3 are written as "0,00"-style strings, so only forder_design fails
    // to read as a number. That column name is the reason failsWithoutLeavingAFile expects.
    QVERIFY(
        query.exec(QStringLiteral("insert into torder (id,forder_price,forder_design,forder_fitting,forder_delivery,"
                                  "forder_podbor_paint) values (3,'100,00','abc','0,00','0,00','0,00')")));
    db.close();
    m_damaged = m_dir.filePath(QStringLiteral("damaged.fr3"));
    QFile file(m_damaged);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file ends inside the page element and the report element is never closed, which gives
    // the damaged-template case its unreadable file.
    file.write("<c_tamrik-report version=\"1\"><page paper-width=\"210\"");
}

void TestCliPrint::listsTheVariables()
{
    const CliTextRun run =
        print({QStringLiteral("--db"), m_db, QStringLiteral("--order"), QStringLiteral("1"), QStringLiteral("--vars")});
    QCOMPARE(run.exitCode, 0);
    const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Order 1 gives fifteen lines of name, tab, value. itogo_all groups thousands with a no-break
    // space (U+00A0), so 4392,20 reads "4 392,20", and itogo_all_prop spells the same sum in
    // words.
    QCOMPARE(lines.size(), 15);
    QVERIFY(lines.contains(QStringLiteral("fio\tИванов Сергей Петрович")));
    QVERIFY(lines.contains(QStringLiteral("podbor\t0,00")));
    QVERIFY2(lines.contains(QStringLiteral("itogo_all\t4") + QChar(0x00A0) + QStringLiteral("392,20")),
             qPrintable(run.out));
    QVERIFY(lines.contains(QStringLiteral("itogo_all_prop\tчетыре тысячи триста девяносто два рубля 20 копеек")));
}

void TestCliPrint::writesEachFormat_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QByteArray>("magic");
    QTest::newRow("pdf") << "--pdf" << QByteArray("%PDF");
    QTest::newRow("xlsx") << "--xlsx" << QByteArray("PK");
    QTest::newRow("odt") << "--odt" << QByteArray("PK");
    QTest::newRow("rtf") << "--rtf" << QByteArray("{\\rtf1");
}

void TestCliPrint::writesEachFormat()
{
    QFETCH(QString, option);
    QFETCH(QByteArray, magic);
    // "--pdf" gives "order.-pdf": mid(1) keeps one dash and a dot is put before it. The name has
    // no usual extension, so the format checked comes from the option.
    const QString out = m_dir.filePath(QStringLiteral("order") + option.mid(1).prepend(QLatin1Char('.')));
    const CliTextRun run = print({QStringLiteral("--db"), m_db, QStringLiteral("--order"), QStringLiteral("2"), option,
                                  out, QStringLiteral("--template"), QStringLiteral(C_TAMRIK_TEMPLATE)});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Only the leading bytes are compared: "%PDF" for PDF, the ZIP signature "PK" that XLSX and
    // ODT share, and "{\rtf1" for RTF.
    QVERIFY(file.read(magic.size()) == magic);
}

void TestCliPrint::failsWithoutLeavingAFile_data()
{
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("templateFile");
    QTest::addColumn<QString>("reason");
    const QString delivered = QStringLiteral(C_TAMRIK_TEMPLATE);
    QTest::newRow("unknown order") << "99" << delivered << "id=99";
    // An id with trailing SQL must be refused because it is not an integer, and the expected text
    // holds the Russian word for that.
    QTest::newRow("order id not a number") << "1; drop table torder" << delivered << "целым";
    QTest::newRow("missing template") << "1" << m_dir.filePath(QStringLiteral("none.fr3")) << "none.fr3";
    QTest::newRow("damaged template") << "1" << m_damaged << "damaged.fr3";
    QTest::newRow("cost not a number") << "3" << delivered << "forder_design";
}

void TestCliPrint::failsWithoutLeavingAFile()
{
    QFETCH(QString, order);
    QFETCH(QString, templateFile);
    QFETCH(QString, reason);
    // Each case is tried with all four formats under one output name, and that name must not exist
    // after any of them.
    for (const QString &option :
         {QStringLiteral("--pdf"), QStringLiteral("--xlsx"), QStringLiteral("--odt"), QStringLiteral("--rtf")}) {
        const QString out = m_dir.filePath(QStringLiteral("failed.out"));
        const CliTextRun run = print({QStringLiteral("--db"), m_db, QStringLiteral("--order"), order, option, out,
                                      QStringLiteral("--template"), templateFile});
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains(reason), qPrintable(run.err));
        QVERIFY(!QFileInfo::exists(out));
    }
    // The temporary names ".c_tamrik-*" and ".*.part" start with a dot, so QDir::Hidden is needed
    // to list them.
    QVERIFY(QDir(m_dir.path())
                .entryList({QStringLiteral(".c_tamrik-*"), QStringLiteral(".*.part")}, QDir::Hidden | QDir::Files)
                .isEmpty());
}

// Printing reads the database and never writes to it, not even the indexes a
// writable opening adds to a file that lacks them.
void TestCliPrint::leavesTheDatabaseAsItWas()
{
    const QString copy = m_dir.filePath(QStringLiteral("without_indexes.db"));
    QVERIFY(QFile::copy(m_db, copy));
    {
        QSqlDatabase connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("drop"));
        connection.setDatabaseName(copy);
        QVERIFY(connection.open());
        QSqlQuery query(connection);
        // "sql is not null" keeps the indexes made by statements and leaves out the automatic ones
        // SQLite builds for constraints, which cannot be dropped.
        QVERIFY(query.exec(QStringLiteral("select name from sqlite_master where type = 'index' and sql is not null")));
        QStringList names;
        while (query.next())
            names << query.value(0).toString();
        QVERIFY(!names.isEmpty());
        for (const QString &name : names)
            QVERIFY(query.exec(QStringLiteral("drop index ") + name));
        query.finish();
        connection.close();
    }
    // Called after the scope has destroyed the connection and query objects, since Qt warns when a
    // connection is removed while they still use it.
    QSqlDatabase::removeDatabase(QStringLiteral("drop"));
    const QByteArray before = fileBytes(copy);

    const QString out = m_dir.filePath(QStringLiteral("read_only.pdf"));
    QCOMPARE(print({QStringLiteral("--db"), copy, QStringLiteral("--order"), QStringLiteral("2"),
                    QStringLiteral("--pdf"), out, QStringLiteral("--template"), QStringLiteral(C_TAMRIK_TEMPLATE)})
                 .exitCode,
             0);
    QCOMPARE(
        print({QStringLiteral("--db"), copy, QStringLiteral("--order"), QStringLiteral("1"), QStringLiteral("--vars")})
            .exitCode,
        0);
    // Both the PDF run and --vars must leave every byte as it was, so an opening that rebuilt the
    // dropped indexes would fail here.
    QVERIFY(fileBytes(copy) == before);
}

QTEST_GUILESS_MAIN(TestCliPrint)
#include "tst_cliprint.moc"
