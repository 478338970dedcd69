/*
 * Tests order storage against a catalogue database. The first slots check the pure helpers: the
 * record stamp and date, matching a typed stamp, and the document name. The rest call createOrder,
 * changeOrder and deleteOrder through db.runner() and read torder and tnomenkl back with plain
 * queries through count() and row(). Each database slot builds its own CatalogueDb and a TextTable
 * project of rows made by line(); the stored order sums are the column sums of those rows. The
 * failure cases plant SQLite triggers or a malformed cell, then check that creation and change
 * store everything or nothing.
 */
#include "testsupport/cataloguedb.h"
#include "db/dberror.h"
#include "orders/documentname.h"
#include "orders/orders.h"
#include "pricing/projectcolumns.h"
#include "orders/stamp.h"
#include "pricing/texttable.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace {

// A priced project line: product, material cost, total and painting cost, the other cells filled.
QStringList line(const QString &product, const QString &material, const QString &total, const QString &painting)
{
    // Cells 7, 8 and 18 take the material cost, total and painting cost arguments, and the other
    // sixteen cells are fixed. The quantity keeps its leading blank, so the stored line can be
    // seen to be untrimmed.
    return {product,
            QStringLiteral("обозн."),
            QStringLiteral(" 2"),
            QStringLiteral("1"),
            QStringLiteral("0,3"),
            QStringLiteral("0,04"),
            QStringLiteral("0,6"),
            material,
            total,
            QStringLiteral("Фанера 18 мм"),
            QStringLiteral("ФСФ"),
            QStringLiteral("за кв.м"),
            QStringLiteral("1080"),
            QStringLiteral("Эмаль"),
            QStringLiteral("ПФ"),
            QStringLiteral("560"),
            QStringLiteral("0,6"),
            QStringLiteral(" Полностью."),
            painting};
}

// Values chosen to show how createOrder treats each field. Name and sign come back trimmed, phone
// and manager keep their blanks, and the four cost fields come back as two-decimal amounts.
OrderFields someFields()
{
    OrderFields f;
    // The apostrophe, semicolon and SQL-like words are expected back as the trimmed literal text,
    // quote and all.
    f.name = QStringLiteral("  Д'Артаньян; drop table torder --  ");
    f.sign = QStringLiteral(" 17 от 03.02 ");
    f.phone = QStringLiteral(" +7 900 ");
    f.address = QStringLiteral("ул. Лесная, 5");
    // The double quotes are expected to survive into the stored comment unchanged.
    f.comment = QStringLiteral("\"срочно\"");
    // Podbor, design, fitting and delivery are expected back as "0,00", "1,50", "7,00" and "0,00":
    // whole and one-decimal inputs gain two decimals.
    f.podbor = QStringLiteral("0");
    f.design = QStringLiteral("1,5");
    f.fitting = QStringLiteral("7");
    f.delivery = QStringLiteral("0,00");
    f.manager = QStringLiteral("Ольга ");
    return f;
}

// Reads the single value of a count query. The query's success is not checked, so a failed query
// reads as 0, because an invalid QVariant converts to 0.
int count(const CatalogueDb &db, const QString &table)
{
    QSqlQuery query(db.connection());
    query.exec(QStringLiteral("select count(*) from ") + table);
    query.next();
    return query.value(0).toInt();
}

// Binds the values positionally in list order and returns every column of the first result row as
// strings. It returns an empty list when no row comes back, and the tests compare whole lists
// against it.
QStringList row(const CatalogueDb &db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(db.connection());
    query.prepare(sql);
    for (const QVariant &v : values)
        query.addBindValue(v);
    query.exec();
    QStringList out;
    if (query.next())
        for (int i = 0; i < query.record().count(); ++i)
            out << query.value(i).toString();
    return out;
}

}  // namespace

class TestOrders : public QObject
{
    Q_OBJECT
private slots:
    // The stamp keeps the time to the minute: the 41 seconds are dropped, not rounded, and each
    // part is zero-padded. The date is written day first with points.
    void stamps()
    {
        const QDateTime at(QDate(2021, 2, 3), QTime(9, 5, 41));
        QCOMPARE(recordStamp(at), QStringLiteral("2021_02_03_09_05"));
        QCOMPARE(recordDate(at), QStringLiteral("03.02.2021"));
        QCOMPARE(recordStamp(QDateTime(QDate(2021, 4, 25), QTime(23, 59))), QStringLiteral("2021_04_25_23_59"));
    }

