#include "main/application.h"
#include "db/database.h"
#include "db/demodata.h"
#include "widgets/formparts.h"
#include "widgets/textwidths.h"

#include <QApplication>
#include <QFontMetrics>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Every text cell of the demo database.
QStringList demoTexts()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("demo.db"));
    Database::createFile(path);
    Database db;
    db.open(path);
    loadDemoData(db.connection());
    QStringList texts;
    for (const char *table : {"ttype_products", "ttype_materials", "ttype_paints", "torder", "tnomenkl"}) {
        QSqlQuery query(db.connection());
        query.exec(QStringLiteral("select * from ") + QString::fromLatin1(table));
        while (query.next()) {
            for (int i = 0; i < query.record().count(); ++i)
                texts.append(query.value(i).toString());
        }
    }
    return texts;
}

// Texts shaped like the catalogue and order texts of the benchmarks and tests.
QStringList fixtureTexts()
{
    QStringList texts;
    for (int i = 0; i < 300; i += 7) {
        texts << QStringLiteral("Фанера ФК %1 мм сорт %2/%3").arg(4 + i % 40).arg(i % 4 + 1).arg(i)
              << QStringLiteral("Эмаль алкидная RAL %1 оттенок %2").arg(1000 + i % 9000).arg(i)
              << QStringLiteral("Заказчик %1 Сергей Петрович").arg(i)
              << QStringLiteral("г. Екатеринбург, ул. Лесная, д. %1").arg(i % 200)
              << QStringLiteral("№ %1 от %2.12.2026").arg(i).arg(1 + i % 28)
              << QStringLiteral("%1\u00a0928,80").arg(1 + i % 90)
              << QStringLiteral("Щит сосна %1 мм арт. %2").arg(i % 40).arg(i)
              << QStringLiteral("2026_12_%1_10_15").arg(i % 28) << QStringLiteral("+7 912 345-67-%1").arg(i % 100);
    }
    return texts;
}

// Texts where neighbouring characters change each other: kerned pairs,
// ligatures, marks, other scripts, controls, characters outside the font.
const QStringList kHardTexts = {
    QStringLiteral("AVATAR WAVE LT Yo To Ty P. F, r. y."),
    QStringLiteral("ТУ ТА Г. Гу Ту Уа Ук ТЯ Ъ\" «Ёлка» — “Ф”"),
    QStringLiteral("office fi ffi fl ffl"),
    QStringLiteral("Tахта АV 1A 7A A1 \"A\" 'Т' (У) [Г]"),
    QStringLiteral(" A  Т . , ; :"),
    QStringLiteral("Эмаль RAL 9010 ТV Тy"),
    QStringLiteral("لا سلام عليكم"),
    QStringLiteral("и\u0306 е\u0308 a\u0301"),
    QStringLiteral("a\tb\nc"),
    QStringLiteral("\U0001F600 смайл"),
    QStringLiteral("x\u009cy"),
    QStringLiteral("soft\u00adhyphen zero\u200dwidth"),
    QStringLiteral("\ufeffBOM"),
    QStringLiteral("漢字 ελληνικά עברית"),
    // Signs shared by every script before a Latin letter, after a Cyrillic one.
    QStringLiteral("Т\"A Т'A Т.V Ж“A Ы 'Y Ы (J Ы 1A Ы.T Ы,T Ы-T Ы“T Ы‘Y Ы\"Y Я.Y Я,V Я.W Я“A"),
    QString(),
};

}  // namespace

class TestTextWidths : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { setUpApplication(*qApp); }

    // The summed width of every text equals the font's own measure of it, in
    // every font the grids use.
    void widthsEqualTheFontsMeasure_data()
    {
        QTest::addColumn<QFont>("font");
        QTest::newRow("cells, Tahoma 11") << tahoma(11);
        QTest::newRow("cells, Tahoma 13") << tahoma(13);
        QTest::newRow("bold Tahoma 13") << tahoma(13, true);
        QTest::newRow("application font") << QApplication::font();
        QFont serif(QStringLiteral("Times New Roman"));
        serif.setPixelSize(15);
        QTest::newRow("Times New Roman 15") << serif;
    }
    void widthsEqualTheFontsMeasure()
    {
        QFETCH(QFont, font);
        const QFontMetrics metrics(font);
        TextWidths widths(font);
        const QStringList texts = demoTexts() + fixtureTexts() + kHardTexts;
        QVERIFY(texts.size() > 400);
        // Twice, so that the second round runs on what the first one learnt.
        for (int round = 0; round < 2; ++round) {
            for (const QString &text : texts) {
                const int expected = metrics.horizontalAdvance(text);
                QCOMPARE_EQ(widths.width(text), expected);
                const QByteArray utf8 = text.toUtf8();
                QCOMPARE_EQ(widths.width(std::string_view(utf8.constData(), size_t(utf8.size()))), expected);
            }
        }
        // Bytes that are no UTF-8 are measured as the grid shows them.
        for (const QByteArray &bytes :
             {QByteArray("Ab\xff"), QByteArray("\xd0"), QByteArray("\xed\xa0\x80x"), QByteArray("\xc0\xafZ")}) {
            QCOMPARE_EQ(widths.width(std::string_view(bytes.constData(), size_t(bytes.size()))),
                        metrics.horizontalAdvance(QString::fromUtf8(bytes)));
        }
    }
};

QTEST_MAIN(TestTextWidths)
#include "tst_textwidths.moc"
