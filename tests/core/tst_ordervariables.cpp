/*
 * Tests OrderVariables, which answers named template variables for an order from a column-reading
 * function and the list of its line totals. Each answers_data row takes the record from order(),
 * changed one column at a time with with(), and names one variable; answers then compares the
 * optional answer with the expected QVariant. The failure slots expect a VariableError whose
 * message names the bad column or line whenever an amount that must be added up is not a number.
 */
#include "orders/ordervariables.h"

#include <QHash>
#include <QtTest>

class OrderVariablesTest : public QObject
{
    Q_OBJECT
private slots:
    void answers_data();
    void answers();
    void failsOnATotalThatIsNotANumber_data();
    void failsOnATotalThatIsNotANumber();
};

namespace {

using Record = QHash<QString, QString>;

// Stored sums separate thousands with a no-break space, as the order tests expect createOrder to
// write them.
const QString nbsp(QChar(0x00A0));

Record order()
{
    return {
        {QStringLiteral("forder_FIO"), QStringLiteral("Иванов И.И.")},
        {QStringLiteral("forder_sign"), QStringLiteral("12 от 01.02.2024")},
        {QStringLiteral("forder_price0"), QStringLiteral("9") + nbsp + QStringLiteral("000,00")},
        {QStringLiteral("forder_price"), QStringLiteral("12") + nbsp + QStringLiteral("000,00")},
        {QStringLiteral("forder_price1"), QStringLiteral("3") + nbsp + QStringLiteral("000,00")},
        {QStringLiteral("forder_podbor_paint"), QStringLiteral("0,00")},
        {QStringLiteral("forder_design"), QStringLiteral("0,00")},
        {QStringLiteral("forder_fitting"), QStringLiteral("0,00")},
        {QStringLiteral("forder_delivery"), QStringLiteral("0,00")},
        {QStringLiteral("forder_date"), QStringLiteral("01.02.2024")},
        {QStringLiteral("forder_phone"), QStringLiteral("+7 900 000-00-00")},
        {QStringLiteral("forder_addresse"), QStringLiteral("ул. Садовая, 1")},
        {QStringLiteral("forder_comment"), QStringLiteral("")},
        {QStringLiteral("forder_manager"), QStringLiteral("")},
    };
}

OrderVariables variablesOf(const Record &record, const QStringList &lines)
{
    // The lambda captures the record by value, so the function stays valid after variablesOf
    // returns. A column missing from the hash reads as an empty string.
    return OrderVariables([record](const QString &column) { return record.value(column); }, lines);
}

Record with(Record record, const QString &column, const QString &value)
{
    record.insert(column, value);
    return record;
}

}  // namespace

