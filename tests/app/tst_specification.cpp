/*
 * Drives the main window's specification panel end to end over an empty database. A fixture seeds
 * two orders that share one creation stamp and fills the project grid with three priced lines.
 * Each test then presses buttons or triggers menu actions and checks the stored order totals, the
 * stored line rows, the shown specification and the dialogs raised. Dialog answers and typed
 * confirmation times are queued in advance on the fixture's scripted dialogs, and tests read back
 * what was shown as kind, caption and text. The worked example sums to material 648+100+50=798,
 * total 984+100+80=1164 and painting 336+0+30=366, and deletions subtract from these.
 */
#include "appfixture.h"
#include "db/orderstatements.h"
#include "db/statements.h"
#include "widgets/datagrid.h"
#include "widgets/projectgrid.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

namespace {

// Creation stamp stored for both seeded orders. The tests expect the time typed at confirmation to
// name this moment, as kTyped does with dots, a space and a colon.
const QString kStamp = QStringLiteral("2021_04_23_18_05");
const QString kTyped = QStringLiteral("2021.04.23 18:05");
// kOrder is the order every entry and deletion targets. kOtherOrder is never meant to be written
// and is checked to keep its empty totals.
const qint64 kOrder = 7;
const qint64 kOtherOrder = 8;

// A priced project line: product, material cost, total, painting cost.
QStringList line(const QString &product, const QString &material, const QString &total, const QString &painting)
{
    // Nineteen cells per row, matching the 19 columns that fillProject and project walk. Index 0
    // is the product, 7 the material cost, 8 the total and 18 the painting cost. The total is
    // material plus painting, for example 648,00 + 336,00 = 984,00.
    return {product,  "обозн.", " 2",           "1,2",         "0,3",     "0,04",   "0,72",
            material, total,    "Фанера 40 мм", "ФСФ",         "за кв.м", "900,00", "Лак паркетный полуматовый",
            "ЛП",     "200",    "1,68",         " Полностью.", painting};
}

// The lines keep this order in the specification, so shown row index 1 is Подступенок, the line
// the single-row tests pick.
const QList<QStringList> kLines = {
    line("Ступень", "648,00", "984,00", "336,00"),
    line("Подступенок", "100,00", "100,00", "0,00"),
    line("Поручень", "50,00", "80,00", "30,00"),
};

// The main window over an empty database holding two orders with empty totals,
// the orders list on the first, the project holding the three lines of the
// worked example.
struct SpecificationWindow
{
    SpecificationWindow()
    {
        // Both orders get empty strings in the three price columns, so kNoTotals describes an
        // order that no command has written to.
        for (qint64 id : {kOrder, kOtherOrder})
            app.exec(QStringLiteral("insert into torder (id,forder_fio,forder_create,forder_price0,forder_price,"
                                    "forder_price1) values (?,?,?,'','','')"),
                     {id, QStringLiteral("Заказчик %1").arg(id), kStamp});
        // Reopening reloads the orders list so it sees the rows inserted directly. locate then
        // puts its cursor on order 7.
        data().orders.reopen();
        selectOrder(kOrder);
        // BitBtn7 brings the project grid into view before the example is typed into it;
        // enterIntoOrder relies on the same button to leave the specification.
        panel->BitBtn7->click();
        fillProject(kLines);
    }

    MainData &data() { return app.data; }
    void selectOrder(qint64 id) { data().orders.locate(QStringLiteral("id"), QString::number(id), List::Match::Exact); }

    void fillProject(const QList<QStringList> &lines)
    {
        // Row 0 is never written and lines start at row 1, so the row count is the line count plus
        // one. With three lines the grid gets 4 rows. Cells past a short list come out empty
        // through value().
        grid->setRowCount(int(lines.size()) + 1);
        for (int row = 1; row <= lines.size(); ++row)
            for (int column = 0; column < 19; ++column)
                grid->setCell(column, row, lines.at(row - 1).value(column));
    }

    QList<QStringList> project() const
    {
        QList<QStringList> rows;
        // Reads every row from 1 on, so rows added by a copy or removed by clear() are all seen.
        for (int row = 1; row < grid->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < 19; ++column)
                cells << grid->cell(column, row);
            rows << cells;
        }
        return rows;
    }

