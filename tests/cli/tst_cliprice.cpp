/*
 * Runs the price command of the tool on a small catalogue that holds one material and one paint,
 * feeding it a semicolon-separated table from a file or from standard input and checking standard
 * output, standard error and the exit code. A priced row has its empty computed columns filled in.
 * A row that cannot be priced ends pricing with exit 1. Bad input, broken UTF-8 or an unreadable
 * database ends the whole run with exit 2 and a message on standard error. initTestCase fills the
 * shared catalogue that most of the tests read.
 */
#include "testsupport/cataloguedb.h"
#include "testsupport/damage.h"
#include "clirun.h"
#include "pricing/recalculation.h"
#include "testsupport/files.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The nineteen column titles expected as the first line; a table that starts with a data row
// instead is refused (see the "title line" row below).
const QByteArray kTitleLine =
    "Изделия;Обозн.;Кол.(шт.);Дл.(м);Шир.(м);Тол.(м);Пл.(м2);Ц.(мат.)р.;Ц.(окр.)р.;Материал;мат.обозн.;"
    "мат.тип расц.;мат.расцен. р.;краска;краска обозн.;кр.расценка р.;краска площадь м2;Метод окр.;"
    "кр.стоимость р.\n";

const QByteArray kLine = "Ступень;;2;1,2;0,3;0,04;;;;Фанера 40 мм;;за кв.м;;Морилка 'Орех';;;; Полностью.;\n";
// The expected figures fit this arithmetic. 0,72 is 2 × 1,2 × 0,3, and 648,00 is 0,72 × 900. 1,68
// is 2 × 2 × (1,2×0,3 + 1,2×0,04 + 0,3×0,04), and 336,00 is 1,68 × 200. 984,00 is 648,00 + 336,00.
const QByteArray kPricedLine =
    "Ступень;;2;1,2;0,3;0,04;0,72;648,00;984,00;Фанера 40 мм;;за кв.м;900,00;Морилка 'Орех';;200;1,68; "
    "Полностью.;336,00\n";
// Nineteen empty fields; the tool passes this row through unchanged instead of refusing it or
// pricing it.
const QByteArray kEmptyRow = ";;;;;;;;;;;;;;;;;;\n";

}  // namespace

class TestCliPrice : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pricesTable_data();
    void pricesTable();
    void failingRow_data();
    void failingRow();
    void refusesInputOrDatabase_data();
    void refusesInputOrDatabase();
    void refusesCutUtf8_data();
    void refusesCutUtf8();
    void unreadableCatalogue_data();
    void unreadableCatalogue();

private:
    // Holds the prices 900 and 200 that produce the figures of kPricedLine.
    CatalogueDb m_db;
    QTemporaryDir m_dir;
};

void TestCliPrice::initTestCase()
{
    m_db.addMaterial("Фанера 40 мм", "", "900", "");
    m_db.addPaint("Морилка 'Орех'", "", "200", "");
}

void TestCliPrice::pricesTable_data()
{
    QTest::addColumn<QString>("input");  // "file" or the arguments' way to standard input

    QTest::newRow("file") << "file";
    QTest::newRow("standard input as -") << "-";
    QTest::newRow("standard input by default") << "";
}

void TestCliPrice::pricesTable()
{
    QFETCH(QString, input);
    // Two rows with an empty one between them show that pricing carries on past a row with nothing
    // to price.
    const QByteArray csv = kTitleLine + kLine + kEmptyRow + kLine;
    QStringList arguments{"price", "--db", m_db.path()};
    if (input == "file")
        arguments.append(writeFile(m_dir, "project.csv", csv));
    else if (!input.isEmpty())
        arguments.append(input);

    // With a file argument no standard input is given, so the rows can only come from the file.
    const CliRun run = runCli(arguments, CliOptions().withInput(input == "file" ? QByteArray() : csv));
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, kTitleLine + kPricedLine + kEmptyRow + kPricedLine);
}

// Long input is priced in pieces: the row that cannot be priced is named by its
// place in the whole input, the rows before it are priced and the rows after it,
// in its piece and in the later ones, are written unpriced.
void TestCliPrice::failingRow_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("badRow");

    QTest::newRow("second of three") << 3 << 2;
    // With 2500 rows the bad row sits at row 1000, 1001 or 1500: the end, the start and the middle
    // of the thousand-row pieces the row names speak of. So a row number counted within a piece,
    // instead of over the whole input, would not match.
    QTest::newRow("last of the first thousand") << 2500 << 1000;
    QTest::newRow("first of the second thousand") << 2500 << 1001;
    QTest::newRow("inside the second thousand") << 2500 << 1500;
}

void TestCliPrice::failingRow()
{
    QFETCH(int, rows);
    QFETCH(int, badRow);
    QByteArray badLine = kLine;
    // The row differs from kLine only in its quantity, 2.5, so that field is what makes it fail.
    badLine.replace(";2;1,2;", ";2.5;1,2;");
    QByteArray input = kTitleLine;
    QByteArray expected = kTitleLine;
    // Rows are counted from 1 after the title line, the same count the "строка N:" message must
    // use. For example, with 3 rows and badRow 2 the expected output is the title, a priced row,
    // the bad row unchanged, then row 3 unpriced.
    for (int row = 1; row <= rows; ++row) {
        input += row == badRow ? badLine : kLine;
        expected += row < badRow ? kPricedLine : row == badRow ? badLine : kLine;
    }
    const CliRun run = runCli({"price", "--db", m_db.path()}, CliOptions().withInput(input));
    // Exit 1, not the 2 of a refusal, goes with output that was written but only partly priced.
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, expected);
    const QString err = QString::fromUtf8(run.err);
    QVERIFY2(err.contains(kRecalculationFailed), qPrintable(err));
    QVERIFY2(err.contains(QStringLiteral("строка %1:").arg(badRow)), qPrintable(err));
}

