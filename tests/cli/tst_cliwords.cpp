/*
 * Checks the words, init-db and help commands of the tool through runCliText by comparing exit
 * codes and output text. words spells an amount in Russian roubles, with the kopecks given as
 * digits. Any amount it refuses gives exit 2, nothing on standard output and one line on standard
 * error.
 */
#include "clirun.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

class TestCliWords : public QObject
{
    Q_OBJECT
private slots:
    void words_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::newRow("comma") << "1234567,89" << 0
                               << "один миллион двести тридцать четыре тысячи пятьсот шестьдесят семь рублей 89 "
                                  "копеек\n";
        // A point is taken as a comma, and the endings follow the number: "рубля" for 3, "копейки"
        // for 22.
        QTest::newRow("point accepted") << "3.22" << 0 << "три рубля 22 копейки\n";
        QTest::newRow("not a number") << "12р" << 2 << "";
        // Zero, 10^12 and a space between digit groups are all refused.
        QTest::newRow("zero") << "0" << 2 << "";
        QTest::newRow("too large") << "1000000000000" << 2 << "";
        QTest::newRow("group separator") << "1 000" << 2 << "";
    }
    void words()
    {
        QFETCH(QString, amount);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        const CliTextRun run = runCliText({QStringLiteral("words"), amount});
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(run.out, out);
        if (exitCode != 0)
            QCOMPARE(run.err.count(QChar('\n')), 1);
    }

    void initDb()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("x.db"));
        // With --demo, each of the five tables must hold a row, and the material "Фанера 18 мм"
        // must appear exactly once.
        QCOMPARE(runCliText({QStringLiteral("init-db"), file, QStringLiteral("--demo")}).exitCode, 0);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
            db.setDatabaseName(file);
            QVERIFY(db.open());
            QSqlQuery query(db);
            for (const char *table : {"ttype_products", "ttype_materials", "ttype_paints", "torder", "tnomenkl"}) {
                QVERIFY(query.exec(QStringLiteral("select count(*) from ") + QString::fromLatin1(table)));
                QVERIFY(query.next());
                QVERIFY2(query.value(0).toInt() > 0, table);
            }
            query.prepare(QStringLiteral("select count(*) from ttype_materials where fmaterial_name = ?"));
            query.addBindValue(QStringLiteral("Фанера 18 мм"));
            QVERIFY(query.exec());
            QVERIFY(query.next());
            QCOMPARE(query.value(0).toInt(), 1);
            db.close();
        }
        // Called after the scope, so no QSqlDatabase object still uses the connection.
        QSqlDatabase::removeDatabase(QStringLiteral("check"));
        // An existing file is never overwritten.
        const CliTextRun again = runCliText({QStringLiteral("init-db"), file});
        QCOMPARE(again.exitCode, 2);
        QVERIFY(!again.err.isEmpty());
        // A new name in the same folder still succeeds without --demo, so the refusal above comes
        // only from the existing file.
        QCOMPARE(runCliText({QStringLiteral("init-db"), dir.filePath(QStringLiteral("empty.db"))}).exitCode, 0);
    }

    void help()
    {
        const CliTextRun run = runCliText({QStringLiteral("--help")});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.out.contains(QStringLiteral("words")) && run.out.contains(QStringLiteral("init-db")));
        const CliTextRun words = runCliText({QStringLiteral("words"), QStringLiteral("--help")});
        QCOMPARE(words.exitCode, 0);
        QVERIFY(words.out.contains(QStringLiteral("AMOUNT")));
        // An unknown command is refused with 2, the same code as the other refusals.
        QCOMPARE(runCliText({QStringLiteral("no-such-command")}).exitCode, 2);
    }
};

QTEST_GUILESS_MAIN(TestCliWords)
#include "tst_cliwords.moc"
