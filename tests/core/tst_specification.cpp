/*
 * Tests the order specification functions against a CatalogueDb. enterLinesIntoOrder copies chosen
 * rows of a priced project TextTable into tnomenkl lines of an order. It also adds the rows'
 * material, total and painting costs to the order's three price fields in torder.
 * deleteLinesOfOrder removes chosen lines and recomputes those fields from the lines that remain.
 * The failure cases use triggers or bad cost texts and check that lines and totals stay exactly as
 * they were. Smaller cases cover orderStamp, batchItemText/batchItemId and idListText.
 */
#include "testsupport/cataloguedb.h"
#include "db/dberror.h"
#include "orders/specification.h"
#include "pricing/texttable.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace {

// A priced project line with its material cost, total and painting cost.
QStringList line(const QString &product, const QString &material, const QString &total, const QString &painting)
{
    // Cell positions are: product at 0, material cost at 7, total at 8 and painting cost at 18,
    // with fixed sizes, material and paint in between. Index 8 is the cell that enterFailsWholly
    // spoils.
    return {product,
            QStringLiteral("обозн."),
            QStringLiteral(" 2"),
            QStringLiteral("1,2"),
            QStringLiteral("0,3"),
            QStringLiteral("0,04"),
            QStringLiteral("0,72"),
            material,
            total,
            QStringLiteral("Фанера 40 мм"),
            QStringLiteral("ФСФ"),
            QStringLiteral("за кв.м"),
            QStringLiteral("900,00"),
            QStringLiteral("Лак"),
            QStringLiteral("ПФ"),
            QStringLiteral("200"),
            QStringLiteral("1,68"),
            QStringLiteral(" Полностью."),
            painting};
}

// The three lines of the worked example: 648/984/336, 100/100/0 and 50/80/30.
TextTable workedProject()
{
    // Summing the three lines gives material 648 + 100 + 50 = 798, total 984 + 100 + 80 = 1164 and
    // painting 336 + 0 + 30 = 366. These are the values in kEntered.
    TextTable project(0);
    project.appendRow(
        line(QStringLiteral("Ступень"), QStringLiteral("648,00"), QStringLiteral("984,00"), QStringLiteral("336,00")));
    project.appendRow(line(QStringLiteral("Подступенок"), QStringLiteral("100,00"), QStringLiteral("100,00"),
                           QStringLiteral("0,00")));
    project.appendRow(
        line(QStringLiteral("Поручень"), QStringLiteral("50,00"), QStringLiteral("80,00"), QStringLiteral("30,00")));
    return project;
}

// Binds values positionally and flattens the result row by row, column by column, into strings. If
// the query fails, next() yields nothing and the list is empty.
QStringList values(const CatalogueDb &db, const QString &sql, const QVariantList &bound = {})
{
    QSqlQuery query(db.connection());
    query.prepare(sql);
    for (const QVariant &v : bound)
        query.addBindValue(v);
    query.exec();
    QStringList out;
    while (query.next())
        for (int i = 0; i < query.record().count(); ++i)
            out << query.value(i).toString();
    return out;
}

// price0, price, price1 of the order.
QStringList totals(const CatalogueDb &db, qint64 order)
{
    // Judging by the worked sums, price0 holds the material total, price holds the overall total
    // and price1 holds the painting total.
    return values(db, QStringLiteral("select forder_price0,forder_price,forder_price1 from torder where id=?"),
                  {order});
}

QList<qint64> lineIds(const CatalogueDb &db, qint64 order)
{
    QList<qint64> ids;
    for (const QString &id :
         values(db, QStringLiteral("select id from tnomenkl where fnomenkl_forder=? order by id"), {order}))
        ids << id.toLongLong();
    return ids;
}

qint64 addOrder(const CatalogueDb &db, const QString &price0 = {}, const QString &price = {},
                const QString &price1 = {})
{
    // Uses a fixed creation stamp that stamps() reads back. Prices left at their default are
    // stored as empty texts.
    return db.runner().insert(QStringLiteral("insert into torder (forder_create,forder_price0,forder_price,"
                                             "forder_price1) values ('2021_04_23_18_05',?,?,?)"),
                              {price0, price, price1});
}

