/*
 * Checks how ExpressionEvaluator expands bracketed expressions in a text. The evaluator draws on a
 * name callback, a map from data-set names to tables, and a Scope that gives the page, the page
 * count, the line, the band's data set and its record. A data-driven test pairs each text with its
 * expected output under one fixed scope. Two further tests show that answers are cached per name
 * across calls, and that an exception from the callback leaves expand unchanged.
 */
#include "expression.h"
#include "reporterror.h"
#include "tabledataset.h"

#include <QtTest>

class ExpressionTest : public QObject
{
    Q_OBJECT
private slots:
    void expands_data();
    void expands();
    void asksTheCallbackOncePerName();
    void callbackFailurePassesOn();
};

namespace {

// Two rows. The scope below sets record 1, which is the second row, so field lookups expect
// "Подступенок".
TableDataSet lines()
{
    TableDataSet set({QStringLiteral("fnomenkl_l"), QStringLiteral("fnomenkl_product_name")});
    set.addRow({QStringLiteral("1,2"), QStringLiteral("Ступень")});
    set.addRow({QStringLiteral("0,9"), QStringLiteral("Подступенок")});
    return set;
}

}  // namespace

void ExpressionTest::expands_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("variable with blank after") << "№[num_order] "
                                               << "№12/2024 ";
    // The callback answers a single blank here, and expand keeps it rather than treating it as
    // nothing: "заказ №[blank]" becomes "заказ № ".
    QTest::newRow("blank value kept") << "заказ №[blank]"
                                      << "заказ № ";
    // When the callback returns nullopt, the whole bracket vanishes. No marker or name is left
    // behind.
    QTest::newRow("unknown variable prints nothing") << "Дата:[deaddate]!"
                                                     << "Дата:!";
    // Blanks around the name are dropped before lookup, so "[ fio ]" finds fio.
    QTest::newRow("blanks inside brackets") << "[ fio ]"
                                            << "Иванов";
    QTest::newRow("two in one text") << "[fio], [num_order]"
                                     << "Иванов, 12/2024";
    // These names come from the scope and not from the callback: page 3 and pageCount 7 give
    // "стр.3 из 7".
    QTest::newRow("page") << "стр.[Page#] из [TotalPages#]"
                          << "стр.3 из 7";
    // The callback knows neither name, yet both expand to 2 under this scope.
    QTest::newRow("line number") << "[Line#]-[line]"
                                 << "2-2";
    // A quoted field after a data-set name is read from the scope's record of that set, which is
    // row 1 of lines().
    QTest::newRow("field of the band's record") << "[frxDBDataset1.\"fnomenkl_product_name\"]"
                                                << "Подступенок";
    QTest::newRow("unknown field") << "[frxDBDataset1.\"nope\"]"
                                   << "";
    // frxDBDataset2 is not in the evaluator's map, so the expression expands to nothing instead of
    // failing.
    QTest::newRow("unknown data set") << "[frxDBDataset2.\"fnomenkl_l\"]"
                                      << "";
    // Without a closing bracket, the rest of the text is copied as written.
    QTest::newRow("unclosed bracket stays") << "a [fio"
                                            << "a [fio";
    QTest::newRow("empty brackets") << "a[]b"
                                    << "ab";
    QTest::newRow("no expression") << "Итого"
                                   << "Итого";
}

void ExpressionTest::expands()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const TableDataSet set = lines();
    // The callback knows three names and returns nullopt for every other name.
    const ExpressionEvaluator evaluator(
        [](const QString &name) -> std::optional<QString> {
            if (name == QStringLiteral("num_order"))
                return QStringLiteral("12/2024");
            if (name == QStringLiteral("fio"))
                return QStringLiteral("Иванов");
            if (name == QStringLiteral("blank"))
                return QStringLiteral(" ");
            return std::nullopt;
        },
        {{QStringLiteral("frxDBDataset1"), &set}});
    ExpressionEvaluator::Scope scope;
    scope.page = 3;
    scope.pageCount = 7;
    scope.line = 2;
    scope.dataSet = QStringLiteral("frxDBDataset1");
    scope.record = 1;
    QCOMPARE(evaluator.expand(text, scope), expected);
}

// Three expands of "[a][b][a]" ask the callback only twice. Answers, nullopt ones included, are
// therefore kept by the evaluator from one call to the next, even though it is const.
void ExpressionTest::asksTheCallbackOncePerName()
{
    int asked = 0;
    const ExpressionEvaluator evaluator(
        [&](const QString &) -> std::optional<QString> {
            ++asked;
            return std::nullopt;
        },
        {});
    for (int i = 0; i < 3; ++i)
        QCOMPARE(evaluator.expand(QStringLiteral("[a][b][a]"), {}), QString());
    // The expected value is 2, one call for each distinct name across all nine brackets.
    QCOMPARE(asked, 2);
}

// The callback throws instead of answering, and expand lets the ReportError pass to its caller.
void ExpressionTest::callbackFailurePassesOn()
{
    const ExpressionEvaluator evaluator(
        [](const QString &) -> std::optional<QString> { throw ReportError(QStringLiteral("не число")); }, {});
    QVERIFY_THROWS_EXCEPTION(ReportError, evaluator.expand(QStringLiteral("[itogo_all]"), {}));
    // A text without brackets never reaches the callback, so it expands as usual after the
    // failure.
    QCOMPARE(evaluator.expand(QStringLiteral("без выражений"), {}), QStringLiteral("без выражений"));
}

QTEST_GUILESS_MAIN(ExpressionTest)
#include "tst_expression.moc"