    // The stored stamp is fixed and each row types a variant of it. Any of _, /, :, ., -, \, = or
    // a blank may stand between the parts, mixed freely, and a comma is allowed only with
    // StampSeparators::CommaToo. The order must be year first, the typed text is not trimmed, and
    // no extra character may follow.
    void stampAnswers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("commaToo");
        QTest::addColumn<bool>("matches");
        QTest::newRow("the stamp itself") << "2021_04_25_14_07" << false << true;
        QTest::newRow("slashes and colon") << "2021/04/25 14:07" << false << true;
        QTest::newRow("points and dash") << "2021.04.25 14-07" << false << true;
        QTest::newRow("backslash and equals") << "2021\\04=25 14.07" << false << true;
        QTest::newRow("day first") << "25.04.2021 14:07" << false << false;
        QTest::newRow("cancelled") << "0" << false << false;
        QTest::newRow("blank around") << " 2021_04_25_14_07" << false << false;
        QTest::newRow("comma, plain") << "2021,04,25,14,07" << false << false;
        QTest::newRow("comma, batch") << "2021,04,25,14,07" << true << true;
        QTest::newRow("other letters kept") << "2021_04_25_14_07a" << false << false;
    }
    void stampAnswers()
    {
        QFETCH(QString, typed);
        QFETCH(bool, commaToo);
        QFETCH(bool, matches);
        // The stored stamp is compared without its surrounding blanks.
        QCOMPARE(stampMatches(typed, QStringLiteral(" 2021_04_25_14_07  "),
                              commaToo ? StampSeparators::CommaToo : StampSeparators::Standard),
                 matches);
    }

    void documentNames_data()
    {
        QTest::addColumn<QString>("sign");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("name");
        QTest::newRow("sign and customer") << "12 от 02.12.2026"
                                           << "Иванов"
                                           << "Заказ 12 от 02.12.2026 Иванов";
        // A customer of blanks only counts as absent, leaving the bare word.
        QTest::newRow("nothing known") << ""
                                       << " "
                                       << "Заказ";
        QTest::newRow("customer only") << ""
                                       << "ООО «Уютный дом»"
                                       << "Заказ ООО «Уютный дом»";
        QTest::newRow("characters no file name holds") << "12/2026"
                                                       << "Д'Артаньян: \"Сад\" <*?|>\\"
                                                       << "Заказ 12_2026 Д'Артаньян_ _Сад_ ______";
        QTest::newRow("blanks, tabs and line ends") << "  7\t от\n03.02 "
                                                    << "Петров  И."
                                                    << "Заказ 7 от 03.02 Петров И";
        // "Заказ 1 " is 8 characters, so 112 of the 200 letters fit in the 120-character limit.
        QTest::newRow("long") << "1" << QString(200, QChar(0x0416))
                              << QStringLiteral("Заказ 1 ") + QString(112, QChar(0x0416));
    }

    void documentNames()
    {
        QFETCH(QString, sign);
        QFETCH(QString, customer);
        QFETCH(QString, name);
        QCOMPARE(orderDocumentName(sign, customer), name);
    }

    // Expected sums come from the two priced lines. Materials 648,00 + 1 100,00 = 1 748,00 in
    // forder_price0, totals 984,00 + 1 100,00 = 2 084,00 in forder_price, and painting 336,00 plus
    // an empty cell = 336,00 in forder_price1. Stored amounts use a no-break space between
    // thousands, while the input "1 100,00" with an ordinary blank is read as well.
    void createStoresTheOrderAndEveryRow()
    {
        CatalogueDb db;
        // TextTable(0) starts with no data rows, so the appended lines become rows 1 and on.
        TextTable project(0);
        project.appendRow(line(QStringLiteral("Ступень"), QStringLiteral("648,00"), QStringLiteral("984,00"),
                               QStringLiteral("336,00")));
        project.appendRow(
            line(QStringLiteral("Подступенок"), QStringLiteral("1 100,00"), QStringLiteral("1 100,00"), QString()));
        project.appendRow();  // an empty row after the lines is stored as it stands
        const QDateTime at(QDate(2021, 2, 3), QTime(9, 5));
        // The stamp and the date stored in the order both come from this time, not from the clock.
        const qint64 id = createOrder(db.runner(), someFields(), project, at);

        QCOMPARE(row(db,
                     QStringLiteral("select forder_FIO,forder_sign,forder_comment,forder_create,forder_price0,"
                                    "forder_price,forder_date,forder_price1,forder_phone,forder_addresse,"
                                    "forder_podbor_paint,forder_design,forder_fitting,forder_delivery,forder_manager "
                                    "from torder where id=?"),
                     {id}),
                 (QStringList{QStringLiteral("Д'Артаньян; drop table torder --"), QStringLiteral("17 от 03.02"),
                              QStringLiteral("\"срочно\""), QStringLiteral("2021_02_03_09_05"),
                              QStringLiteral("1\u00A0748,00"), QStringLiteral("2\u00A0084,00"),
                              QStringLiteral("03.02.2021"), QStringLiteral("336,00"), QStringLiteral(" +7 900 "),
                              QStringLiteral("ул. Лесная, 5"), QStringLiteral("0,00"), QStringLiteral("1,50"),
                              QStringLiteral("7,00"), QStringLiteral("0,00"), QStringLiteral("Ольга ")}));
        // Three lines: the blank third row is stored along with the two priced ones.
        QCOMPARE(count(db, QStringLiteral("tnomenkl")), 3);
        // The line with the lowest id holds the first row's cells untouched, including the
        // quantity's leading blank. It points back to the new order through fnomenkl_forder.
        const QStringList first = row(db, QStringLiteral("select fnomenkl_product_name,fnomenkl_quantity,"
                                                         "fnomenkl_paint_price_type,fnomenkl_sum_paint,fnomenkl_forder "
                                                         "from tnomenkl order by id limit 1"));
        QCOMPARE(first, (QStringList{QStringLiteral("Ступень"), QStringLiteral(" 2"), QStringLiteral(" Полностью."),
                                     QStringLiteral("336,00"), QString::number(id)}));
    }

    // The default TextTable's single blank row stores no line, and all three sums are still
    // written as 0,00 rather than left empty.
    void createWithAnEmptyProjectStoresNoLine()
    {
        CatalogueDb db;
        TextTable project;
        const qint64 id = createOrder(db.runner(), someFields(), project, QDateTime::currentDateTime());
        QCOMPARE(
            row(db, QStringLiteral("select forder_price0,forder_price,forder_price1 from torder where id=?"), {id}),
            (QStringList{QStringLiteral("0,00"), QStringLiteral("0,00"), QStringLiteral("0,00")}));
        QCOMPARE(count(db, QStringLiteral("tnomenkl")), 0);
    }

    // The three new lines must all carry the id createOrder returns, whatever ids are already
    // taken. Both existing lines must keep order 99.
    void linesGetTheirOwnOrdersIdWhateverIdsExist()
    {
        CatalogueDb db;
        // Lines of another order with ids far above the rest, and a gap.
        db.runner().exec(QStringLiteral("insert into tnomenkl (id, fnomenkl_forder) values (50, 99), (7, 99)"));
        TextTable project(0);
        for (int i = 0; i < 3; ++i)
            project.appendRow(line(QStringLiteral("Л%1").arg(i), QStringLiteral("1"), QStringLiteral("1"), {}));
        const qint64 id = createOrder(db.runner(), someFields(), project, QDateTime::currentDateTime());
        QCOMPARE(row(db, QStringLiteral("select count(*) from tnomenkl where fnomenkl_forder=?"), {id}).value(0),
                 QStringLiteral("3"));
        QCOMPARE(row(db, QStringLiteral("select count(*) from tnomenkl where fnomenkl_forder=99")).value(0),
                 QStringLiteral("2"));
    }

    // Three ways to fail creation: a total cell that is not a number, a trigger aborting the
    // insert of the third line (Л2) after two lines went in, and a trigger aborting the torder
    // insert itself.
    void failures_data()
    {
        QTest::addColumn<QString>("badCell");
        QTest::addColumn<QString>("trigger");
        QTest::newRow("a total that is not a number") << QStringLiteral("12,5,1") << QString();
        QTest::newRow("a line refused half way")
            << QString()
            << QStringLiteral(
                   "create trigger refuse before insert on tnomenkl when new.fnomenkl_product_name='Л2' "
                   "begin select raise(abort, 'refused'); end");
        QTest::newRow("the order refused")
            << QString()
            << QStringLiteral(
                   "create trigger refuse before insert on torder begin select raise(abort, 'refused'); end");
    }
    // Order 3 exists beforehand. After any failure it must be the only order and no line may
    // remain, so lines inserted before the refusal must be gone as well.
    void failures()
    {
        QFETCH(QString, badCell);
        QFETCH(QString, trigger);
        CatalogueDb db;
        db.runner().exec(QStringLiteral("insert into torder (id, forder_fio) values (3, 'was here')"));
        if (!trigger.isEmpty())
            db.runner().exec(trigger);
        TextTable project(0);
        for (int i = 0; i < 4; ++i)
            project.appendRow(line(QStringLiteral("Л%1").arg(i), QStringLiteral("1"), QStringLiteral("1"), {}));
        // Row 3 is the line Л2, since data rows start at 1. The error must name that row and the
        // total column's title.
        if (!badCell.isEmpty())
            project.setCell(ProjectColumn::Total, 3, badCell);
        // failed is set only when the exception type fits the case: DbError for a trigger,
        // CostTextError for a bad cell. A wrong type or no exception makes the QVERIFY below fail.
        bool failed = false;
        try {
            createOrder(db.runner(), someFields(), project, QDateTime::currentDateTime());
        } catch (const DbError &) {
            failed = trigger.size() > 0;
        } catch (const CostTextError &error) {
            failed = badCell.size() > 0;
            QVERIFY(error.message().contains(QStringLiteral("строке 3")));
            QVERIFY(error.message().contains(QStringLiteral("Ц.(окр.)р.")));
        }
        QVERIFY(failed);
        QCOMPARE(count(db, QStringLiteral("torder")), 1);
        QCOMPARE(count(db, QStringLiteral("tnomenkl")), 0);
        // The connection is usable afterwards: the next order goes in.
        db.runner().exec(QStringLiteral("drop trigger if exists refuse"));
        project.setCell(ProjectColumn::Total, 3, QStringLiteral("1"));
        // With the trigger dropped and the cell repaired, the same connection must take a new
        // order whose id is above the existing 3.
        QVERIFY(createOrder(db.runner(), someFields(), project, QDateTime::currentDateTime()) > 3);
    }

    // Only fields with text after trimming are written. The unset name and the blank phone keep
    // their stored values, " 7 " becomes 7,00, and the comment is trimmed with its quotes and
    // semicolon kept.
    void changeWritesOnlyFilledFields()
    {
        CatalogueDb db;
        TextTable project;
        const qint64 id = createOrder(db.runner(), someFields(), project, QDateTime::currentDateTime());
        OrderFields change;
        change.phone = QStringLiteral("   ");  // emptied: the stored phone stays
        change.fitting = QStringLiteral(" 7 ");
        change.comment = QStringLiteral(" новое; 'в кавычках' ");
        changeOrder(db.runner(), id, change);
        QCOMPARE(row(db,
                     QStringLiteral("select forder_FIO,forder_phone,forder_fitting,forder_comment from torder "
                                    "where id=?"),
                     {id}),
                 (QStringList{QStringLiteral("Д'Артаньян; drop table torder --"), QStringLiteral(" +7 900 "),
                              QStringLiteral("7,00"), QStringLiteral("новое; 'в кавычках'")}));
    }

    // The trigger refuses only the comment update, yet the name set in the same call must also
    // stay as before. The refusal must reach the caller as a DbError.
    void changeIsAllOrNothing()
    {
        CatalogueDb db;
        TextTable project;
        const qint64 id = createOrder(db.runner(), someFields(), project, QDateTime::currentDateTime());
        db.runner().exec(
            QStringLiteral("create trigger refuse before update of forder_comment on torder "
                           "begin select raise(abort, 'refused'); end"));
        OrderFields change;
        change.name = QStringLiteral("Другой");
        change.comment = QStringLiteral("x");
        QVERIFY_THROWS_EXCEPTION(DbError, changeOrder(db.runner(), id, change));
        QCOMPARE(row(db, QStringLiteral("select forder_FIO from torder where id=?"), {id}).value(0),
                 QStringLiteral("Д'Артаньян; drop table torder --"));
    }

    // Deleting the order removes its torder row, while its tnomenkl line stays in the table.
    void deleteKeepsTheLines()
    {
        CatalogueDb db;
        TextTable project(0);
        project.appendRow(line(QStringLiteral("Ступень"), QStringLiteral("1"), QStringLiteral("1"), {}));
        const qint64 id = createOrder(db.runner(), someFields(), project, QDateTime::currentDateTime());
        deleteOrder(db.runner(), id);
        QCOMPARE(count(db, QStringLiteral("torder")), 0);
        QCOMPARE(count(db, QStringLiteral("tnomenkl")), 1);
    }
};

QTEST_GUILESS_MAIN(TestOrders)
#include "tst_orders.moc"