const QStringList kEntered = {QStringLiteral("798,00"), QStringLiteral("1\u00A0164,00"), QStringLiteral("366,00")};

}  // namespace

class TestSpecification : public QObject
{
    Q_OBJECT
private slots:
    void enterAllIntoAnOrderWithEmptyTotals()
    {
        CatalogueDb db;
        const qint64 order = addOrder(db);
        TextTable project = workedProject();
        // Rows 1 to rowCount() - 1 take in the three lines, this empty row and the quoted-name
        // line. Four lines are stored and the empty row is skipped.
        project.appendRow();  // empty rows between and after lines are not stored
        // The quote and SQL text in this product name must come back unchanged. The table must
        // also still exist afterwards for the checks below to run.
        project.appendRow(line(QStringLiteral("Д'Артаньян'); drop table tnomenkl; --"), QStringLiteral("0,00"),
                               QStringLiteral("0,00"), QStringLiteral("0,00")));
        QCOMPARE(enterLinesIntoOrder(db.runner(), order, project, 1, project.rowCount() - 1), 4);
        // The fourth line's costs are zero, so the sums stay at the worked values.
        QCOMPARE(totals(db, order), kEntered);
        // The cells are stored as they stand, the order's id beside them.
        const QStringList stored =
            values(db, QStringLiteral("select fnomenkl_product_name,fnomenkl_quantity,fnomenkl_paint_price_type,"
                                      "fnomenkl_sum_paint,fnomenkl_forder from tnomenkl order by id"));
        QCOMPARE(stored.mid(0, 5),
                 (QStringList{QStringLiteral("Ступень"), QStringLiteral(" 2"), QStringLiteral(" Полностью."),
                              QStringLiteral("336,00"), QString::number(order)}));
        // Each line gives five fields, so index 15 is the fourth line's product name, and the 20
        // fields cover four lines.
        QCOMPARE(stored.at(15), QStringLiteral("Д'Артаньян'); drop table tnomenkl; --"));
        QCOMPARE(stored.size(), 20);
        // Every project cell reaches its own field.
        QCOMPARE(values(db, QStringLiteral("select fnomenkl_l,fnomenkl_w,fnomenkl_t,fnomenkl_a,fnomenkl_material_name,"
                                           "fnomenkl_material_sign,fnomenkl_material_price_type,"
                                           "fnomenkl_material_price,fnomenkl_paint_name,fnomenkl_paint_sign,"
                                           "fnomenkl_paint_price,fnomenkl_paint_area,fnomenkl_sum_mat,"
                                           "fnomenkl_sum_all,fnomenkl_product_sign from tnomenkl order by id limit 1")),
                 (QStringList{"1,2", "0,3", "0,04", "0,72", "Фанера 40 мм", "ФСФ", "за кв.м", "900,00", "Лак", "ПФ",
                              "200", "1,68", "648,00", "984,00", "обозн."}));
    }

