/*
 * Tests the orders window of the main form end to end over the demo or an empty database, driving
 * it through its widgets as a user would and checking both the screen and the stored rows.
 * OrdersWindow fixes the clock, shows the main window and offers helpers that fill the fields,
 * price a two-line project, click an order and queue answers for the record-time confirmation.
 * storeManyOrders and the two row readers let one test compare the grid's visible rows with the
 * same rows read straight from the table. Each test builds its own fixture, so no state passes
 * between tests.
 */
#include "appfixture.h"
#include "pricing/projectcolumns.h"
#include "widgets/datagrid.h"
#include "widgets/navigator.h"
#include "widgets/projectgrid.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

namespace {

// Column order of the rows that order() returns; tests index into it, e.g. 2 comment, 3 creation
// stamp, 5 total, 8 phone, 12 fitting.
const QStringList kOrderColumns = {"forder_FIO",     "forder_sign",     "forder_comment",      "forder_create",
                                   "forder_price0",  "forder_price",    "forder_date",         "forder_price1",
                                   "forder_phone",   "forder_addresse", "forder_podbor_paint", "forder_design",
                                   "forder_fitting", "forder_delivery", "forder_manager"};

// The main window over the demo database (orders 1 and 2 with stamps
// 2026_12_02_10_15 and 2026_12_08_16_40), shown, with the clock at 09:05 on
// 3 February 2021.
struct OrdersWindow
{
    explicit OrdersWindow(const QString &role = {}) : app(AppFixture::Database::Demo, role)
    {
        // The seconds are dropped when stored: the new order gets the stamp "2021_02_03_09_05" and
        // the date "03.02.2021".
        app.windows->context.now = [] { return QDateTime(QDate(2021, 2, 3), QTime(9, 5, 30)); };
        main.show();
        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));
    }

    OrderFieldsPanel &f() { return *main.fields; }
    List &orders() { return app.data.orders; }

    void fill()
    {
        // The texts carry outer blanks, an apostrophe, a semicolon, quotes and a decimal comma,
        // and the paint cost is left empty, so the stored row shows how each kind of input is
        // written.
        f().e_order_name->setText(QStringLiteral(" Д'Артаньян "));
        f().e_order_sign->setText(QStringLiteral("№ 7; от 03.02"));
        f().e_phone->setText(QStringLiteral("+7 900 111"));
        f().e_addresse->setText(QStringLiteral("ул. \"Лесная\", 5"));
        f().e_order_comment->setText(QStringLiteral("к весне"));
        f().e_podbor_paint->setText(QString());
        f().e_design->setText(QStringLiteral("1,5"));
        f().e_fitting->setText(QStringLiteral("7"));
        f().e_delivery->setText(QStringLiteral("0"));
        f().e_manager->setText(QStringLiteral("Ольга"));
    }

    // Two priced lines in the project.
    void priceTwoLines()
    {
        main.specification->BitBtn7->click();
        ProjectGrid *grid = main.specification->hyprgrd1;
        // Three rows, of which only rows 1 and 2 get a line.
        grid->setRowCount(3);
        putExampleLine(grid, 1, QStringLiteral("Ступень прямая"), QStringLiteral("СТ"), QStringLiteral(" 2"));
        putExampleLine(grid, 2, QStringLiteral("Подступенок"), QStringLiteral("СТ"), QStringLiteral(" 2"));
        // The recalculation prices each line; createStoresTheOrderAndItsLines expects 984,00 for
        // each.
        main.specification->btn_recalc->click();
    }

    // Clicks the orders grid's row that shows the order.
    void clickOrder(qint64 id)
    {
        DataGrid *grid = main.orders->DBGrid1;
        // locate moves the list's cursor, so row() then gives the grid row to click; column 2 is
        // just one of its visible cells.
        QVERIFY(orders().locate(QStringLiteral("id"), QString::number(id), List::Match::Exact));
        const QRect cell = grid->visualRect(grid->model()->index(orders().row(), 2));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }

    // Answers the next record-time confirmation: Yes, then the typed text.
    void confirmWith(const QString &typed)
    {
        // The answer is used by the Yes/No question and the text by the input box that follows it,
        // in that order.
        app.dialogs.answers.enqueue(true);
        app.dialogs.inputs.enqueue(typed);
    }

    // The stored values as texts, in kOrderColumns order.
    QStringList order(qint64 id) { return app.stored(QStringLiteral("torder"), kOrderColumns, id); }

    AppFixture app;
    MainForm &main = app.main();
};