    // Queues a Yes for the next question and the given text for the next time input. The scripted
    // dialogs consume answers in order, so a call made just before a command answers that
    // command's confirmation.
    void confirm(const QString &typed = kTyped)
    {
        app.dialogs.answers.enqueue(true);
        app.dialogs.inputs.enqueue(typed);
    }

    QStringList totals(qint64 order)
    {
        // Returns the order row's three price columns. When the row has been deleted, the tests
        // expect an empty list here.
        return app.stored("torder", {"forder_price0", "forder_price", "forder_price1"}, order);
    }

    int linesOf(qint64 order)
    {
        QSqlQuery query(data().db.connection());
        // Counts stored rows straight from the database, independent of what the specification
        // list currently shows.
        query.prepare("select count(*) from tnomenkl where fnomenkl_forder=?");
        query.addBindValue(order);
        query.exec();
        query.next();
        return query.value(0).toInt();
    }

    // Enters the worked example into the order and shows its specification.
    void storeAndShow()
    {
        // btn_add_orderClick is called as a slot, so the button's enabled state does not stop it.
        // The dialog record is cleared afterwards so each test sees only the dialogs its own
        // commands raise.
        confirm();
        panel->btn_add_orderClick();
        panel->BitBtn1->click();
        app.dialogs.shown.clear();
    }

    QStringList shownNames()
    {
        QStringList names;
        // Reads the product name of every record of the shown specification, in list order.
        for (int row = 0; row < data().orderLines.recordCount(); ++row)
            names << data().orderLines.text(row, "fnomenkl_product_name");
        return names;
    }

    // Declared first so it is constructed before panel, grid and batch, whose initializers reach
    // into it; members initialize in declaration order.
    AppFixture app{AppFixture::Database::Empty};
    SpecificationPanel *panel = app.main().specification;
    ProjectGrid *grid = panel->hyprgrd1;
    PacketDelForm &batch = app.windows->Packetdel;
};

// The three empty strings the fixture inserts into every order's price columns.
const QStringList kNoTotals = {"", "", ""};

}  // namespace

class TestSpecification : public QObject
{
    Q_OBJECT
private slots:
    // Checks the read-only specification grid: its twenty columns with titles and fields in order,
    // its background colour, its popup menu and the order and text of that menu's four actions.
    void specificationGrid()
    {
        SpecificationWindow w;
        const QList<DataGrid::Column> &columns = w.panel->dbgrdh1->columns();
        QStringList fields, titles;
        for (const DataGrid::Column &c : columns) {
            fields << c.field;
            titles << c.title;
        }
        QCOMPARE(titles,
                 (QStringList{"ID в БД",       "Наименование", "Обозн.",        "Кол.",          "Длина",
                              "Ширина",        "Толщина",      "Общ. пл. м2",   "Стоимость р.",  "Стоим. с окр. р.",
                              "Материал",      "мат.обозн.",   "мат.тип.расц.", "мат.расц.р.",   "Краска",
                              "краска обозн.", "кр.расц. р.",  "кр.пл. м2",     "метод окраски", "кр.стоим. р."}));
        QCOMPARE(fields, (QStringList{"id",
                                      "fnomenkl_product_name",
                                      "fnomenkl_product_sign",
                                      "fnomenkl_quantity",
                                      "fnomenkl_l",
                                      "fnomenkl_w",
                                      "fnomenkl_t",
                                      "fnomenkl_a",
                                      "fnomenkl_sum_mat",
                                      "fnomenkl_sum_all",
                                      "fnomenkl_material_name",
                                      "fnomenkl_material_sign",
                                      "fnomenkl_material_price_type",
                                      "fnomenkl_material_price",
                                      "fnomenkl_paint_name",
                                      "fnomenkl_paint_sign",
                                      "fnomenkl_paint_price",
                                      "fnomenkl_paint_area",
                                      "fnomenkl_paint_price_type",
                                      "fnomenkl_sum_paint"}));
        QVERIFY(!w.panel->dbgrdh1->isEditable());
        QCOMPARE(w.panel->dbgrdh1->palette().color(QPalette::Base), QColor(255, 251, 240));
        QCOMPARE(w.panel->dbgrdh1->popupMenu(), w.panel->pm6);
        QCOMPARE(w.panel->pm6->actions(), (QList<QAction *>{w.panel->N11, w.panel->N13, w.panel->N14, w.panel->N9}));
        QStringList items;
        for (QAction *a : w.panel->pm6->actions())
            items << a->text();
        QCOMPARE(items, (QStringList{"Удалить строку из спецификации", "Копировать все в проект",
                                     "Копировать строку в проект", "Удалить пакетно из спецификации"}));
        QCOMPARE(w.panel->BitBtn1->text(), QStringLiteral("\u0043пецификация"));
    }