    void enterAddsToStoredTotals_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<int>("lines");
        // Adds only Подступенок (100/100/0) to the worked sums, giving 898, 1264 and 366.
        QTest::newRow("row 2 only") << QStringList{"798,00", "1\u00A0164,00", "366,00"} << 2 << 2
                                    << QStringList{"898,00", "1\u00A0264,00", "366,00"} << 1;
        // Entering all three rows again adds each sum a second time.
        QTest::newRow("all again doubles")
            << kEntered << 1 << 3 << QStringList{"1\u00A0596,00", "2\u00A0328,00", "732,00"} << 3;
        // Stored texts "1164", " " and "0,5" are read as 1164, 0 and 0.5. Adding Поручень
        // (50/80/30) gives 1214, 80 and 30.5, written back with two decimals.
        QTest::newRow("plain and blank totals")
            << QStringList{"1164", " ", "0,5"} << 3 << 3 << QStringList{"1\u00A0214,00", "80,00", "30,50"} << 1;
    }
    void enterAddsToStoredTotals()
    {
        QFETCH(QStringList, before);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(QStringList, after);
        QFETCH(int, lines);
        CatalogueDb db;
        const qint64 order = addOrder(db, before.at(0), before.at(1), before.at(2));
        QCOMPARE(enterLinesIntoOrder(db.runner(), order, workedProject(), first, last), lines);
        QCOMPARE(totals(db, order), after);
    }

    // An empty current row adds its (empty) costs and stores nothing.
    void enterAnEmptyRow()
    {
        CatalogueDb db;
        const qint64 order = addOrder(db, QStringLiteral("5"));
        TextTable project;
        // Nothing is stored, yet the totals are rewritten: "5" becomes "5,00" and the empty fields
        // become "0,00".
        QCOMPARE(enterLinesIntoOrder(db.runner(), order, project, 1, 1), 0);
        QCOMPARE(totals(db, order), (QStringList{"5,00", "0,00", "0,00"}));
    }

    void enterFailsWholly_data()
    {
        QTest::addColumn<QString>("storedTotal");
        QTest::addColumn<QString>("badCell");
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("message");
        // "12,5,1" has two commas and is not a number. The error message must contain the field
        // label given in the last column.
        QTest::newRow("stored total not a number") << "12,5,1" << QString() << QString() << "Цена без окр.";
        QTest::newRow("cost cell not a number") << QString() << "98O,00" << QString() << "Ц.(окр.)р.";
        // The trigger refuses only the third line, after the first two have been inserted. The
        // rows must still end up absent, so the whole call is undone.
        QTest::newRow("third line refused")
            << QString() << QString()
            << "create trigger refuse before insert on tnomenkl when new.fnomenkl_product_name='Поручень' "
               "begin select raise(abort, 'refused'); end"
            << QString();
        // Here the line inserts succeed and the update of the order's totals is what is refused.
        QTest::newRow("totals refused")
            << QString() << QString()
            << "create trigger refuse before update on torder begin select raise(abort, 'refused'); end" << QString();
    }
    void enterFailsWholly()
    {
        QFETCH(QString, storedTotal);
        QFETCH(QString, badCell);
        QFETCH(QString, trigger);
        QFETCH(QString, message);
        CatalogueDb db;
        const qint64 order = addOrder(db, storedTotal);
        if (!trigger.isEmpty())
            db.runner().exec(trigger);
        TextTable project = workedProject();
        if (!badCell.isEmpty())
            project.setCell(8, 2, badCell);
        bool failed = false;
        try {
            enterLinesIntoOrder(db.runner(), order, project, 1, 3);
        } catch (const CostTextError &error) {
            // failed becomes true only when the row expects this kind of error, so an error of the
            // other kind still fails the check below.
            failed = !message.isEmpty();
            QVERIFY2(error.message().contains(message), qPrintable(error.message()));
        } catch (const DbError &) {
            failed = !trigger.isEmpty();
        }
        QVERIFY(failed);
        // The order keeps what addOrder wrote: storedTotal and two empty texts. No lines are
        // stored either.
        QCOMPARE(totals(db, order), (QStringList{storedTotal, QString(), QString()}));
        QVERIFY(lineIds(db, order).isEmpty());
    }

    void enterIntoAMissingOrder()
    {
        CatalogueDb db;
        // A fresh database has no order with this id, so the call throws DbError and stores no
        // lines.
        QVERIFY_THROWS_EXCEPTION(DbError, enterLinesIntoOrder(db.runner(), 42, workedProject(), 1, 3));
        QVERIFY(values(db, QStringLiteral("select id from tnomenkl")).isEmpty());
    }

    // The worked example stored, then lines deleted by their positions (0 to 2).
    void deleteRecomputesTheTotals_data()
    {
        QTest::addColumn<QList<int>>("deleted");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<int>("remaining");
        // Removing Подступенок gives 798 - 100 = 698, 1164 - 100 = 1064 and 366 - 0 = 366. After a
        // delete the totals are written without decimals.
        QTest::newRow("the second line") << QList<int>{1} << QStringList{"698", "1064", "366"} << 2;
        QTest::newRow("the last two") << QList<int>{1, 2} << QStringList{"648", "984", "336"} << 1;
        // An empty choice still rewrites the totals, in the plain form.
        QTest::newRow("nothing ticked") << QList<int>{} << QStringList{"798", "1164", "366"} << 3;
        QTest::newRow("every line") << QList<int>{0, 1, 2} << QStringList{"0", "0", "0"} << 0;
    }
    void deleteRecomputesTheTotals()
    {
        QFETCH(QList<int>, deleted);
        QFETCH(QStringList, after);
        QFETCH(int, remaining);
        CatalogueDb db;
        const qint64 order = addOrder(db);
        const qint64 other = addOrder(db);
        enterLinesIntoOrder(db.runner(), order, workedProject(), 1, 3);
        // The other order gets only Ступень, so its totals are 648/984/336 throughout.
        enterLinesIntoOrder(db.runner(), other, workedProject(), 1, 1);
        const QList<qint64> ids = lineIds(db, order);
        QList<qint64> chosen;
        // ids are ordered by id, so position 0 is Ступень, 1 is Подступенок and 2 is Поручень.
        for (int i : deleted)
            chosen << ids.at(i);
        // A line of another order in the list is not touched.
        chosen << lineIds(db, other);
        deleteLinesOfOrder(db.runner(), order, chosen);
        QCOMPARE(totals(db, order), after);
        QCOMPARE(lineIds(db, order).size(), remaining);
        QCOMPARE(lineIds(db, other).size(), 1);
        // The other order's totals keep the enter formatting, which shows deleteLinesOfOrder never
        // wrote them.
        QCOMPARE(totals(db, other), (QStringList{"648,00", "984,00", "336,00"}));
        // The same ids sent again delete nothing more and write the same totals.
        deleteLinesOfOrder(db.runner(), order, chosen);
        QCOMPARE(totals(db, order), after);
        QCOMPARE(lineIds(db, order).size(), remaining);
    }

    // Stored costs in every form the program writes: grouped amounts, plain
    // currency texts, blanks and empty texts.
    void deleteReadsEveryStoredForm()
    {
        CatalogueDb db;
        // The stored price0 is replaced by the recomputed sum, not added to.
        const qint64 order = addOrder(db, QStringLiteral("1\u00A0164,00"));
        const QString insert = QStringLiteral(
            "insert into tnomenkl (fnomenkl_product_name,fnomenkl_sum_mat,fnomenkl_sum_all,fnomenkl_sum_paint,"
            "fnomenkl_forder) values ('л',?,?,?,?)");
        // Grouping with a no-break space, ordinary spaces with padding, and an empty painting cost
        // must all be read.
        db.runner().exec(insert, {QStringLiteral("1\u00A0164,00"), QStringLiteral(" 1 164,00 "), QString(), order});
        db.runner().exec(insert, {QStringLiteral("798,5"), QStringLiteral("0,129"), QStringLiteral("  "), order});
        const qint64 gone =
            db.runner().insert(insert, {QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), order});
        // After the 1/1/1 line is removed, material is 1164 + 798.5 = 1962.5, total is 1164 + 0.12
        // = 1164.12 and painting is 0.
        deleteLinesOfOrder(db.runner(), order, {gone});
        // 0,129 is cut to 0,12 by the cleaning.
        QCOMPARE(totals(db, order), (QStringList{"1962,5", "1164,12", "0"}));
    }

    void deleteFailsWholly_data()
    {
        QTest::addColumn<QString>("badCost");
        QTest::addColumn<QString>("trigger");
        QTest::newRow("a remaining cost not a number") << "12,5,1" << QString();
        QTest::newRow("totals refused")
            << QString() << "create trigger refuse before update on torder begin select raise(abort, 'refused'); end";
    }
    void deleteFailsWholly()
    {
        QFETCH(QString, badCost);
        QFETCH(QString, trigger);
        CatalogueDb db;
        const qint64 order = addOrder(db);
        enterLinesIntoOrder(db.runner(), order, workedProject(), 1, 3);
        const QList<qint64> ids = lineIds(db, order);
        if (!badCost.isEmpty())
            db.runner().exec(QStringLiteral("update tnomenkl set fnomenkl_sum_paint=? where id=?"),
                             {badCost, ids.at(0)});
        if (!trigger.isEmpty())
            db.runner().exec(trigger);
        bool failed = false;
        try {
            deleteLinesOfOrder(db.runner(), order, {ids.at(1)});
        } catch (const CostTextError &error) {
            failed = !badCost.isEmpty();
            QVERIFY(error.message().contains(QStringLiteral("ID в БД %1").arg(ids.at(0))));
            QVERIFY(error.message().contains(QStringLiteral("кр.стоим. р.")));
        } catch (const DbError &) {
            failed = !trigger.isEmpty();
        }
        QVERIFY(failed);
        // Neither a cost error nor a refused update removes any line or changes the totals.
        QCOMPARE(lineIds(db, order), ids);
        QCOMPARE(totals(db, order), kEntered);
    }

    // Lines left behind by a deleted order: deleted, and no totals written anywhere.
    void deleteLinesOfADeletedOrder()
    {
        CatalogueDb db;
        const qint64 order = addOrder(db);
        const qint64 other = addOrder(db);
        enterLinesIntoOrder(db.runner(), order, workedProject(), 1, 3);
        enterLinesIntoOrder(db.runner(), other, workedProject(), 1, 1);
        const QList<qint64> ids = lineIds(db, order);
        db.runner().exec(QStringLiteral("delete from torder where id=?"), {order});
        // Returns false when the order row is gone, yet the chosen lines are still deleted,
        // leaving only the first one.
        QVERIFY(!deleteLinesOfOrder(db.runner(), order, {ids.at(1), ids.at(2)}));
        QCOMPARE(lineIds(db, order), QList<qint64>{ids.at(0)});
        // Only the other order remains, and its totals are untouched.
        QCOMPARE(values(db, QStringLiteral("select id,forder_price0,forder_price,forder_price1 from torder")),
                 (QStringList{QString::number(other), "648,00", "984,00", "336,00"}));
    }

    void stamps()
    {
        CatalogueDb db;
        const qint64 order = addOrder(db);
        QCOMPARE(orderStamp(db.runner(), order), std::optional<QString>(QStringLiteral("2021_04_23_18_05")));
        // An id with no order row gives std::nullopt.
        QCOMPARE(orderStamp(db.runner(), order + 1), std::nullopt);
    }

    void batchItems_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<bool>("valid");
        // batchItemId must recover the id that batchItemText was given, even when the name holds a
        // bar or is empty. With no id it returns nothing.
        QTest::newRow("id and name") << batchItemText(QStringLiteral("12"), QStringLiteral("Ступень")) << 12LL << true;
        QTest::newRow("a bar in the name") << batchItemText(QStringLiteral("7"), QStringLiteral("a|b")) << 7LL << true;
        QTest::newRow("empty name") << batchItemText(QStringLiteral("3"), QString()) << 3LL << true;
        QTest::newRow("no id") << batchItemText(QString(), QStringLiteral("x")) << 0LL << false;
    }
    void batchItems()
    {
        QFETCH(QString, item);
        QFETCH(qint64, id);
        QFETCH(bool, valid);
        QCOMPARE(batchItemId(item).has_value(), valid);
        if (valid)
            QCOMPARE(*batchItemId(item), id);
    }

    void idLists()
    {
        // Ids are joined by commas with no spaces, and an empty list gives an empty QString.
        QCOMPARE(idListText({12, 15, 18}), QStringLiteral("12,15,18"));
        QCOMPARE(idListText({}), QString());
    }
};

QTEST_GUILESS_MAIN(TestSpecification)
#include "tst_specification.moc"