// More orders than the orders list keeps fetched at once, with few distinct
// names, so that a sort by name keeps many equal values.
constexpr int kManyOrders = 9000;

void storeManyOrders(const QString &path)
{
    Database db;
    db.open(path);
    QSqlDatabase connection = db.connection();
    // One transaction, so the 9000 inserts are committed together.
    connection.transaction();
    QSqlQuery query(connection);
    query.prepare(QStringLiteral("insert into torder (forder_FIO, forder_sign, forder_create) values (?, ?, ?)"));
    for (int i = 0; i < kManyOrders; ++i) {
        // Names cycle through seven values and stamp minutes through i % 60, padded to two digits;
        // for i = 4: "Заказчик 4", "№ 5", "2026_12_01_10_04".
        query.bindValue(0, QStringLiteral("Заказчик %1").arg(i % 7));
        query.bindValue(1, QStringLiteral("№ %1").arg(i + 1));
        query.bindValue(2, QStringLiteral("2026_12_01_10_%1").arg(i % 60, 2, 10, QChar('0')));
        query.exec();
    }
    connection.commit();
}

// The orders grid's rows in view as the user reads them: id, name and number.
QStringList shownOrders(DataGrid *grid)
{
    const List &orders = *grid->list();
    const int top = grid->rowAt(0);
    // rowAt gives -1 when the pixel is below the last row, which happens when the rows end above
    // the viewport's bottom edge; the last model row is used then.
    int bottom = grid->rowAt(grid->viewport()->height() - 1);
    if (bottom < 0)
        bottom = grid->model()->rowCount() - 1;
    QStringList rows;
    // The row >= 0 test stops the loop when top is -1, as on an empty grid.
    for (int row = top; row >= 0 && row <= bottom; ++row) {
        QStringList cells;
        for (const char *field : {"id", "forder_FIO", "forder_sign"})
            cells << grid->model()->index(row, orders.fieldIndex(QLatin1String(field))).data().toString();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// The same rows read from the table in the given order, from the grid's top row on.
QStringList storedOrders(AppFixture &app, const QString &orderBy, int first, int count)
{
    QSqlQuery query(app.data.db.connection());
    // orderBy goes into the SQL text as given; only the limit and the offset are bound, in the
    // order of their placeholders.
    query.prepare(QStringLiteral("select id, forder_FIO, forder_sign from torder order by ") + orderBy
                  + QStringLiteral(" limit ? offset ?"));
    query.addBindValue(count);
    query.addBindValue(first);
    query.exec();
    QStringList rows;
    while (query.next())
        rows << QStringList{query.value(0).toString(), query.value(1).toString(), query.value(2).toString()}.join(
            QLatin1Char('|'));
    return rows;
}

}  // namespace

class TestOrdersWindow : public QObject
{
    Q_OBJECT
private slots:
    void createStoresTheOrderAndItsLines()
    {
        OrdersWindow w;
        w.fill();
        w.priceTwoLines();
        w.app.windows->f_new_card.ListBox1->addItem(QStringLiteral("Ступень прямая"));
        w.f().btn2->click();

        // Id 3 follows the demo orders 1 and 2.
        QCOMPARE(w.app.dialogs.messages().last(), QStringLiteral("Создан заказ с id=3"));
        // 1 296,00 plus 672,00 gives the total 1 968,00, which is twice the 984,00 of each line.
        // The name is stored without its outer blanks, the empty paint cost as 0,00 and "1,5" as
        // 1,50; amounts group digits with a no-break space.
        QCOMPARE(w.order(3), (QStringList{"Д'Артаньян", "№ 7; от 03.02", "к весне", "2021_02_03_09_05", "1\u00A0296,00",
                                          "1\u00A0968,00", "03.02.2021", "672,00", "+7 900 111", "ул. \"Лесная\", 5",
                                          "0,00", "1,50", "7,00", "0,00", "Ольга"}));
        QSqlQuery lines(w.app.data.db.connection());
        lines.exec(
            QStringLiteral("select fnomenkl_product_name, fnomenkl_quantity, fnomenkl_sum_all, "
                           "fnomenkl_paint_price_type from tnomenkl where fnomenkl_forder=3 order by id"));
        QStringList stored;
        while (lines.next())
            stored << QStringList{lines.value(0).toString(), lines.value(1).toString(), lines.value(2).toString(),
                                  lines.value(3).toString()}
                          .join(QLatin1Char('|'));
        // The paint price type is stored with its leading blank, as the project holds it.
        QCOMPARE(stored, (QStringList{"Ступень прямая| 2|984,00| Полностью.", "Подступенок| 2|984,00| Полностью."}));

        // The project is empty, the new order current in the list ordered by id,
        // the focus on "Редактор печати", the selection window's list emptied.
        QCOMPARE(w.main.specification->hyprgrd1->rowCount(), 2);
        // After creation the project is back to two rows with row 1 empty.
        QVERIFY(w.main.specification->hyprgrd1->cell(ProjectColumn::ProductName, 1).isEmpty());
        QCOMPARE(w.orders().integer(QStringLiteral("id")), 3);
        // The list is reopened in id order, whatever order it had.
        QCOMPARE(w.orders().statement(), QStringLiteral("select * from torder order by id"));
        QCOMPARE(QApplication::focusWidget(), w.f().btn5);
        QCOMPARE(w.app.windows->f_new_card.ListBox1->count(), 0);
        // The fields keep their texts; the empty cost field became "0".
        QCOMPARE(w.f().e_order_name->text(), QStringLiteral(" Д'Артаньян "));
        QCOMPARE(w.f().e_podbor_paint->text(), QStringLiteral("0"));
    }

    void createAsWriterKeepsTheFocus()
    {
        // Under the "writer" role no project is priced, so no lines are added (tnomenkl stays at
        // the demo's 4), and the focus stays in the manager field instead of moving to btn5.
        OrdersWindow w(QStringLiteral("writer"));
        w.fill();
        w.f().e_manager->setFocus();
        w.f().btn2->click();
        QCOMPARE(w.app.dialogs.messages().last(), QStringLiteral("Создан заказ с id=3"));
        QCOMPARE(QApplication::focusWidget(), w.f().e_manager);
        QCOMPARE(w.app.count(QStringLiteral("tnomenkl")), 4);
    }

    void createRefusals_data()
    {
        QTest::addColumn<QString>("manager");
        QTest::addColumn<QString>("totalCell");
        QTest::addColumn<QString>("message");
        // A manager of blanks only counts as none; an empty totalCell leaves the recalculated
        // total in place.
        QTest::newRow("no manager") << "  "
                                    << ""
                                    << "Не указан менеджер!";
        QTest::newRow("a total that is not a number")
            << "Ольга"
            << "98x"
            << "В проекте спецификации в строке 2 столбца «Ц.(окр.)р.» стоит «98x» — это не число. "
               "Исправьте ячейку и повторите; ничего не записано.";
    }
    void createRefusals()
    {
        QFETCH(QString, manager);
        QFETCH(QString, totalCell);
        QFETCH(QString, message);
        OrdersWindow w;
        w.fill();
        w.priceTwoLines();
        w.f().e_manager->setText(manager);
        // Row 2's total is overwritten after the recalculation, so the refusal must come from
        // reading the project cell when the order is created.
        if (!totalCell.isEmpty())
            w.main.specification->hyprgrd1->setCell(ProjectColumn::Total, 2, totalCell);
        // Earlier dialogs are dropped so that the refusal is the only message compared.
        w.app.dialogs.shown.clear();
        w.f().btn2->click();
        QCOMPARE(w.app.dialogs.messages(), QStringList{message});
        // Nothing was written: the demo's two orders and four lines remain.
        QCOMPARE(w.app.count(QStringLiteral("torder")), 2);
        QCOMPARE(w.app.count(QStringLiteral("tnomenkl")), 4);
        QCOMPARE(w.main.specification->hyprgrd1->cell(ProjectColumn::ProductName, 1), QStringLiteral("Ступень прямая"));
    }

    void createOnAReadOnlyOrLockedDatabase_data()
    {
        QTest::addColumn<bool>("locked");
        QTest::newRow("read-only") << false;
        QTest::newRow("locked by another writer") << true;
    }
    void createOnAReadOnlyOrLockedDatabase()
    {
        QFETCH(bool, locked);
        OrdersWindow w;
        w.fill();
        w.priceTwoLines();
        {
            // A second, named connection to the same file, so the application's default connection
            // is left as it is.
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
            other.setDatabaseName(w.app.dbPath());
            QVERIFY(other.open());
            // The lock is an exclusive transaction held by the other connection; the read-only
            // case sets query_only on the application's own connection instead.
            if (locked)
                QVERIFY(QSqlQuery(other).exec(QStringLiteral("begin exclusive")));
            else
                QVERIFY(w.app.exec(QStringLiteral("pragma query_only = 1")));
            // The command's own message, which users know, with the file's refusal
            // below it in the same box, naming the file.
            const QString cause = locked ? QStringLiteral("База данных занята другой программой: ")
                                         : QStringLiteral("Файл базы данных только для чтения: ");
            w.f().btn2->click();
            // The last dialog shown must be the creation's error box, with the file's refusal
            // after the usual text and details filled in.
            const ScriptedDialogs::Shown created = w.app.dialogs.shown.last();
            QCOMPARE(created.kind, QStringLiteral("message"));
            QVERIFY2(created.text.startsWith(QStringLiteral("Возможно слишком большой текст или текст отсутствует в  "
                                                            "поле для ввода данных\n\n")
                                             + cause + w.app.dbPath()),
                     qPrintable(created.text));
            QVERIFY(!created.details.isEmpty());
            QCOMPARE(w.main.specification->hyprgrd1->cell(ProjectColumn::ProductName, 2),
                     QStringLiteral("Подступенок"));
            // Order 1 as stored before the change attempt; the failed change must leave it equal.
            const QStringList stored = w.order(1);
            QVERIFY(w.orders().locate(QStringLiteral("id"), QStringLiteral("1"), List::Match::Exact));
            // Order 1's stamp 2026_12_02_10_15 typed with slashes and a colon.
            w.confirmWith(QStringLiteral("2026/12/02 10:15"));
            w.f().btn3->click();
            const ScriptedDialogs::Shown changed = w.app.dialogs.shown.last();
            QCOMPARE(changed.kind, QStringLiteral("message"));
            QVERIFY2(changed.text.startsWith(
                         QStringLiteral("Возможно отсутствует или слишком большой текст в вводимом поле\n\n") + cause
                         + w.app.dbPath()),
                     qPrintable(changed.text));
            QCOMPARE(w.order(1), stored);
            if (locked)
                QVERIFY(QSqlQuery(other).exec(QStringLiteral("rollback")));
            other.close();
        }
        // Run after the block has destroyed `other`, since Qt expects no QSqlDatabase handle to a
        // connection to remain when it is removed.
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
        QVERIFY(w.app.exec(QStringLiteral("pragma query_only = 0")));
        QCOMPARE(w.app.count(QStringLiteral("torder")), 2);
        QCOMPARE(w.app.count(QStringLiteral("tnomenkl")), 4);

        // Once the file takes writes again, the same command goes through.
        w.f().btn2->click();
        QCOMPARE(w.app.dialogs.messages().last(), QStringLiteral("Создан заказ с id=3"));
        // Two more lines than the demo's four.
        QCOMPARE(w.app.count(QStringLiteral("tnomenkl")), 6);
    }

    void clickLoadsTheOrderAndItsSpecification()
    {
        OrdersWindow w;
        w.priceTwoLines();
        // The click loads order 1 into the fields and its lines into the specification.
        w.clickOrder(1);
        QCOMPARE(w.f().e_order_name->text(), QStringLiteral("Иванов Сергей Петрович"));
        QCOMPARE(w.f().e_order_sign->text(), QStringLiteral("12 от 02.12.2026"));
        QCOMPARE(w.f().e_design->text(), QStringLiteral("1500,00"));
        List &lines = w.app.data.orderLines;
        QVERIFY(lines.isOpen());
        QStringList names;
        for (int row = 0; row < lines.recordCount(); ++row) {
            QCOMPARE(lines.text(row, QStringLiteral("fnomenkl_forder")), QStringLiteral("1"));
            names << lines.text(row, QStringLiteral("fnomenkl_product_name"));
        }
        QVERIFY(!names.isEmpty());
        QStringList sorted = names;
        sorted.sort();
        // The lines come ordered by product name.
        QCOMPARE(names, sorted);
        SpecificationPanel *s = w.main.specification;
        QVERIFY(s->dbgrdh1->isVisible());
        QVERIFY(!s->hyprgrd1->isVisible());
        // While a stored order is shown, the project editing buttons are disabled.
        for (QPushButton *button : {s->btn_add_order, s->BitBtn6, s->btn_podbor, s->btn_recalc})
            QVERIFY(!button->isEnabled());

        // Moving with the keys changes the current order, not the fields.
        w.main.orders->DBGrid1->setFocus();
        // The key moves the cursor to order 2, yet the fields keep order 1: only a click loads an
        // order.
        QTest::keyClick(w.main.orders->DBGrid1, Qt::Key_Down);
        QCOMPARE(w.orders().integer(QStringLiteral("id")), 2);
        QCOMPARE(w.f().e_order_name->text(), QStringLiteral("Иванов Сергей Петрович"));

        // Enter in the manager field stays there: "Открыть подбор" is disabled now.
        w.f().e_manager->setFocus();
        QTest::keyClick(w.f().e_manager, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), w.f().e_manager);
    }

    void changeAfterASortKeepsTheOrder()
    {
        OrdersWindow w;
        w.clickOrder(1);
        const QStringList before = w.order(1);
        // Column 5 is the total; the list is reopened with "order by forder_price" in its
        // statement.
        w.main.orders->DBGrid1->sortByColumn(5);  // "Стоимость"
        QVERIFY(w.orders().locate(QStringLiteral("id"), QStringLiteral("1"), List::Match::Exact));
        // An emptied phone field does not clear the stored phone, as the check below shows.
        w.f().e_phone->clear();
        w.f().e_fitting->setText(QStringLiteral("7"));
        w.f().e_order_comment->setText(QStringLiteral("Монтаж; 'в марте'"));
        w.confirmWith(QStringLiteral("2026/12/02 10:15"));
        w.f().btn3->click();

        QCOMPARE(w.app.dialogs.messages().last(), QStringLiteral("Изменение внесено в заказ ID=1"));
        QCOMPARE(w.orders().integer(QStringLiteral("id")), 1);
        QVERIFY(w.orders().statement().contains(QStringLiteral("order by forder_price")));
        const QStringList after = w.order(1);
        QCOMPARE(after.at(8), before.at(8));  // the phone stays
        QCOMPARE(after.at(12), QStringLiteral("7,00"));
        QCOMPARE(after.at(2), QStringLiteral("Монтаж; 'в марте'"));
        QCOMPARE(after.at(3), before.at(3));  // the stamp is never changed
        QCOMPARE(after.at(5), before.at(5));  // nor the totals
    }

    void confirmationRefusals_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("messages");
        // Only No gives a message; the other rows answer Yes and type "0", a date with the day
        // first, or order 2's stamp, and each leaves the order unchanged without any message.
        QTest::newRow("No") << false << "" << QStringList{"Изменение отменено"};
        QTest::newRow("Cancel") << true << "0" << QStringList{};
        QTest::newRow("day first") << true << "02.12.2026 10:15" << QStringList{};
        QTest::newRow("another order's stamp") << true << "2026_12_08_16_40" << QStringList{};
    }
    void confirmationRefusals()
    {
        QFETCH(bool, yes);
        QFETCH(QString, typed);
        QFETCH(QStringList, messages);
        OrdersWindow w;
        w.clickOrder(1);
        const QStringList before = w.order(1);
        w.f().e_order_name->setText(QStringLiteral("Другой"));
        w.app.dialogs.shown.clear();
        w.app.dialogs.answers.enqueue(yes);
        if (yes)
            w.app.dialogs.inputs.enqueue(typed);
        w.f().btn3->click();
        QCOMPARE(w.app.dialogs.messages(), messages);
        QCOMPARE(w.order(1), before);
        if (yes) {
            const ScriptedDialogs::Shown input = w.app.dialogs.shown.last();
            // The caption has two blanks between its words.
            QCOMPARE(input.caption, QStringLiteral("Изменение  заказа"));
            QCOMPARE(input.text, QStringLiteral("Введите дату и время записи заказа."));
        }
    }

    void deleteKeepsTheLinesAndOpensTheFirstOrder()
    {
        OrdersWindow w;
        w.clickOrder(2);
        const int lines = w.app.count(QStringLiteral("tnomenkl"));
        // Order 2's stamp 2026_12_08_16_40 typed with dots and a dash is accepted.
        w.confirmWith(QStringLiteral("2026.12.08 16-40"));
        w.main.orders->N7->trigger();
        QCOMPARE(w.app.dialogs.messages().last(), QStringLiteral("Запись  удалена"));
        // The question comes third from last, before the input box and the final message.
        QCOMPARE(w.app.dialogs.shown.at(w.app.dialogs.shown.size() - 3).text,
                 QStringLiteral("Удалить выбранную в таблице запись?"));
        QCOMPARE(w.app.count(QStringLiteral("torder")), 1);
        // The deleted order's lines stay in tnomenkl.
        QCOMPARE(w.app.count(QStringLiteral("tnomenkl")), lines);
        QCOMPARE(w.orders().integer(QStringLiteral("id")), 1);
        QCOMPARE(w.main.orders->pmOrders->actions().size(), 1);
        QCOMPARE(w.main.orders->N7->text(), QStringLiteral("Удалить заказ"));
    }

    // The grid shows what is stored wherever it is scrolled, sorted, searched or
    // changed, with the records fetched as they come into view.
    void manyOrdersShowWhatIsStored()
    {
        // An empty database that storeManyOrders fills before the window opens.
        AppFixture app(AppFixture::Database::Empty, {}, storeManyOrders);
        MainForm &main = app.main();
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        DataGrid *grid = main.orders->DBGrid1;
        List &orders = app.data.orders;
        // Counts must equal all records at once, and the rows in view (more than five) must match
        // the table read in the same order from the grid's top row.
        const auto check = [&](const QString &orderBy, int count) {
            QCOMPARE(orders.recordCount(), count);
            QCOMPARE(grid->model()->rowCount(), count);
            const QStringList shown = shownOrders(grid);
            QVERIFY(shown.size() > 5);
            QCOMPARE(shown, storedOrders(app, orderBy, grid->rowAt(0), int(shown.size())));
        };

        // At start the cursor is on the last order, in view.
        QCOMPARE(orders.row(), kManyOrders - 1);
        QCOMPARE(orders.text(QStringLiteral("forder_sign")), QStringLiteral("№ %1").arg(kManyOrders));
        // With the cursor on the last record, the navigator's "last" button is disabled.
        QVERIFY(!main.orders->navigator->findChild<QWidget *>(QStringLiteral("nbLast"))->isEnabled());
        check(QStringLiteral("id"), kManyOrders);

        // A title click sorts by name; equal names keep the order of their ids.
        const int fio = orders.fieldIndex(QStringLiteral("forder_FIO"));
        QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(grid->horizontalHeader()->sectionViewportPosition(fio) + 5, 5));
        QCOMPARE(orders.row(), 0);
        // Ties between the seven names are broken by id, hence "forder_FIO, id".
        check(QStringLiteral("forder_FIO, id"), kManyOrders);
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(orders.row(), kManyOrders - 1);
        check(QStringLiteral("forder_FIO, id"), kManyOrders);
        // Puts a row far past the first fetched block at the top, so records are fetched for it.
        static_cast<QAbstractItemView *>(grid)->scrollTo(grid->model()->index(ListModel::kWindowRows * 17 - 3, fio),
                                                         QAbstractItemView::PositionAtTop);
        check(QStringLiteral("forder_FIO, id"), kManyOrders);

        // Typing searches the names, also where no record was fetched yet.
        for (QChar c : QStringLiteral("Заказчик 4"))
            QTest::sendKeyEvent(QTest::Click, grid, Qt::Key_unknown, QString(c), Qt::NoModifier);
        // 9000 = 7 × 1285 + 5, so names 0 to 4 occur 1286 times each; names 0 to 3 fill rows 0 to
        // 5143 and the first "Заказчик 4" is row 4 × 1285 + 4 = 5144.
        QCOMPARE(orders.row(), 4 * (kManyOrders / 7) + std::min(4, kManyOrders % 7));
        QCOMPARE(orders.text(QStringLiteral("forder_FIO")), QStringLiteral("Заказчик 4"));
        // The first record with name 4 is i = 4, stored with id 5.
        QCOMPARE(orders.text(QStringLiteral("id")), QStringLiteral("5"));
        check(QStringLiteral("forder_FIO, id"), kManyOrders);

        // Deleting an order reopens the list on its first record.
        app.dialogs.answers.enqueue(true);
        // The stamp stored for id 5 (minute 4).
        app.dialogs.inputs.enqueue(QStringLiteral("2026_12_01_10_04"));
        main.orders->N7->trigger();
        QCOMPARE(app.dialogs.messages().last(), QStringLiteral("Запись  удалена"));
        QCOMPARE(orders.row(), 0);
        check(QStringLiteral("forder_FIO, id"), kManyOrders - 1);

        // A change brings the cursor back to the changed order, shown as stored.
        QVERIFY(orders.locate(QStringLiteral("id"), QStringLiteral("8996"), List::Match::Exact));
        main.fields->e_order_name->setText(QStringLiteral("Заказчик 0 новый"));
        app.dialogs.answers.enqueue(true);
        app.dialogs.inputs.enqueue(QStringLiteral("2026_12_01_10_55"));
        main.fields->btn3->click();
        QCOMPARE(app.dialogs.messages().last(), QStringLiteral("Изменение внесено в заказ ID=8996"));
        QCOMPARE(orders.text(QStringLiteral("id")), QStringLiteral("8996"));
        QCOMPARE(orders.text(QStringLiteral("forder_FIO")), QStringLiteral("Заказчик 0 новый"));
        check(QStringLiteral("forder_FIO, id"), kManyOrders - 1);
    }

    void clearFieldsKeepsTheManager()
    {
        OrdersWindow w;
        w.fill();
        // btn6 clears the fields without storing anything.
        w.f().btn6->click();
        for (QLineEdit *edit :
             {w.f().e_order_name, w.f().e_order_sign, w.f().e_phone, w.f().e_addresse, w.f().e_order_comment})
            QVERIFY(edit->text().isEmpty());
        // The four cost fields are reset to "0" rather than emptied.
        for (QLineEdit *edit : {w.f().e_podbor_paint, w.f().e_design, w.f().e_fitting, w.f().e_delivery})
            QCOMPARE(edit->text(), QStringLiteral("0"));
        QCOMPARE(w.f().e_manager->text(), QStringLiteral("Ольга"));
        QCOMPARE(w.app.count(QStringLiteral("torder")), 2);
    }
};

QTEST_MAIN(TestOrdersWindow)
#include "tst_orders.moc"