void OrderVariablesTest::answers_data()
{
    QTest::addColumn<Record>("record");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("name");
    // A null QVariant expects no answer at all. QVariant(QString()) is still valid, so it expects
    // an answer that is an empty string.
    QTest::addColumn<QVariant>("expected");  // a null QVariant: no value

    const Record o = order();
    const QStringList one = {QStringLiteral("12") + nbsp + QStringLiteral("000,00")};
    QTest::newRow("num_order") << o << one << "num_order" << QVariant(QStringLiteral("12 от 01.02.2024"));
    // An absent sign, like an empty comment or manager, answers a single blank, while a sign of
    // blanks only is passed through unchanged.
    QTest::newRow("no sign gives a blank")
        << with(o, QStringLiteral("forder_sign"), {}) << one << "num_order" << QVariant(QStringLiteral(" "));
    QTest::newRow("blank sign stays") << with(o, QStringLiteral("forder_sign"), QStringLiteral("  ")) << one
                                      << "num_order" << QVariant(QStringLiteral("  "));
    QTest::newRow("fio") << o << one << "fio" << QVariant(QStringLiteral("Иванов И.И."));
    QTest::newRow("date_order") << o << one << "date_order" << QVariant(QStringLiteral("01.02.2024"));
    QTest::newRow("empty comment") << o << one << "comment" << QVariant(QStringLiteral(" "));
    QTest::newRow("empty manager") << o << one << "manager" << QVariant(QStringLiteral(" "));
    QTest::newRow("phone") << o << one << "phone" << QVariant(QStringLiteral("+7 900 000-00-00"));
    QTest::newRow("addresse") << o << one << "addresse" << QVariant(QStringLiteral("ул. Садовая, 1"));
    // For each cost variable, an empty column answers "0,00 " with a trailing blank, and a filled
    // one is passed through as stored.
    for (const auto &[name, column] :
         {std::pair{"podbor", "forder_podbor_paint"}, std::pair{"project", "forder_design"},
          std::pair{"fitting", "forder_fitting"}, std::pair{"deliv", "forder_delivery"}}) {
        QTest::newRow(qPrintable(QStringLiteral("empty %1").arg(QLatin1String(name))))
            << with(o, QLatin1String(column), {}) << one << name << QVariant(QStringLiteral("0,00 "));
        QTest::newRow(name) << with(o, QLatin1String(column), QStringLiteral("150,50")) << one << name
                            << QVariant(QStringLiteral("150,50"));
    }
    QTest::newRow("itogo_all 12 000") << o << one << "itogo_all"
                                      << QVariant(QStringLiteral("12") + nbsp + QStringLiteral("000,00"));
    // 12 000,00 + 1 500,5 + 0,259 = 13 500,759, and the expected 13 500,75 shows the third decimal
    // is dropped, not rounded. An ordinary blank is accepted between thousands on input.
    QTest::newRow("itogo_all adds the costs")
        << with(with(o, QStringLiteral("forder_delivery"), QStringLiteral("1 500,5")), QStringLiteral("forder_design"),
                QStringLiteral("0,259"))
        << one << "itogo_all" << QVariant(QStringLiteral("13") + nbsp + QStringLiteral("500,75"));
    QTest::newRow("itogo_all_prop 12 000")
        << o << one << "itogo_all_prop" << QVariant(QStringLiteral("двенадцать тысяч рублей 00 копеек"));
    // The words come from adding the lines, not from forder_price. 1 000,10 + 2,01 = 1 002,11, the
    // blank line adds nothing, and the stored 12 000,00 plays no part.
    QTest::newRow("itogo_all_prop walks the lines, not the stored total")
        << o
        << QStringList{QStringLiteral("1") + nbsp + QStringLiteral("000,10"), QStringLiteral(" "),
                       QStringLiteral("2,01")}
        << "itogo_all_prop" << QVariant(QStringLiteral("одна тысяча два рубля 11 копеек"));
    // The fitting cost is trimmed and added to the single line: 1,00 + 100,00 gives 101 roubles.
    QTest::newRow("itogo_all_prop adds the costs")
        << with(o, QStringLiteral("forder_fitting"), QStringLiteral(" 100,00 ")) << QStringList{QStringLiteral("1,00")}
        << "itogo_all_prop" << QVariant(QStringLiteral("сто один рубль 00 копеек"));
    // A sum of zero or below still answers, but with an empty string.
    QTest::newRow("itogo_all_prop zero is empty") << o << QStringList{} << "itogo_all_prop" << QVariant(QString());
    QTest::newRow("itogo_all_prop negative is empty")
        << o << QStringList{QStringLiteral("-5,00")} << "itogo_all_prop" << QVariant(QString());
    // itogo_mat answers forder_price0 and itogo_paint answers forder_price, both exactly as
    // stored.
    QTest::newRow("itogo_mat as stored") << o << one << "itogo_mat"
                                         << QVariant(QStringLiteral("9") + nbsp + QStringLiteral("000,00"));
    QTest::newRow("itogo_paint is the total as stored")
        << o << one << "itogo_paint" << QVariant(QStringLiteral("12") + nbsp + QStringLiteral("000,00"));
    // Unknown names, and names that differ only in letter case, answer nothing.
    QTest::newRow("unknown name") << o << one << "deaddate" << QVariant();
    QTest::newRow("names are exact") << o << one << "FIO" << QVariant();
}

void OrderVariablesTest::answers()
{
    QFETCH(Record, record);
    QFETCH(QStringList, lines);
    QFETCH(QString, name);
    QFETCH(QVariant, expected);
    const std::optional<QString> value = variablesOf(record, lines).value(name);
    QCOMPARE(value.has_value(), expected.isValid());
    if (value)
        QCOMPARE(*value, expected.toString());
}

// An empty or malformed cost fails only where it must be added. The plain cost variables answer
// "0,00 " for empty, and a point is not taken as a decimal mark.
void OrderVariablesTest::failsOnATotalThatIsNotANumber_data()
{
    QTest::addColumn<Record>("record");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    const Record o = order();
    const QStringList one = {QStringLiteral("1,00")};
    QTest::newRow("empty price") << with(o, QStringLiteral("forder_price"), {}) << one << "itogo_all"
                                 << "forder_price";
    QTest::newRow("empty cost") << with(o, QStringLiteral("forder_design"), {}) << one << "itogo_all"
                                << "forder_design";
    QTest::newRow("letters in a cost") << with(o, QStringLiteral("forder_fitting"), QStringLiteral("сто")) << one
                                       << "itogo_all"
                                       << "forder_fitting";
    QTest::newRow("point is no decimal mark")
        << with(o, QStringLiteral("forder_delivery"), QStringLiteral("1.5")) << one << "itogo_all"
        << "forder_delivery";
    QTest::newRow("empty cost in words") << with(o, QStringLiteral("forder_podbor_paint"), QStringLiteral(" ")) << one
                                         << "itogo_all_prop"
                                         << "forder_podbor_paint";
    // A bad line is reported by its position in the list, counted from 1.
    QTest::newRow("bad line") << o << QStringList{QStringLiteral("1,00"), QStringLiteral("abc")} << "itogo_all_prop"
                              << "строке 2";
}

void OrderVariablesTest::failsOnATotalThatIsNotANumber()
{
    QFETCH(Record, record);
    QFETCH(QStringList, lines);
    QFETCH(QString, name);
    QFETCH(QString, reason);
    // An answer without an exception fails the row. On a mismatch the message itself is printed.
    try {
        variablesOf(record, lines).value(name);
        QFAIL("no failure");
    } catch (const VariableError &error) {
        QVERIFY2(error.message().contains(reason), qPrintable(error.message()));
    }
}

QTEST_GUILESS_MAIN(OrderVariablesTest)
#include "tst_ordervariables.moc"
