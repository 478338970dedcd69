/*
 * Tests plywoodThickness, which turns a material name into a thickness text, or into no value.
 */
#include "pricing/plywood.h"

#include <QTest>

class TestPlywood : public QObject
{
    Q_OBJECT

private slots:
    void thickness_data();
    void thickness();
};

// A name gets a thickness only if it contains "Фанера" with a capital letter and a unit "mm" or
// "мм", the Latin unit searched first. The answer is "0,0" followed by the trimmed text between
// the first blank and the unit. A grade or a second word before the number is carried along, and 6
// mm gives 0,06 while 100 mm gives 0,0100.
void TestPlywood::thickness_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("given");
    QTest::addColumn<QString>("thickness");

    QTest::newRow("millimetres") << "Фанера 18 мм" << true << "0,018";
    QTest::newRow("unit right after the number") << "Фанера 18мм" << true << "0,018";
    QTest::newRow("Latin unit") << "Фанера 21 mm" << true << "0,021";
    QTest::newRow("two blanks before the number") << "Фанера  24 мм" << true << "0,024";
    QTest::newRow("words after the unit") << "Фанера 18 мм ламинированная" << true << "0,018";
    QTest::newRow("a grade before the number is kept") << "Фанера ФК 18 мм" << true << "0,0ФК 18";
    QTest::newRow("one digit") << "Фанера 6 мм" << true << "0,06";
    QTest::newRow("three digits") << "Фанера 100 мм" << true << "0,0100";
    QTest::newRow("Latin unit wins over the Cyrillic one") << "Фанера 21mm (18 мм)" << true << "0,021";
    QTest::newRow("plywood anywhere in the name") << "Лист Фанера 12 мм" << true << "0,0Фанера 12";
    QTest::newRow("small letter") << "фанера 18 мм" << false << "";
    QTest::newRow("not plywood") << "Брус 40 мм" << false << "";
    QTest::newRow("plywood without a unit") << "Фанера берёзовая" << false << "";
    QTest::newRow("empty") << "" << false << "";
}

void TestPlywood::thickness()
{
    QFETCH(QString, name);
    QFETCH(bool, given);
    QFETCH(QString, thickness);
    const std::optional<QString> result = plywoodThickness(name);
    QCOMPARE(result.has_value(), given);
    if (given)
        QCOMPARE(*result, thickness);
}

QTEST_GUILESS_MAIN(TestPlywood)
#include "tst_plywood.moc"
