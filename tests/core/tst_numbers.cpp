/*
 * Checks the program's number text helpers: amount, plain and currency texts; rounding to
 * hundredths; strict parsing of comma-decimal input; key filters; cost completion; and the
 * cleaning of pasted or left field text. Each check is a data-driven pair, where the _data slot
 * fills rows and the slot of the same name fetches one row and compares the free function's result
 * with it. amountReadBack chains amountText, cleanNumberText and parseNumber to show that an
 * amount survives being shown and read again.
 */
#include "text/numbers.h"

#include <QTest>

namespace {
// The no-break space amountText puts between thousands; expected texts are built from it so they
// match byte for byte, while parseNumber rejects it, cleanNumberText drops it and the field
// cleaners keep it.
const QString nb = QString(QChar(0x00A0));
}

class TestNumbers : public QObject
{
    Q_OBJECT
private slots:
    void amountText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("thousand five hundred") << 1500.0 << QString("1" + nb + "500,00");
        QTest::newRow("half") << 0.5 << QString("0,50");
        QTest::newRow("zero") << 0.0 << QString("0,00");
        QTest::newRow("millions") << 1234567.891 << QString("1" + nb + "234" + nb + "567,89");
        // amountText rounds a half away from zero, 0.125 giving 0,13, whereas roundHundredths
        // below rounds the same 0.125 half to even, to 0.12.
        QTest::newRow("half away from zero") << 0.125 << QString("0,13");
        // 2.675 is held in binary as slightly less than 2.675, yet the text must still read 2,68,
        // so the rounding cannot rest on the raw binary value alone.
        QTest::newRow("binary just below a half") << 2.675 << QString("2,68");
        // Rounding 999.999 to 1000.00 adds a digit, so the group separator appears only after
        // rounding: 1 000,00.
        QTest::newRow("carry into the thousands") << 999.999 << QString("1" + nb + "000,00");
        QTest::newRow("negative") << -1176.0 << QString("-1" + nb + "176,00");
        // A negative value that rounds to zero shows no minus sign.
        QTest::newRow("negative rounding to zero") << -0.001 << QString("0,00");
    }
    void amountText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(::amountText(value), text);
    }

    void plainNumberText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // plainNumberText keeps only the decimals that matter and drops trailing zeros, so 12.0
        // reads 12.
        QTest::newRow("half") << 0.5 << QString("0,5");
        QTest::newRow("whole") << 12.0 << QString("12");
        QTest::newRow("two decimals") << 1.25 << QString("1,25");
        QTest::newRow("zero") << 0.0 << QString("0");
        // 0.1 + 0.2 is 0.30000000000000004 in binary and must still read 0,3.
        QTest::newRow("sum with binary noise") << 0.1 + 0.2 << QString("0,3");
        QTest::newRow("negative") << -2.5 << QString("-2,5");
    }
    void plainNumberText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(::plainNumberText(value), text);
    }

    void currencyText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 1164.0 << QString("1164");
        QTest::newRow("one decimal") << 798.5 << QString("798,5");
        QTest::newRow("zero") << 0.0 << QString("0");
        QTest::newRow("sum with binary noise") << 0.1 + 0.2 << QString("0,3");
        // currencyText keeps up to four decimals, as 0.0625 shows.
        QTest::newRow("four decimals") << 0.0625 << QString("0,0625");
        // At a tie in the fifth decimal it rounds half to even: 1.03125 keeps the even 2 (1,0312),
        // and 1.09375 turns the odd 7 into 8 (1,0938).
        QTest::newRow("half to even, down") << 1.03125 << QString("1,0312");
        QTest::newRow("half to even, up") << 1.09375 << QString("1,0938");
        QTest::newRow("negative") << -2.5 << QString("-2,5");
        QTest::newRow("small negative rounds to zero") << -0.00001 << QString("0");
        // Values too large for the form, and infinities, give an empty text, not a number.
        QTest::newRow("beyond the form") << 1e20 << QString();
        QTest::newRow("not finite") << qInf() << QString();
    }
    void currencyText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(::currencyText(value), text);
    }

    void roundHundredths_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("rounded");
        QTest::newRow("down") << 2.344 << 2.34;
        QTest::newRow("up") << 2.346 << 2.35;
        // 1.2 * 0.3 * 2 carries binary noise, and it must round to the same double as the literal
        // 0.72.
        QTest::newRow("area of the worked example") << 1.2 * 0.3 * 2 << 0.72;
        QTest::newRow("exact half to even") << 0.125 << 0.12;
    }
    void roundHundredths()
    {
        QFETCH(double, value);
        QFETCH(double, rounded);
        QCOMPARE(::roundHundredths(value), rounded);
    }

    void parseNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        // parseNumber trims outer blanks, wants digits on both sides of a comma and takes an
        // exponent in either case; any other text, a point included, gives no value.
        QTest::newRow("comma") << "2,5" << true << 2.5;
        QTest::newRow("whole") << "12" << true << 12.0;
        QTest::newRow("blanks around") << " 1,25 " << true << 1.25;
        QTest::newRow("sign and exponent") << "-1,5E2" << true << -150.0;
        QTest::newRow("comma without digits before it") << ",75" << false << 0.0;
        QTest::newRow("comma without digits after it") << "5," << false << 0.0;
        QTest::newRow("sign and comma without whole digits") << "-,5" << false << 0.0;
        QTest::newRow("comma alone") << "," << false << 0.0;
        QTest::newRow("comma last before an exponent") << "5,E2" << false << 0.0;
        QTest::newRow("decimals and exponent") << "0,5e-1" << true << 0.05;
        QTest::newRow("point") << "2.5" << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("blank only") << " " << false << 0.0;
        QTest::newRow("blank inside") << "1 5" << false << 0.0;
        QTest::newRow("group separator") << QString("1" + nb + "500,00") << false << 0.0;
        QTest::newRow("letter") << "12a5" << false << 0.0;
        QTest::newRow("thickness of a misnamed plywood") << "0,0ФК 18" << false << 0.0;
        QTest::newRow("exponent without digits") << "1E" << false << 0.0;
    }
    void parseNumber()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, value);
        const std::optional<double> parsed = ::parseNumber(text);
        // The value column is compared only when parsing succeeds, because a failed parse holds no
        // value.
        QCOMPARE(parsed.has_value(), ok);
        if (ok)
            QCOMPARE(*parsed, value);
    }

    void keyFilters_data()
    {
        QTest::addColumn<QChar>("key");
        QTest::addColumn<QChar>("decimal");
        QTest::addColumn<QChar>("whole");
        // Each row gives the key, what the decimal field lets through, and what the whole-number
        // field lets through; a blocked key comes back as a space.
        QTest::newRow("digit") << QChar('7') << QChar('7') << QChar('7');
        QTest::newRow("comma") << QChar(',') << QChar(',') << QChar(' ');
        // The decimal filter turns a point into a comma, so either key types the decimal
        // separator.
        QTest::newRow("point") << QChar('.') << QChar(',') << QChar(' ');
        // Backspace and Enter pass both filters so that editing and confirming still work.
        QTest::newRow("backspace") << QChar(8) << QChar(8) << QChar(8);
        QTest::newRow("enter") << QChar(13) << QChar(13) << QChar(13);
        QTest::newRow("letter") << QChar('a') << QChar(' ') << QChar(' ');
        QTest::newRow("cyrillic") << QChar(0x0436) << QChar(' ') << QChar(' ');
        QTest::newRow("minus") << QChar('-') << QChar(' ') << QChar(' ');
    }
    void keyFilters()
    {
        QFETCH(QChar, key);
        QFETCH(QChar, decimal);
        QFETCH(QChar, whole);
        QCOMPARE(filterDecimalKey(key), decimal);
        QCOMPARE(filterWholeKey(key), whole);
    }

    void completeCost_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        // completeCost pads to two decimals and never cuts any, so three decimals become four, and
        // an empty text still gets ",00".
        QTest::newRow("whole") << "7"
                               << "7,00";
        QTest::newRow("one decimal") << "7,5"
                                     << "7,50";
        QTest::newRow("two decimals") << "7,25"
                                      << "7,25";
        QTest::newRow("three decimals") << "7,250"
                                        << "7,2500";
        QTest::newRow("comma last is completed") << "5,"
                                                 << "5,00";
        QTest::newRow("empty") << ""
                               << ",00";
    }
    void completeCost()
    {
        QFETCH(QString, text);
        QFETCH(QString, result);
        QCOMPARE(::completeCost(text), result);
    }

    void cleanNumberText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        // cleanNumberText removes blanks and no-break spaces and cuts, without rounding, to two
        // decimals, as 3,999 giving 3,99 shows.
        QTest::newRow("amount text") << QString("1" + nb + "500,00") << "1500,00";
        QTest::newRow("cuts extra decimals") << "12,3456"
                                             << "12,34";
        QTest::newRow("cuts, not rounds") << "3,999"
                                          << "3,99";
        // A comma with no digits on one side is left in place, for parseNumber to reject.
        QTest::newRow("comma last") << "12,"
                                    << "12,";
        QTest::newRow("nothing before the comma") << ",75"
                                                  << ",75";
        QTest::newRow("whole") << "7"
                               << "7";
        QTest::newRow("blanks and separators") << QString("1 234" + nb + "567,891") << "1234567,89";
    }
    void cleanNumberText()
    {
        QFETCH(QString, text);
        QFETCH(QString, result);
        QCOMPARE(::cleanNumberText(text), result);
    }

    void amountReadBack()
    {
        // An amount written as text and cleaned reads back as the amount to the kopeck.
        for (double v : {0.5, 1176.0, 1234567.89, 999999.99}) {
            const std::optional<double> back = ::parseNumber(::cleanNumberText(::amountText(v)));
            QVERIFY(back.has_value());
            QCOMPARE(*back, ::roundHundredths(v));
        }
    }

    void leaveFieldCleaning_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cost");
        QTest::addColumn<QString>("decimal");
        QTest::addColumn<QString>("whole");
        // Each row gives the leaving text and what the cost, decimal and whole-number field
        // cleaners make of it; blanks inside are removed by all three.
        QTest::newRow("filtered letter") << "12 5"
                                         << "125"
                                         << "125"
                                         << "125";
        // An empty or blank cost field becomes 0,00, while the other two fields stay empty.
        QTest::newRow("empty") << ""
                               << "0,00"
                               << ""
                               << "";
        QTest::newRow("blanks only") << "   "
                                     << "0,00"
                                     << ""
                                     << "";
        // Only the decimal field puts a 0 before a leading comma.
        QTest::newRow("leading comma") << ",5"
                                       << ",5"
                                       << "0,5"
                                       << ",5";
        QTest::newRow("blank before leading comma") << " ,5 "
                                                    << ",5"
                                                    << "0,5"
                                                    << ",5";
        // Unlike cleanNumberText, the field cleaners keep a no-break space.
        QTest::newRow("no-break space stays")
            << QString(nb + "5") << QString(nb + "5") << QString(nb + "5") << QString(nb + "5");
    }
    void leaveFieldCleaning()
    {
        QFETCH(QString, text);
        QFETCH(QString, cost);
        QFETCH(QString, decimal);
        QFETCH(QString, whole);
        QCOMPARE(cleanCostField(text), cost);
        QCOMPARE(cleanDecimalField(text), decimal);
        QCOMPARE(cleanWholeField(text), whole);
    }
};

// Runs the slots without creating an application object.
QTEST_APPLESS_MAIN(TestNumbers)
#include "tst_numbers.moc"