    // The worked example entered whole or by its second row.
    void enterIntoOrder_data()
    {
        // Entering everything stores all three lines with totals 798/1164/366. Entering the
        // selected row stores only Подступенок, so the totals are its 100,00 material, 100,00
        // total and 0,00 painting. The thousands separator in 1 164,00 is a non-breaking space.
        QTest::addColumn<bool>("all");
        QTest::addColumn<QStringList>("totals");
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("Внести все в заказ") << true << QStringList{"798,00", "1\u00A0164,00", "366,00"}
                                            << QStringList{"Ступень", "Подступенок", "Поручень"};
        QTest::newRow("Внести выбранное в заказ")
            << false << QStringList{"100,00", "100,00", "0,00"} << QStringList{"Подступенок"};
    }
    void enterIntoOrder()
    {
        QFETCH(bool, all);
        QFETCH(QStringList, totals);
        QFETCH(QStringList, stored);
        SpecificationWindow w;
        // Column 3, row 2 lies inside the second project line, Подступенок, which BitBtn6 enters
        // alone.
        w.grid->setCurrentCell(3, 2);
        // The specification list is open, so entering reads it again.
        w.panel->BitBtn1->click();
        w.panel->BitBtn7->click();
        const QList<QStringList> before = w.project();
        // Counts projectStored emissions; a successful entry emits exactly one.
        QSignalSpy storedSignal(&w.app.windows->context, &AppContext::projectStored);
        w.confirm();
        if (all) {
            // As a recalculation through the whole table leaves it.
            w.panel->btn_add_order->setEnabled(true);
            w.panel->btn_add_order->click();
        } else {
            w.panel->BitBtn6->click();
        }

        const QList<ScriptedDialogs::Shown> &shown = w.app.dialogs.shown;
        // Three dialogs are expected: the yes/no question, the time input and the closing message
        // naming order id 7.
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown[0].caption, QStringLiteral("Изменение заказа"));
        QCOMPARE(shown[0].text,
                 all ? QStringLiteral("Вы уверены, что нужно внести данные в спецификацию выбранного заказа?")
                     : QStringLiteral("Вы уверены, что нужно внести выбранную строку данныч в "
                                      "спецификацию выбранного заказа?"));
        QCOMPARE(shown[1].caption, all ? QStringLiteral("Изменение спецификации заказа")
                                       : QStringLiteral("Изменение спецификации  заказа"));
        QCOMPARE(shown[2].text, QStringLiteral("Внесено в заказ с id=7"));
        QCOMPARE(w.totals(kOrder), totals);
        QCOMPARE(w.totals(kOtherOrder), kNoTotals);
        QCOMPARE(w.linesOf(kOrder), stored.size());
        QCOMPARE(storedSignal.count(), 1);
        // The project stays as it was; the orders list reads all orders by id and
        // stays on the order; the specification list ends on its last line.
        QCOMPARE(w.project(), before);
        QVERIFY(!w.grid->isHidden());
        // Success leaves the orders list on the by-id statement. The refusal tests instead expect
        // the plain kOrders statement to be kept.
        QCOMPARE(w.data().orders.statement(), statements::kOrdersById);
        QCOMPARE(w.data().orders.integer("id"), kOrder);
        QCOMPARE(w.data().orders.text("forder_price"), totals.at(1));
        QCOMPARE(w.shownNames(), stored);
        // row() is zero-based, so three stored lines leave the cursor on 2 and one line leaves it
        // on 0.
        QCOMPARE(w.data().orderLines.row(), int(stored.size()) - 1);
    }

    // Nothing is stored when the user says No, types a wrong time or cancels,
    // when no order is chosen, a cost is not a number, the database refuses to
    // write or a line is refused half way.
    void enterRefused_data()
    {
        // Each fault is a key that enterRefused acts on. shown is kind:text: the kind must prefix
        // the dialog record, the text only has to be contained in it, and an empty value means no
        // message or error at all.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("shown");
        QTest::newRow("No") << "no"
                            << "message:Изменение отменено";
        QTest::newRow("day first") << "23.04.2021 18:05"
                                   << "";
        QTest::newRow("Cancel") << "0"
                                << "";
        QTest::newRow("no order chosen") << "no order"
                                         << "message:Не выбран заказ";
        QTest::newRow("cost not a number") << "cost"
                                           << "error:строке 2 столбца «Ц.(мат.)р.» стоит «1OO,00»";
        QTest::newRow("stored total not a number") << "total"
                                                   << "error:сумма «Стоимость» записана как «12,5,1»";
        QTest::newRow("read-only database")
            << "read-only"
            << "message:Возможно слишком большой текст в вводимом поле\n\nФайл базы данных только для чтения";
        QTest::newRow("third line refused") << "trigger"
                                            << "message:Возможно слишком большой текст в вводимом поле";
    }
    void enterRefused()
    {
        QFETCH(QString, fault);
        QFETCH(QString, shown);
        SpecificationWindow w;
        if (fault == "no") {
            w.app.dialogs.answers.enqueue(false);
        } else if (fault == "no order") {
            w.app.exec("delete from torder");
            w.data().orders.reopen();
        } else {
            // Rows whose fault begins with "2" or equals "0" type that fault as the time. The
            // others type the correct time, so the later fault is what stops the entry.
            w.confirm(fault.startsWith("2") || fault == "0" ? fault : kTyped);
        }
        if (fault == "cost")
            w.grid->setCell(7, 2, "1OO,00");
        if (fault == "total")
            w.app.exec("update torder set forder_price='12,5,1'");
        if (fault == "read-only")
            w.app.exec("pragma query_only=1");
        if (fault == "trigger")
            w.app.exec(
                "create trigger refuse before insert on tnomenkl when new.fnomenkl_product_name='Поручень' "
                "begin select raise(abort, 'refused'); end");
        const QList<QStringList> before = w.project();
        QSignalSpy storedSignal(&w.app.windows->context, &AppContext::projectStored);
        w.panel->btn_add_orderClick();

        QStringList texts;
        for (const ScriptedDialogs::Shown &s : w.app.dialogs.shown)
            if (s.kind == "message" || s.kind == "error")
                texts << s.kind + ":" + s.text;
        if (shown.isEmpty()) {
            QVERIFY(texts.isEmpty());
        } else {
            QCOMPARE(texts.size(), 1);
            // A prefix and substring test rather than equality, so longer error texts that follow
            // the expected part still pass.
            QVERIFY2(texts[0].startsWith(shown.section(':', 0, 0)) && texts[0].contains(shown.section(':', 1)),
                     qPrintable(texts[0]));
        }
        // Writes are allowed again whatever the fault was, before anything is read back.
        w.app.exec("pragma query_only=0");
        QCOMPARE(w.app.count("tnomenkl"), 0);
        // Skipped where no order row exists or its price was overwritten on purpose.
        if (fault != "no order" && fault != "total")
            QCOMPARE(w.totals(kOrder), kNoTotals);
        QCOMPARE(storedSignal.count(), 0);
        QCOMPARE(w.project(), before);
        // A refusal keeps the orders list on its plain statement and, when an order existed, on
        // order 7.
        QCOMPARE(w.data().orders.statement(), statements::kOrders);
        if (fault != "no order")
            QCOMPARE(w.data().orders.integer("id"), kOrder);
    }

    void showSpecification()
    {
        SpecificationWindow w;
        w.storeAndShow();
        // Showing the specification hides the project grid and disables the four project commands.
        QVERIFY(!w.panel->dbgrdh1->isHidden());
        QVERIFY(w.panel->hyprgrd1->isHidden());
        for (QPushButton *b : {w.panel->btn_add_order, w.panel->BitBtn6, w.panel->btn_podbor, w.panel->btn_recalc})
            QVERIFY(!b->isEnabled());
        QCOMPARE(w.data().orderLines.statement(), orderstatements::kLinesOfOrder);
        // The line query is bound to order 7, the order current when BitBtn1 was pressed.
        QCOMPARE(w.data().orderLines.boundValues(), QVariantList{kOrder});
        QCOMPARE(w.shownNames(), (QStringList{"Ступень", "Подступенок", "Поручень"}));
        // The order now current, reached without a click, is the one shown.
        w.data().orders.next();
        w.panel->BitBtn1->click();
        QVERIFY(w.shownNames().isEmpty());
        // No orders at all: nothing happens.
        w.app.exec("delete from torder");
        w.data().orders.reopen();
        // BitBtn7 returns to the project, so BitBtn1 must show the specification anew. With no
        // order the grid stays hidden and no dialog appears.
        w.panel->BitBtn7->click();
        w.panel->BitBtn1->click();
        QVERIFY(w.panel->dbgrdh1->isHidden());
        QVERIFY(w.app.dialogs.shown.isEmpty());
    }

    void deleteLine_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QStringList>("totals");
        QTest::addColumn<QStringList>("remaining");
        QTest::addColumn<QStringList>("shown");
        const QStringList all = {"Ступень", "Подступенок", "Поручень"};
        // Deleting Подступенок subtracts its 100 material, 100 total and 0 painting: 798-100=698,
        // 1164-100=1064 and 366-0=366. The result is written back without decimals.
        const QStringList entered = {"798,00", "1\u00A0164,00", "366,00"};
        QTest::newRow("the second line") << "" << QStringList{"698", "1064", "366"}
                                         << QStringList{"Ступень", "Поручень"}
                                         << QStringList{
                                                "question:Вы уверены, что необходимо удалить выбранную в "
                                                "спецификации запись?",
                                                "input:Введите дату и время записи заказа.", "message:Запись  удалена"};
        // The orders list moved on without a click: the totals still go to the
        // order the line belongs to.
        QTest::newRow("orders cursor elsewhere")
            << "cursor" << QStringList{"698", "1064", "366"} << QStringList{"Ступень", "Поручень"}
            << QStringList{"question:", "input:", "message:Запись  удалена"};
        // Rows stopped at or after the confirmation keep the entered totals and all three lines.
        QTest::newRow("No") << "no" << entered << all << QStringList{"question:", "message:Удаление отменено"};
        QTest::newRow("wrong time") << "wrong" << entered << all << QStringList{"question:", "input:"};
        QTest::newRow("read-only database")
            << "read-only" << entered << all
            << QStringList{"question:", "input:", "error:Файл базы данных только для чтения"};
        QTest::newRow("stored cost not a number")
            << "cost" << entered << all << QStringList{"question:", "input:", "error:записано «1O» — это не число"};
        // The order was deleted while its lines were shown: they are deleted under
        // the stamp the order had, and no totals are written anywhere.
        QTest::newRow("order deleted") << "order gone" << QStringList{} << QStringList{"Ступень", "Поручень"}
                                       << QStringList{"question:", "input:",
                                                      "message:Запись  удалена\nЗаказа с id=7 больше нет"};
        // With the order gone and a wrong time nothing is deleted, and the dialog list ends at the
        // input.
        QTest::newRow("order deleted, wrong time")
            << "order gone, wrong" << QStringList{} << all << QStringList{"question:", "input:"};
    }
    void deleteLine()
    {
        QFETCH(QString, fault);
        QFETCH(QStringList, totals);
        QFETCH(QStringList, remaining);
        QFETCH(QStringList, shown);
        SpecificationWindow w;
        w.storeAndShow();
        // Shown row 1 is Подступенок, the line N11 deletes.
        w.data().orderLines.setRow(1);
        if (fault == "no")
            w.app.dialogs.answers.enqueue(false);
        else
            w.confirm(fault.endsWith("wrong") ? "2021.04.23 18:06" : kTyped);
        if (fault == "cursor")
            w.selectOrder(kOtherOrder);
        if (fault == "read-only")
            w.app.exec("pragma query_only=1");
        if (fault == "cost")
            w.app.exec("update tnomenkl set fnomenkl_sum_paint='1O' where fnomenkl_product_name='Поручень'");
        if (fault.startsWith("order gone"))
            w.app.exec("delete from torder where id=7");
        w.panel->N11->trigger();
        w.app.exec("pragma query_only=0");

        QStringList texts;
        for (const ScriptedDialogs::Shown &s : w.app.dialogs.shown)
            texts << s.kind + ":" + s.text;
        // Unlike enterRefused, every dialog kind is kept and compared in order, one expected entry
        // per dialog.
        QCOMPARE(texts.size(), shown.size());
        for (int i = 0; i < shown.size(); ++i)
            QVERIFY2(texts[i].startsWith(shown[i].section(':', 0, 0)) && texts[i].contains(shown[i].section(':', 1)),
                     qPrintable(texts[i]));
        QCOMPARE(w.totals(kOrder), totals);
        QCOMPARE(w.totals(kOtherOrder), kNoTotals);
        QCOMPARE(w.shownNames(), remaining);
        QCOMPARE(w.linesOf(kOrder), remaining.size());
        // Only the successful rows check the orders list. Even with the cursor moved to order 8,
        // the list ends on order 7 holding the new total 1064.
        if (fault.isEmpty() || fault == "cursor") {
            QCOMPARE(w.data().orders.integer("id"), kOrder);
            QCOMPARE(w.data().orders.text("forder_price"), QStringLiteral("1064"));
        }
    }

    void deleteFromAnEmptySpecification()
    {
        SpecificationWindow w;
        // Shows order 7's specification, which holds no lines because nothing was entered. N11
        // then raises no dialog, and the queued answers stay unused.
        w.panel->BitBtn1->click();
        w.confirm();
        w.panel->N11->trigger();
        QVERIFY(w.app.dialogs.shown.isEmpty());
        QCOMPARE(w.totals(kOrder), kNoTotals);
    }

    void batchWindow()
    {
        SpecificationWindow w;
        w.storeAndShow();
        w.data().orderLines.setRow(0);
        // N9 opens the batch form, filled from the shown lines with one unchecked item per line,
        // written as id|product name.
        w.panel->N9->trigger();
        PacketDelForm &b = w.batch;
        QVERIFY(b.isVisible());
        // The filling walk leaves the specification on its last line.
        QCOMPARE(w.data().orderLines.row(), 2);
        QCOMPARE(b.windowTitle(), QStringLiteral("Пакетное удаление"));
        QVERIFY(b.windowFlags().testFlag(Qt::Tool));
        QCOMPARE(b.size(), QSize(435, 435));
        QCOMPARE(b.Label1->text(), QStringLiteral("Отметьте удаляемые из спецификации заказа позиции "));
        QCOMPARE(b.btn1->text(), QStringLiteral("Удалить"));
        QCOMPARE(b.chklst1->size(), QSize(401, 377));
        const QString id1 = w.data().orderLines.text(0, "id");
        const QString id2 = w.data().orderLines.text(1, "id");
        const QString id3 = w.data().orderLines.text(2, "id");
        QStringList items;
        for (int i = 0; i < b.chklst1->count(); ++i) {
            items << b.chklst1->item(i)->text();
            QCOMPARE(b.chklst1->item(i)->checkState(), Qt::Unchecked);
        }
        QCOMPARE(items, (QStringList{id1 + "|Ступень", id2 + "|Подступенок", id3 + "|Поручень"}));
    }

    // The worked example's batches, each pressed twice without refilling.
    void batchDelete_data()
    {
        QTest::addColumn<QList<int>>("ticked");
        QTest::addColumn<QStringList>("totals");
        QTest::addColumn<QStringList>("remaining");
        // Ticking the last two subtracts Подступенок and Поручень: 798-100-50=648, 1164-100-80=984
        // and 366-0-30=336. Ticking all three leaves 0 in each total, and ticking none keeps the
        // sums, written without decimals.
        QTest::newRow("the last two") << QList<int>{1, 2} << QStringList{"648", "984", "336"} << QStringList{"Ступень"};
        QTest::newRow("nothing ticked") << QList<int>{} << QStringList{"798", "1164", "366"}
                                        << QStringList{"Ступень", "Подступенок", "Поручень"};
        QTest::newRow("every line") << QList<int>{0, 1, 2} << QStringList{"0", "0", "0"} << QStringList{};
    }
    void batchDelete()
    {
        QFETCH(QList<int>, ticked);
        QFETCH(QStringList, totals);
        QFETCH(QStringList, remaining);
        SpecificationWindow w;
        w.storeAndShow();
        w.panel->N9->trigger();
        PacketDelForm &b = w.batch;
        QStringList ids;
        for (int i : ticked) {
            b.chklst1->item(i)->setCheckState(Qt::Checked);
            ids << w.data().orderLines.text(i, "id");
        }
        // Typed text that the command is expected to replace with the ticked ids.
        b.Edit1->setText("набрано руками");
        // The second press meets the same ticked ids, already deleted. The tests expect the same
        // dialogs, totals and shown lines as after the first press.
        for (int press = 0; press < 2; ++press) {
            w.app.dialogs.shown.clear();
            // This command takes the comma as a separator too.
            w.confirm("2021,04,23 18,05");
            b.btn1->click();
            QCOMPARE(w.app.dialogs.shown.size(), 3);
            QCOMPARE(w.app.dialogs.shown[0].text,
                     QStringLiteral("Вы уверены, что необходимо удалить выбранные в спецификации записи?"));
            QCOMPARE(w.app.dialogs.shown[1].caption, QStringLiteral("Удаление записи"));
            QCOMPARE(w.app.dialogs.shown[2].text, QStringLiteral("Записи  удалены"));
            // Edit1 now holds the ticked ids joined with commas, or stays empty when nothing was
            // ticked.
            QCOMPARE(b.Edit1->text(), ids.join(','));
            QCOMPARE(w.totals(kOrder), totals);
            QCOMPARE(w.shownNames(), remaining);
            QCOMPARE(w.data().orders.integer("id"), kOrder);
            // The list is not refilled: the deleted items stay, ticked.
            QCOMPARE(b.chklst1->count(), 3);
            QCOMPARE(b.tickedIds().size(), ticked.size());
        }
    }

    void batchRefused_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("shown");
        QTest::newRow("No") << "no"
                            << "message:Удаление отменено";
        QTest::newRow("wrong time") << "wrong"
                                    << "";
        QTest::newRow("read-only database") << "read-only"
                                            << "error:Файл базы данных только для чтения";
        QTest::newRow("remaining cost not a number") << "cost"
                                                     << "error:записано «1O» — это не число";
    }
    void batchRefused()
    {
        QFETCH(QString, fault);
        QFETCH(QString, shown);
        SpecificationWindow w;
        w.storeAndShow();
        w.panel->N9->trigger();
        // Only Подступенок is ticked, so a success would have removed one line.
        w.batch.chklst1->item(1)->setCheckState(Qt::Checked);
        if (fault == "no")
            w.app.dialogs.answers.enqueue(false);
        else
            w.confirm(fault == "wrong" ? "2021.04.23 18:06" : kTyped);
        if (fault == "read-only")
            w.app.exec("pragma query_only=1");
        if (fault == "cost")
            w.app.exec("update tnomenkl set fnomenkl_sum_all='1O' where fnomenkl_product_name='Ступень'");
        w.batch.btn1->click();
        w.app.exec("pragma query_only=0");
        QStringList texts;
        for (const ScriptedDialogs::Shown &s : w.app.dialogs.shown)
            if (s.kind == "message" || s.kind == "error")
                texts << s.kind + ":" + s.text;
        QCOMPARE(texts.size(), shown.isEmpty() ? 0 : 1);
        if (!shown.isEmpty())
            QVERIFY2(texts[0].startsWith(shown.section(':', 0, 0)) && texts[0].contains(shown.section(':', 1)),
                     qPrintable(texts[0]));
        // Every refusal leaves the entered totals and all three shown lines.
        QCOMPARE(w.totals(kOrder), (QStringList{"798,00", "1\u00A0164,00", "366,00"}));
        QCOMPARE(w.shownNames(), (QStringList{"Ступень", "Подступенок", "Поручень"}));
        // The id list is written once the confirmation is passed, before the
        // statements run, and stays shown when they fail.
        const bool confirmed = fault != "no" && fault != "wrong";
        QCOMPARE(w.batch.Edit1->text(), confirmed ? w.data().orderLines.text(1, "id") : QString());
    }

    // "Удалить заказ" keeps the order's lines shown; the batch deletion still
    // cleans them, guarded by the deleted order's stamp, and writes no totals
    // into the order the orders list moved on to.
    void linesOfADeletedOrder()
    {
        SpecificationWindow w;
        w.storeAndShow();
        w.panel->N9->trigger();
        const QString gone = w.data().orderLines.text(1, "id");
        // Gives order 8 a different stamp, so the batch deletion can be tested against the stamp
        // of the order now current and against the deleted order's own stamp.
        w.app.exec("update torder set forder_create='2022_01_01_10_00' where id=?", {kOtherOrder});
        w.data().orders.reopen();
        w.selectOrder(kOrder);
        w.confirm();
        // Deletes the current order, answering the queued Yes and time. The orders list then
        // stands on order 8, while the specification still shows order 7's lines.
        w.app.main().N7Click();
        QCOMPARE(w.app.count("torder"), 1);
        QCOMPARE(w.data().orders.integer("id"), kOtherOrder);
        QCOMPARE(w.shownNames(), (QStringList{"Ступень", "Подступенок", "Поручень"}));

        w.app.dialogs.shown.clear();
        w.batch.chklst1->item(1)->setCheckState(Qt::Checked);
        // The stamp of the order now current does not open it.
        w.confirm("2022_01_01_10_00");
        w.batch.btn1->click();
        // Refused: all three of order 7's lines are still stored.
        QCOMPARE(w.linesOf(kOrder), 3);
        // Order 7's own stamp in comma form opens the deletion.
        w.confirm("2021,04,23 18,05");
        w.batch.btn1->click();
        QCOMPARE(w.batch.Edit1->text(), gone);
        QCOMPARE(w.linesOf(kOrder), 2);
        QCOMPARE(w.shownNames(), (QStringList{"Ступень", "Поручень"}));
        QCOMPARE(w.totals(kOtherOrder), kNoTotals);
        QCOMPARE(w.app.count("torder"), 1);
        // The closing message reports that order 7 no longer exists and that no order totals were
        // written.
        QCOMPARE(w.app.dialogs.shown.last().text,
                 QStringLiteral("Записи  удалены\nЗаказа с id=7 больше нет в базе данных: суммы заказа не записаны."));
    }

    // Copying back: the copy starts in the project's last row.
    void copyIntoProject_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("projectLines");      // lines in the project before, in rows 1 and following
        QTest::addColumn<QStringList>("products");  // column 0 of every line row after
        // In a fresh project the copy starts in the single empty last row, so the three lines fill
        // rows 1 to 3.
        QTest::newRow("all into a fresh project") << "all" << 0 << QStringList{"Ступень", "Подступенок", "Поручень"};
        // With two lines the last row holds Подступенок. The copy's first line, Ступень,
        // overwrites it, giving four rows.
        QTest::newRow("all over a last row that holds a line")
            << "all" << 2 << QStringList{"Ступень", "Ступень", "Подступенок", "Поручень"};
        // Copying shown rows 1 and 2 one at a time puts Подступенок and Поручень into the project
        // and leaves an empty last row after them.
        QTest::newRow("two lines one by one") << "line" << 0 << QStringList{"Подступенок", "Поручень", ""};
    }
    void copyIntoProject()
    {
        QFETCH(QString, command);
        QFETCH(int, projectLines);
        QFETCH(QStringList, products);
        SpecificationWindow w;
        w.storeAndShow();
        // mid(0, 0) is empty, so for a fresh project fillProject leaves a single empty row and the
        // grid is then cleared as well.
        w.fillProject(kLines.mid(0, projectLines));
        if (projectLines == 0)
            w.grid->clear();
        if (command == "all") {
            w.panel->N13->trigger();
        } else {
            w.data().orderLines.setRow(1);
            w.panel->N14->trigger();
            w.data().orderLines.setRow(2);
            w.panel->N14->trigger();
        }
        QStringList column0;
        for (const QStringList &row : w.project())
            column0 << row.at(0);
        QCOMPARE(column0, products);
        // The stored cells come back as they stand, costs included.
        const int firstCopied = projectLines == 0 ? 0 : projectLines - 1;
        QCOMPARE(w.project().at(firstCopied), command == "all" ? kLines[0] : kLines[1]);
        QVERIFY(w.app.dialogs.shown.isEmpty());
        // Copying back raises no dialog and leaves the stored totals as entered.
        QCOMPARE(w.totals(kOrder), (QStringList{"798,00", "1\u00A0164,00", "366,00"}));
    }
};

QTEST_MAIN(TestSpecification)
#include "tst_specification.moc"