void TestCliPrice::refusesInputOrDatabase_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("database");  // "good", "missing" or "not a database"
    QTest::addColumn<bool>("inputExists");

    // Each row breaks one thing: two fields instead of nineteen, a quote that is never closed, a
    // first line that is a data row, or an input file that does not exist.
    QTest::newRow("field count") << kTitleLine + "Ступень;2\n"
                                 << "good" << true;
    QTest::newRow("quoting") << kTitleLine + "\"Ступень" + kLine << "good" << true;
    QTest::newRow("title line") << kLine + kLine << "good" << true;
    QTest::newRow("missing input file") << kTitleLine + kLine << "good" << false;
    // The run must not create the missing database, and it must leave the empty file empty, as the
    // checks at the end require.
    QTest::newRow("missing database") << kTitleLine + kLine << "missing" << true;
    QTest::newRow("file without the tables") << kTitleLine + kLine << "not a database" << true;
}

void TestCliPrice::refusesInputOrDatabase()
{
    QFETCH(QByteArray, csv);
    QFETCH(QString, database);
    QFETCH(bool, inputExists);
    QTemporaryDir dir;
    QString path = m_db.path();
    if (database == "missing")
        path = dir.filePath("c_tamrik.db");
    else if (database == "not a database")
        path = writeFile(dir, "c_tamrik.db", QByteArray());

    const QString input = inputExists ? writeFile(dir, "project.csv", csv) : dir.filePath("project.csv");
    const CliRun run = runCli({"price", "--db", path, input});
    // Each refusal gives exit 2, nothing on standard output and exactly one line on standard
    // error, which starts with the command name.
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.err.count('\n'), 1);
    QVERIFY(run.err.startsWith("price: "));
    if (database == "missing")
        QVERIFY(!QFileInfo::exists(path));
    if (database == "not a database")
        QCOMPARE(QFileInfo(path).size(), 0);
}

// A byte sequence cut off at the very end is not UTF-8 and is named as such,
// however much of the table came before it.
void TestCliPrice::refusesCutUtf8_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QByteArray>("out");

    // The last byte starts a two-byte UTF-8 sequence that is never finished. Rows read before it
    // are still written priced. A cut inside the title line leaves no output at all.
    QTest::newRow("after the rows") << kTitleLine + kLine + "\xd0" << kTitleLine + kPricedLine;
    QTest::newRow("alone") << QByteArray("\xd0") << QByteArray();
    QTest::newRow("in the title line") << kTitleLine.chopped(1) + "\xd0\n" + kLine << QByteArray();
}

void TestCliPrice::refusesCutUtf8()
{
    QFETCH(QByteArray, csv);
    QFETCH(QByteArray, out);
    const CliRun run = runCli({"price", "--db", m_db.path(), "-"}, CliOptions().withInput(csv));
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, out);
    QVERIFY2(run.err.contains("UTF-8"), run.err.constData());
}

// A catalogue the database cannot read is the database's failure (exit 2 with its
// own reason), not a line that cannot be priced.
void TestCliPrice::unreadableCatalogue_data()
{
    QTest::addColumn<QString>("damage");  // what is done to a good file
    QTest::addColumn<QString>("reason");  // a piece of the database's own text

    // Damage of two kinds. Either SQL is run on the good database before it is copied, or a row
    // starts with "spoil" and its second word names a table that damage::spoilTable spoils in the
    // copy.
    QTest::newRow("price column missing") << "alter table ttype_materials drop column fmaterial_price_m2"
                                          << "fmaterial_price_m2";
    QTest::newRow("paints page damaged") << "spoil ttype_paints"
                                         << "malformed";
    QTest::newRow("materials page damaged") << "spoil ttype_materials"
                                            << "malformed";
}

void TestCliPrice::unreadableCatalogue()
{
    QFETCH(QString, damage);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath("c_tamrik.db");
    {
        CatalogueDb good;
        good.addMaterial("Фанера 40 мм", "", "900", "");
        good.addPaint("Морилка 'Орех'", "", "200", "");
        if (!damage.startsWith("spoil"))
            good.runner().exec(damage);
        QVERIFY(QFile::copy(good.path(), path));
    }
    if (damage.startsWith("spoil"))
        QVERIFY(damage::spoilTable(path, damage.section(' ', 1)));

    const CliRun run = runCli({"price", "--db", path, "-"}, CliOptions().withInput(kTitleLine + kLine));
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QByteArray());
    const QString err = QString::fromUtf8(run.err);
    // The message must come from the database side, with "база данных" right after the command
    // prefix, and it must carry the engine's reason. A broken catalogue is therefore not reported
    // as a row that cannot be priced.
    QVERIFY2(err.startsWith("price: база данных ") && err.contains(reason), qPrintable(err));
}

QTEST_GUILESS_MAIN(TestCliPrice)
#include "tst_cliprice.moc"
