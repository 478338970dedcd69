/*
 * Tests amountInWords, which spells a ruble amount in Russian words and gives the kopecks as two
 * digits. Rows cover feminine thousands, noun forms after 1, 2–4, 5 and more, and the teens. They
 * also cover a ruble part that is omitted when it is zero, and the largest accepted amount, 999
 * 999 999 999,99. Zero, negative, sub-kopeck, too large, NaN and infinite amounts must throw
 * AmountError.
 */
#include "text/words.h"

#include <QTest>

class TestWords : public QObject
{
    Q_OBJECT
private slots:
    void inWords_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("words");
        QTest::newRow("1") << 1.0 << "один рубль 00 копеек";
        QTest::newRow("21") << 21.0 << "двадцать один рубль 00 копеек";
        // Thousands take feminine numerals: одна тысяча, две тысячи.
        QTest::newRow("1 001") << 1001.0 << "одна тысяча один рубль 00 копеек";
        QTest::newRow("2 000") << 2000.0 << "две тысячи рублей 00 копеек";
        QTest::newRow("21 000") << 21000.0 << "двадцать одна тысяча рублей 00 копеек";
        // 111 ends in a teen, so тысяч and рублей take the many-form, not the form after 1.
        QTest::newRow("111 111") << 111111.0 << "сто одиннадцать тысяч сто одиннадцать рублей 00 копеек";
        QTest::newRow("1 000 500") << 1000500.0 << "один миллион пятьсот рублей 00 копеек";
        QTest::newRow("2 500 000") << 2500000.0 << "два миллиона пятьсот тысяч рублей 00 копеек";
        QTest::newRow("1 234 567,89") << 1234567.89
                                      << "один миллион двести тридцать четыре тысячи пятьсот шестьдесят семь "
                                         "рублей 89 копеек";
        // The kopeck noun follows the same rule as the ruble noun: 01 копейка, 12 копеек, 22
        // копейки.
        QTest::newRow("3,01") << 3.01 << "три рубля 01 копейка";
        QTest::newRow("3,12") << 3.12 << "три рубля 12 копеек";
        QTest::newRow("3,22") << 3.22 << "три рубля 22 копейки";
        // Below one ruble the ruble part is left out completely.
        QTest::newRow("0,05") << 0.05 << "05 копеек";
        QTest::newRow("1 000 000") << 1000000.0 << "один миллион рублей 00 копеек";
        QTest::newRow("11") << 11.0 << "одиннадцать рублей 00 копеек";
        QTest::newRow("12") << 12.0 << "двенадцать рублей 00 копеек";
        QTest::newRow("14") << 14.0 << "четырнадцать рублей 00 копеек";
        QTest::newRow("22") << 22.0 << "двадцать два рубля 00 копеек";
        QTest::newRow("24") << 24.0 << "двадцать четыре рубля 00 копеек";
        QTest::newRow("0,50") << 0.50 << "50 копеек";
        QTest::newRow("0,11") << 0.11 << "11 копеек";
        QTest::newRow("0,21") << 0.21 << "21 копейка";
        QTest::newRow("12 thousands") << 12000.0 << "двенадцать тысяч рублей 00 копеек";
        QTest::newRow("1 billion") << 1e9 << "один миллиард рублей 00 копеек";
        QTest::newRow("2 billion 3 thousand") << 2000003000.0 << "два миллиарда три тысячи рублей 00 копеек";
        QTest::newRow("largest") << 999999999999.99
                                 << "девятьсот девяносто девять миллиардов девятьсот девяносто девять миллионов "
                                    "девятьсот девяносто девять тысяч девятьсот девяносто девять рублей 99 копеек";
        QTest::newRow("order total") << 10845.0 << "десять тысяч восемьсот сорок пять рублей 00 копеек";
    }
    void inWords()
    {
        QFETCH(double, amount);
        QFETCH(QString, words);
        const QString text = amountInWords(amount);
        QCOMPARE(text, words);
        // Omitted parts must not leave a trailing space.
        QVERIFY(!text.endsWith(QChar(' ')));
    }

    void refused_data()
    {
        QTest::addColumn<double>("amount");
        QTest::newRow("zero") << 0.0;
        QTest::newRow("negative") << -5.0;
        // An amount under one kopeck is refused, just as zero is.
        QTest::newRow("below a kopeck") << 0.001;
        // 1e12 is one past the largest accepted amount.
        QTest::newRow("a trillion") << 1e12;
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity();
    }
    void refused()
    {
        QFETCH(double, amount);
        QVERIFY_THROWS_EXCEPTION(AmountError, amountInWords(amount));
    }
};

QTEST_APPLESS_MAIN(TestWords)
#include "tst_words.moc"
