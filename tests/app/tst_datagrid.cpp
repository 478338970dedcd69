/*
 * Exercises DataGrid, a table view over a List, both inside the main window built by AppFixture
 * and on its own over OrderRecords, a private database with one list over its orders. The tests
 * cover title clicks that rewrite the list's statement, type-ahead search kept in a SearchFamily,
 * Esc handling, frozen left columns drawn by a second view, width fitting with DbGridEhOpti, the
 * find dialog, in-place edits, two grids over one list and a grid that outlives its list. Every
 * standalone grid is given its columns before its list, and is driven by QTest mouse and key
 * events.
 */
#include "appfixture.h"
#include "db/database.h"
#include "db/list.h"
#include "db/statementrunner.h"
#include "widgets/datagrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Each character goes as a key event with Qt::Key_unknown and the character as its text, so the
// grid reacts to the text and not to a key code.
void typeText(QWidget *widget, const QString &text)
{
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Clicks the title of a list field's column, scrolling it into view first.
void clickTitle(DataGrid *grid, const QString &field)
{
    // The list's field index is used directly as the header's logical section.
    const int logical = grid->list()->fieldIndex(field);
    QVERIFY2(logical >= 0, qPrintable(field));
    QHeaderView *header = grid->horizontalHeader();
    // Scrolls so the section starts at the left edge, then clicks 4 pixels inside it at
    // mid-height.
    grid->horizontalScrollBar()->setValue(header->sectionPosition(logical));
    const QPoint point(header->sectionViewportPosition(logical) + 4, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, point);
}

QString titleOf(DataGrid *grid, const QString &field)
{
    // Asks the grid's own model for the field's horizontal title.
    return grid->model()->headerData(grid->list()->fieldIndex(field), Qt::Horizontal).toString();
}

// Puts the grid's current cell on the list's current record in the field's column.
void setCurrentField(DataGrid *grid, const QString &field)
{
    // The row comes from the list's cursor, so callers move the list first, as with last(), and
    // then choose the column.
    grid->setCurrentIndex(grid->model()->index(grid->list()->row(), grid->list()->fieldIndex(field)));
}

// A database of its own with orders written row by row, and one list over it.
class OrderRecords
{
public:
    // The default statement orders by customer name; searchColumn's expected hits rely on that
    // order.
    explicit OrderRecords(const QString &statement = QStringLiteral("select * from torder order by forder_FIO"))
    {
        // The file lives in a temporary directory owned by the object, so each instance starts
        // with orders only from add.
        const QString path = m_dir.filePath(QStringLiteral("orders.db"));
        Database::createFile(path);
        m_db.open(path);
        m_exe.setConnection(m_db.connection());
        list = std::make_unique<List>(m_db, QStringLiteral("ZQ_order"), statement);
    }

    // Takes an explicit id so tests control the ids that sort and search checks expect.
    void add(qint64 id, const QString &fio, const QString &manager = {}, const QString &price = {},
             const QString &comment = {})
    {
        m_exe.exec(QStringLiteral("insert into torder (id, forder_FIO, forder_manager, forder_price, forder_comment) "
                                  "values (?, ?, ?, ?, ?)"),
                   {id, fio, manager, price, comment});
    }

    // Ids of every record in the list's current order, for comparing orderings.
    QList<qint64> ids() const
    {
        QList<qint64> result;
        for (int row = 0; row < list->recordCount(); ++row)
            result.append(list->text(row, QStringLiteral("id")).toLongLong());
        return result;
    }

    std::unique_ptr<List> list;

private:
    QTemporaryDir m_dir;
    Database m_db;
    StatementRunner m_exe;
};

// Field, title and width in pixels; freezing two columns covers the first two entries, hence 120 +
// 120 in the frozen tests.
const QList<DataGrid::Column> kColumns = {
    {QStringLiteral("forder_FIO"), QStringLiteral("Наименование (Ф.И.О.)"), 120},
    {QStringLiteral("forder_manager"), QStringLiteral("Менеджер"), 120},
    {QStringLiteral("id"), QStringLiteral("ID"), 42},
    {QStringLiteral("forder_price"), QStringLiteral("Стоимость"), 90},
    {QStringLiteral("forder_comment"), QStringLiteral("Прим."), 200},
};

}  // namespace

class TestDataGrid : public QObject
{
    Q_OBJECT
private slots:
    // A title click re-reads the orders ordered by the column's field, ascending,
    // remembers the field for the main window's search and leaves the cursor on top.
    void titleClickSortsOrders_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("title");
        QTest::addColumn<qint64>("firstId");
        // The demo's two orders: sorted ascending by manager, order 2 comes first; by the other
        // fields, order 1.
        QTest::newRow("ID") << "id"
                            << "ID" << qint64(1);
        QTest::newRow("customer") << "forder_FIO"
                                  << "Наименование (Ф.И.О.)" << qint64(1);
        QTest::newRow("manager") << "forder_manager"
                                 << "Менеджер" << qint64(2);
        QTest::newRow("record stamp") << "forder_create"
                                      << "Дата записи" << qint64(1);
    }
    void titleClickSortsOrders()
    {
        QFETCH(QString, field);
        QFETCH(QString, title);
        QFETCH(qint64, firstId);
        AppFixture app;
        MainForm &main = app.main();
        List &orders = app.data.orders;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QCOMPARE(titleOf(main.orders->DBGrid1, field), title);

        clickTitle(main.orders->DBGrid1, field);
        // The sort replaces the statement's order by with one ascending clause on the clicked
        // field.
        QCOMPARE(orders.statement(), QStringLiteral("select * from torder order by ") + field + QStringLiteral(" asc"));
        QCOMPARE(main.context().mainSearch.column, field);
        QVERIFY(orders.isOpen());
        QCOMPARE(orders.recordCount(), 2);
        QCOMPARE(orders.integer(QStringLiteral("id")), firstId);
        QCOMPARE(main.orders->DBGrid1->currentIndex().row(), 0);
        // Ordering is done by the statement, so the header's own sort indicator stays off.
        QVERIFY(!main.orders->DBGrid1->horizontalHeader()->isSortIndicatorShown());
    }

    void repeatedTitleClicksKeepOneOrderBy()
    {
        AppFixture app;
        MainForm &main = app.main();
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        clickTitle(main.orders->DBGrid1, QStringLiteral("forder_FIO"));
        QCOMPARE(app.data.orders.statement(), QStringLiteral("select * from torder order by forder_FIO asc"));
        clickTitle(main.orders->DBGrid1, QStringLiteral("id"));
        QCOMPARE(app.data.orders.statement(), QStringLiteral("select * from torder order by id asc"));
        clickTitle(main.orders->DBGrid1, QStringLiteral("id"));
        // A repeated click on the same title keeps a single order by rather than appending one.
        QCOMPARE(app.data.orders.statement(), QStringLiteral("select * from torder order by id asc"));
        // The columns are laid out again over the re-read records.
        QCOMPARE(titleOf(main.orders->DBGrid1, QStringLiteral("forder_FIO")), QStringLiteral("Наименование (Ф.И.О.)"));
        // The customer column's width and the hidden forder_date column survive the re-read.
        QCOMPARE(main.orders->DBGrid1->columnWidth(app.data.orders.fieldIndex(QStringLiteral("forder_FIO"))), 263);
        QVERIFY(main.orders->DBGrid1->horizontalHeader()->isSectionHidden(
            app.data.orders.fieldIndex(QStringLiteral("forder_date"))));
    }

    // Sorting one order's specification keeps its filter and its bound order id.
    void sortKeepsFilterAndBoundValues()
    {
        AppFixture app;
        MainForm &main = app.main();
        List &lines = app.data.orderLines;
        // The where clause and its bound order id 2 must survive the rewrite of the order by.
        lines.setStatement(
            QStringLiteral("select * from tnomenkl where fnomenkl_forder=? order by fnomenkl_product_name"), {2});
        lines.open();
        const int count = lines.recordCount();
        QVERIFY(count > 0);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));

        clickTitle(main.specification->dbgrdh1, QStringLiteral("fnomenkl_sum_all"));
        QCOMPARE(lines.statement(),
                 QStringLiteral("select * from tnomenkl where fnomenkl_forder=? order by fnomenkl_sum_all asc"));
        QCOMPARE(lines.boundValues(), QVariantList{2});
        QCOMPARE(lines.recordCount(), count);
        // Every record still belongs to order 2, so the re-read used the bound value.
        for (int row = 0; row < count; ++row)
            QCOMPARE(lines.text(row, QStringLiteral("fnomenkl_forder")), QStringLiteral("2"));
        QCOMPARE(main.context().mainSearch.column, QStringLiteral("fnomenkl_sum_all"));
    }

    // Amounts are texts: nine thousand sorts after ten thousand.
    void amountTextsSortAsText()
    {
        OrderRecords records(QStringLiteral("select * from torder"));
        // As strings, 10 000,00 < 500,00 < 9 000,00 because '1' < '5' < '9', giving ids 2, 3, 1.
        records.add(1, QStringLiteral("А"), {}, QStringLiteral("9 000,00"));
        records.add(2, QStringLiteral("Б"), {}, QStringLiteral("10 000,00"));
        records.add(3, QStringLiteral("В"), {}, QStringLiteral("500,00"));
        records.list->open();
        SearchFamily family;
        DataGrid grid;
        grid.setColumns(kColumns);
        grid.setList(records.list.get());
        // Both family slots get the same SearchFamily; then which column type-ahead searches, what
        // Esc does, and the fields typing never searches.
        grid.setBehaviour({&family, &family, DataGrid::SearchColumn::Remembered, DataGrid::AfterEsc::SearchEmpty, {}});
        // The expected statement ties column 3 to forder_price, the fourth entry of kColumns.
        grid.sortByColumn(3);
        QCOMPARE(records.list->statement(), QStringLiteral("select * from torder order by forder_price asc"));
        QCOMPARE(records.ids(), (QList<qint64>{2, 3, 1}));
        // Sorting also stores the field in the family.
        QCOMPARE(family.column, QStringLiteral("forder_price"));
    }

    // Typed characters gather into the main search text; the cursor goes to the
    // first order, in the list's order, whose customer begins with it.
    void typeAheadInOrdersGrid()
    {
        AppFixture app;
        MainForm &main = app.main();
        List &orders = app.data.orders;
        const QString insert = QStringLiteral("insert into torder (forder_FIO, forder_create) values (?, ?)");
        // The stamps put Авдеев first and Ивлев ahead of the demo's Иванов, so "И" stops at Ивлев
        // and only "Ива" reaches Иванов; lowercase ивакин never matches a capital И.
        app.data.runner.exec(insert, {QStringLiteral("Авдеев Иван"), QStringLiteral("2020_01_10_09_00")});
        app.data.runner.exec(insert, {QStringLiteral("Ивлев Олег"), QStringLiteral("2020_02_10_09_00")});
        app.data.runner.exec(insert, {QStringLiteral("ивакин"), QStringLiteral("2020_03_10_09_00")});
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        clickTitle(main.orders->DBGrid1, QStringLiteral("forder_create"));
        // As a title click in another grid of the main window's family leaves it.
        main.context().mainSearch.column = QStringLiteral("forder_FIO");
        // From the last record, a hit on an earlier record shows the search does not start after
        // the cursor.
        orders.last();
        const auto customer = [&] { return orders.text(QStringLiteral("forder_FIO")); };

        typeText(main.orders->DBGrid1, QStringLiteral("И"));
        QCOMPARE(customer(), QStringLiteral("Ивлев Олег"));
        typeText(main.orders->DBGrid1, QStringLiteral("в"));
        QCOMPARE(main.context().mainSearch.text, QStringLiteral("Ив"));
        QCOMPARE(customer(), QStringLiteral("Ивлев Олег"));
        typeText(main.orders->DBGrid1, QStringLiteral("а"));
        QCOMPARE(main.context().mainSearch.text, QStringLiteral("Ива"));
        QCOMPARE(customer(), QStringLiteral("Иванов Сергей Петрович"));
        // The grid's current row follows the list's cursor.
        QCOMPARE(main.orders->DBGrid1->currentIndex().row(), orders.row());

        // Backspace is one more character: nothing begins with it, the cursor stays.
        QTest::keyClick(main.orders->DBGrid1, Qt::Key_Backspace);
        QCOMPARE(main.context().mainSearch.text, QStringLiteral("Ива") + QChar(8));
        QCOMPARE(customer(), QStringLiteral("Иванов Сергей Петрович"));
        typeText(main.orders->DBGrid1, QStringLiteral("н"));
        QCOMPARE(customer(), QStringLiteral("Иванов Сергей Петрович"));
        QTest::keyClick(main.orders->DBGrid1, Qt::Key_Return);
        // Return adds its control character 13 the same way Backspace added 8.
        QCOMPARE(main.context().mainSearch.text, QStringLiteral("Ива") + QChar(8) + QStringLiteral("н") + QChar(13));

        // Esc starts again from an empty text, which matches the first order.
        QTest::keyClick(main.orders->DBGrid1, Qt::Key_Escape);
        QVERIFY(main.context().mainSearch.text.isEmpty());
        QCOMPARE(customer(), QStringLiteral("Авдеев Иван"));
        // After Esc the gathered text begins again from this character.
        typeText(main.orders->DBGrid1, QStringLiteral("И"));
        QCOMPARE(customer(), QStringLiteral("Ивлев Олег"));
    }

    void escBehaviours_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<bool>("characterArrives");
        QTest::addColumn<QString>("textAfter");
        QTest::addColumn<bool>("toFirstRecord");
        // Only the orders grid moves to the first record, and only on a typed Esc; a bare press
        // still clears its text, while the specification grid keeps "Ив" on a bare press and never
        // moves.
        QTest::newRow("orders grid, Esc typed") << "DBGrid1" << true << "" << true;
        QTest::newRow("orders grid, Esc key down only") << "DBGrid1" << false << "" << false;
        QTest::newRow("specification grid, Esc typed") << "dbgrdh1" << true << "" << false;
        QTest::newRow("specification grid, Esc key down only") << "dbgrdh1" << false << "Ив" << false;
    }
    void escBehaviours()
    {
        QFETCH(QString, grid);
        QFETCH(bool, characterArrives);
        QFETCH(QString, textAfter);
        QFETCH(bool, toFirstRecord);
        AppFixture app;
        MainForm &main = app.main();
        // Opened so the specification grid has more than one record to move away from.
        app.data.orderLines.open();
        QVERIFY(app.data.orderLines.recordCount() > 1);
        auto *target = main.findChild<DataGrid *>(grid);
        QVERIFY(target);
        List *list = target->list();
        // On the last record, a move to row 0 is visible.
        list->last();
        const int last = list->row();
        QVERIFY(last > 0);
        main.context().mainSearch.text = QStringLiteral("Ив");

        // keyClick lets QTest supply Esc's character; the bare press is sent with an empty text.
        if (characterArrives)
            QTest::keyClick(target, Qt::Key_Escape);
        else
            QTest::sendKeyEvent(QTest::Press, target, Qt::Key_Escape, QString(), Qt::NoModifier);
        QCOMPARE(main.context().mainSearch.text, textAfter);
        QCOMPARE(list->row(), toFirstRecord ? 0 : last);
    }

    // Which column a typed character searches, and what it leaves in the family.
    void searchColumn_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("remembered");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("ignored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("foundId");
        QTest::addColumn<QString>("rememberedAfter");
        QTest::addColumn<QString>("textAfter");
        // Remembered searches the family's column, Current the grid's current column,
        // CurrentRemembered the current column and also stores it in the family.
        const int remembered = int(DataGrid::SearchColumn::Remembered);
        const int current = int(DataGrid::SearchColumn::Current);
        const int currentRemembered = int(DataGrid::SearchColumn::CurrentRemembered);
        QTest::newRow("remembered column") << remembered << "forder_FIO"
                                           << "forder_manager" << QStringList() << "Б" << qint64(1) << "forder_FIO"
                                           << "Б";
        QTest::newRow("current column") << current << "forder_FIO"
                                        << "forder_manager" << QStringList() << "Б" << qint64(3) << "forder_FIO"
                                        << "Б";
        QTest::newRow("current column remembered")
            << currentRemembered << "forder_FIO"
            << "forder_manager" << QStringList() << "Б" << qint64(3) << "forder_manager"
            << "Б";
        // An ignored current column searches nothing: the cursor stays on id 12 and the family
        // keeps empty column and text.
        QTest::newRow("ignored column") << current << ""
                                        << "forder_manager" << QStringList{"forder_manager"} << "Б" << qint64(12) << ""
                                        << "";
        // Lowercase б matches no customer, so the cursor stays on id 12, yet the text is still
        // stored.
        QTest::newRow("case-sensitive") << remembered << "forder_FIO"
                                        << "forder_FIO" << QStringList() << "б" << qint64(12) << "forder_FIO"
                                        << "б";
        // With no remembered column, or one not in this list, the first grid column, customer, is
        // searched: В finds Воронов, id 3, not the manager Вера of id 10.
        QTest::newRow("no remembered column: first column")
            << remembered << ""
            << "forder_manager" << QStringList() << "В" << qint64(3) << ""
            << "В";
        QTest::newRow("remembered column of another list: first column")
            << remembered << "fpaint_name"
            << "forder_manager" << QStringList() << "В" << qint64(3) << "fpaint_name"
            << "В";
        // On id "1" finds id 1 although id 10 comes earlier and begins with 1, so ids match by
        // equality; "x" is no number and matches nothing.
        QTest::newRow("id equals the number") << current << ""
                                              << "id" << QStringList() << "1" << qint64(1) << ""
                                              << "1";
        QTest::newRow("id and a text that is no number") << current << ""
                                                         << "id" << QStringList() << "x" << qint64(12) << ""
                                                         << "x";
    }
    void searchColumn()
    {
        QFETCH(int, mode);
        QFETCH(QString, remembered);
        QFETCH(QString, current);
        QFETCH(QStringList, ignored);
        QFETCH(QString, typed);
        QFETCH(qint64, foundId);
        QFETCH(QString, rememberedAfter);
        QFETCH(QString, textAfter);
        OrderRecords records;
        records.add(10, QStringLiteral("Агеев"), QStringLiteral("Вера"));
        records.add(1, QStringLiteral("Борисов"), QStringLiteral("Анна"));
        records.add(3, QStringLiteral("Воронов"), QStringLiteral("Борис"));
        records.add(12, QStringLiteral("Галкин"), QStringLiteral("Глеб"));
        records.list->open();
        SearchFamily family{{}, remembered};
        DataGrid grid;
        grid.setColumns(kColumns);
        grid.setList(records.list.get());
        grid.setBehaviour({&family, &family, DataGrid::SearchColumn(mode), DataGrid::AfterEsc::SearchEmpty, ignored});
        // On the last record, id 12, an unchanged id 12 means nothing was found or searched.
        records.list->last();
        setCurrentField(&grid, current);
        QCOMPARE(grid.currentField(), current);

        typeText(&grid, typed);
        QCOMPARE(records.list->integer(QStringLiteral("id")), foundId);
        QCOMPARE(family.column, rememberedAfter);
        QCOMPARE(family.text, textAfter);
    }

    void frozenColumnsStayInPlace()
    {
        OrderRecords records;
        for (int id = 1; id <= 40; ++id)
            records.add(id, QStringLiteral("Заказчик %1").arg(id, 2, 10, QChar('0')), QStringLiteral("Менеджер"));
        records.list->open();
        DataGrid grid;
        grid.setColumns(kColumns);
        grid.setList(records.list.get());
        grid.setFrozenColumns(2);
        grid.resize(400, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // The frozen columns are drawn by a child view named frozenColumns, exactly as wide as
        // their two widths.
        auto *frozen = grid.findChild<QTableView *>(QStringLiteral("frozenColumns"));
        QVERIFY(frozen && frozen->isVisible());
        QCOMPARE(frozen->width(), 120 + 120);
        QCOMPARE(frozen->model()->headerData(records.list->fieldIndex(QStringLiteral("forder_FIO")), Qt::Horizontal),
                 QVariant(QStringLiteral("Наименование (Ф.И.О.)")));

        // Scrolled fully right and on the last record, the customer column has left the grid's own
        // viewport, so only the frozen view can show it.
        grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->maximum());
        records.list->last();
        QApplication::processEvents();
        const int fio = records.list->fieldIndex(QStringLiteral("forder_FIO"));
        QVERIFY(grid.horizontalScrollBar()->value() > 0);
        QVERIFY(grid.columnViewportPosition(fio) < 0);
        // What shows at the grid's left edge is still the first column, on the current row.
        const QPoint leftEdge = frozen->viewport()->mapTo(&grid, frozen->visualRect(grid.currentIndex()).center());
        QCOMPARE(grid.childAt(leftEdge), frozen->viewport());
        QCOMPARE(frozen->indexAt(frozen->viewport()->mapFrom(&grid, leftEdge)).column(), fio);
        // The frozen view scrolls vertically with the grid.
        QCOMPARE(frozen->verticalScrollBar()->value(), grid.verticalScrollBar()->value());
        QVERIFY(grid.verticalScrollBar()->value() > 0);
        // The cursor moved on a frozen column without scrolling the grid back.
        QCOMPARE(grid.horizontalScrollBar()->value(), grid.horizontalScrollBar()->maximum());

        // A click on a frozen cell moves the shared cursor like a click on the grid.
        QSignalSpy clicked(&grid, &QAbstractItemView::clicked);
        // The row above the current one, so the click must move the cursor.
        const QModelIndex cell = frozen->model()->index(records.list->row() - 1, fio);
        QTest::mouseClick(frozen->viewport(), Qt::LeftButton, {}, frozen->visualRect(cell).center());
        QCOMPARE(records.list->row(), cell.row());
        QCOMPARE(clicked.count(), 1);
        // Widths set on the grid reach the frozen part.
        grid.setWidthAt(0, 150);
        QCOMPARE(frozen->columnWidth(fio), 150);
        QCOMPARE(frozen->width(), 150 + 120);
    }

    // An arrow key that lands on a scrolling column hidden under the frozen ones
    // scrolls it back out, whichever side the cursor comes from.
    void arrowKeysBringCellsOutFromUnderFrozenColumns_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("to");
        // Manager is the last frozen column and price follows id, so both keys land on id, which
        // lies under the frozen part once scrolled right.
        QTest::newRow("right from a frozen column")
            << QStringLiteral("forder_manager") << int(Qt::Key_Right) << QStringLiteral("id");
        QTest::newRow("left from a scrolling column")
            << QStringLiteral("forder_price") << int(Qt::Key_Left) << QStringLiteral("id");
    }

    void arrowKeysBringCellsOutFromUnderFrozenColumns()
    {
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(QString, to);
        OrderRecords records;
        for (int id = 1; id <= 5; ++id)
            records.add(id, QStringLiteral("Заказчик %1").arg(id), QStringLiteral("Менеджер"));
        records.list->open();
        DataGrid grid;
        grid.setColumns(kColumns);
        grid.setList(records.list.get());
        grid.setFrozenColumns(2);
        grid.resize(400, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        const int frozenWidth = 120 + 120;
        const int target = records.list->fieldIndex(to);

        setCurrentField(&grid, from);
        grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->maximum());
        // Precondition: the id column starts left of the frozen part's right edge, so it is
        // covered.
        QVERIFY(grid.columnViewportPosition(target) < frozenWidth);
        QTest::keyClick(&grid, Qt::Key(key));
        QCOMPARE(grid.currentField(), to);
        // The key changes only the column; the record stays the first.
        QCOMPARE(records.list->row(), 0);
        QVERIFY2(grid.columnViewportPosition(target) >= frozenWidth,
                 qPrintable(QString::number(grid.columnViewportPosition(target))));
    }

    // Fitting the specification grid of an order without lines: the first column
    // 30 pixels, every other one 10.
    void fittingAnEmptyList()
    {
        AppFixture app;
        MainForm &main = app.main();
        List &lines = app.data.orderLines;
        lines.setStatement(QStringLiteral("select * from tnomenkl where fnomenkl_forder=?"), {99});
        lines.open();
        QCOMPARE(lines.recordCount(), 0);
        DbGridEhOpti(main.specification->dbgrdh1, &lines);
        const QList<DataGrid::Column> &columns = main.specification->dbgrdh1->columns();
        QVERIFY(columns.size() > 1);
        for (int visible = 0; visible < columns.size(); ++visible) {
            // widthAt takes visible positions and columnWidth the list's field index; both must
            // give the same width.
            QCOMPARE(main.specification->dbgrdh1->widthAt(visible), visible == 0 ? 30 : 10);
            QCOMPARE(main.specification->dbgrdh1->columnWidth(lines.fieldIndex(columns.at(visible).field)),
                     visible == 0 ? 30 : 10);
        }
    }

    void fittingMeasuresValuesAndTitles()
    {
        OrderRecords records;
        records.add(1, QStringLiteral("Ли"), {}, {}, QStringLiteral("Монтаж в январе, после штукатурки"));
        records.add(2, QStringLiteral("Ян"), {}, {}, QStringLiteral("Срочно"));
        records.list->open();
        DataGrid grid;
        // A fixed family and pixel size make the expected widths computable with QFontMetrics.
        QFont font(QStringLiteral("Tahoma"));
        font.setPixelSize(11);
        grid.setFont(font);
        grid.setColumns({kColumns.at(0), kColumns.at(2), kColumns.at(4)});
        grid.setList(records.list.get());
        // The cursor starts on the last record; the check after fitting expects row 0.
        records.list->last();
        const QFontMetrics metrics(font);

        DbGridEhOpti(&grid, records.list.get());
        // The first column gets 30 although its title is wider than that.
        QCOMPARE(grid.widthAt(0), 30);
        // Titles wider than every value: the title's width and 10.
        QCOMPARE(grid.widthAt(1), metrics.horizontalAdvance(QStringLiteral("ID")) + 10);
        // A value wider than the title: the widest value, 16 and 10.
        QCOMPARE(grid.widthAt(2), metrics.horizontalAdvance(QStringLiteral("Монтаж в январе, после штукатурки")) + 26);
        QCOMPARE(grid.columnWidth(records.list->fieldIndex(QStringLiteral("forder_comment"))), grid.widthAt(2));
        QCOMPARE(records.list->row(), 0);

        // A closed list is left alone, and the widths outlive reopening.
        records.list->close();
        // Set while the list is closed, so only a fitting run that overwrote it could fail the
        // check.
        grid.setWidthAt(1, 77);
        DbGridEhOpti(&grid, records.list.get());
        QCOMPARE(grid.widthAt(1), 77);
        records.list->open();
        QCOMPARE(grid.columnWidth(records.list->fieldIndex(QStringLiteral("id"))), 77);
    }

    void twoGridsShareTheCursor()
    {
        OrderRecords records;
        for (int id = 1; id <= 5; ++id)
            records.add(id, QStringLiteral("Заказчик %1").arg(id));
        records.list->open();
        SearchFamily family;
        DataGrid first;
        first.setColumns(kColumns);
        first.setList(records.list.get());
        first.setBehaviour({&family, &family, DataGrid::SearchColumn::Current, DataGrid::AfterEsc::SearchEmpty, {}});
        DataGrid second;
        // second shows only id then customer, so its visible position 0 is id.
        second.setColumns({kColumns.at(2), kColumns.at(0)});
        second.setList(records.list.get());

        // A cell set in one grid moves the list, and the other grid follows; a key in the other
        // moves both back.
        first.setCurrentIndex(first.model()->index(2, records.list->fieldIndex(QStringLiteral("forder_FIO"))));
        QCOMPARE(records.list->row(), 2);
        QCOMPARE(second.currentIndex().row(), 2);
        QTest::keyClick(&second, Qt::Key_Down);
        QCOMPARE(records.list->row(), 3);
        QCOMPARE(first.currentIndex().row(), 3);

        // A sort through one grid re-reads the list under both.
        first.sortByColumn(0);
        // After the re-read the shared cursor is on the first record.
        QCOMPARE(second.currentIndex().row(), 0);
        const QHeaderView *header = second.horizontalHeader();
        // second keeps its own layout: manager hidden, id first at width 42.
        QVERIFY(header->isSectionHidden(records.list->fieldIndex(QStringLiteral("forder_manager"))));
        QCOMPARE(header->visualIndex(records.list->fieldIndex(QStringLiteral("id"))), 0);
        QCOMPARE(second.widthAt(0), 42);
    }

    // Ctrl+F opens the grid's own find dialog beside it; "Найти далее" goes to
    // the next record holding the text, in the current column or in all of them.
    void findDialog()
    {
        AppFixture app;
        MainForm &main = app.main();
        List &orders = app.data.orders;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        orders.first();
        // The dialog searches the customer column, the current one.
        setCurrentField(main.orders->DBGrid1, QStringLiteral("forder_FIO"));
        QTest::keyClick(main.orders->DBGrid1, Qt::Key_F, Qt::ControlModifier);
        QDialog *dialog = main.orders->DBGrid1->findDialog();
        QVERIFY(dialog && dialog->isVisible() && !dialog->isModal());
        auto *text = dialog->findChild<QLineEdit *>(QStringLiteral("findText"));
        auto *scope = dialog->findChild<QComboBox *>(QStringLiteral("findScope"));
        auto *matchCase = dialog->findChild<QCheckBox *>(QStringLiteral("findCase"));
        auto *next = dialog->findChild<QPushButton *>(QStringLiteral("findNext"));
        auto *result = dialog->findChild<QLabel *>(QStringLiteral("findResult"));
        QVERIFY(text && scope && matchCase && next && result);

        // The address is not in the current column.
        text->setText(QStringLiteral("Садовая"));
        QTest::mouseClick(next, Qt::LeftButton);
        QCOMPARE(orders.integer(QStringLiteral("id")), 1);
        QCOMPARE(result->text(), QStringLiteral("Текст не найден"));
        // Scope index 1 searches every column; order 2 holds the text outside the customer field.
        scope->setCurrentIndex(1);
        QTest::mouseClick(next, Qt::LeftButton);
        QCOMPARE(orders.integer(QStringLiteral("id")), 2);
        // A hit clears the not-found note.
        QVERIFY(result->text().isEmpty());

        // Any part of the value, regardless of case unless asked; round to the top.
        scope->setCurrentIndex(0);
        text->setText(QStringLiteral("ИВАНОВ"));
        // From order 2 the search wraps round to order 1, case ignored.
        QTest::mouseClick(next, Qt::LeftButton);
        QCOMPARE(orders.integer(QStringLiteral("id")), 1);
        // With case matching on, nothing matches, and the cursor stays on order 2, the last one.
        matchCase->setChecked(true);
        orders.last();
        QTest::mouseClick(next, Qt::LeftButton);
        QCOMPARE(orders.integer(QStringLiteral("id")), 2);
        QCOMPARE(result->text(), QStringLiteral("Текст не найден"));
    }

    // An in-place edit only reports the new text; the list keeps its records.
    void inPlaceEditReportsTheText()
    {
        OrderRecords records;
        records.add(1, QStringLiteral("Агеев"));
        records.add(2, QStringLiteral("Борисов"));
        records.list->open();
        DataGrid grid;
        grid.setColumns(kColumns);
        grid.setList(records.list.get());
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QSignalSpy edited(&grid, &DataGrid::cellEdited);
        const QModelIndex cell = grid.model()->index(1, records.list->fieldIndex(QStringLiteral("forder_FIO")));

        grid.setCurrentIndex(cell);
        // Before setEditable, F2 opens no editor and the model reports the cell read-only.
        QTest::keyClick(&grid, Qt::Key_F2);
        QVERIFY(!grid.viewport()->findChild<QLineEdit *>());
        QVERIFY(!(grid.model()->flags(cell) & Qt::ItemIsEditable));

        grid.setEditable(true);
        QTest::keyClick(&grid, Qt::Key_F2);
        auto *editor = grid.viewport()->findChild<QLineEdit *>();
        QVERIFY(editor);
        QCOMPARE(editor->text(), QStringLiteral("Борисов"));
        editor->setText(QStringLiteral("Борисова"));
        QTest::keyClick(editor, Qt::Key_Return);
        // Polls so a commit delivered through the event loop is still counted.
        QTRY_COMPARE(edited.count(), 1);
        // The signal carries row, field name and new text, in that order.
        QCOMPARE(edited.at(0).at(0).toInt(), 1);
        QCOMPARE(edited.at(0).at(1).toString(), QStringLiteral("forder_FIO"));
        QCOMPARE(edited.at(0).at(2).toString(), QStringLiteral("Борисова"));
        // Neither the list nor the grid's model takes the new text; storing it is left to whoever
        // handles cellEdited.
        QCOMPARE(records.list->text(1, QStringLiteral("forder_FIO")), QStringLiteral("Борисов"));
        QCOMPARE(cell.data().toString(), QStringLiteral("Борисов"));
    }

    // A window's own list can go before the grid that shows it: the grid lets go
    // of it and stays usable until it goes itself.
    void gridOutlivesItsList()
    {
        DataGrid grid;
        grid.setColumns(kColumns);
        grid.setFrozenColumns(2);
        {
            OrderRecords records;
            records.add(1, QStringLiteral("Агеев"));
            records.list->open();
            grid.setList(records.list.get());
            grid.show();
            QVERIFY(QTest::qWaitForWindowExposed(&grid));
        }
        QVERIFY(!grid.list());
        // Resizing, hiding, reading the field, searching and sorting with no list must all return;
        // the test passes by reaching its end.
        grid.resize(500, 300);
        grid.hide();
        QApplication::processEvents();
        QVERIFY(grid.currentField().isEmpty());
        grid.searchCharacter(QChar('A'));
        grid.sortByColumn(0);
    }

    // Qt deletes the grid's headers and title model after the grid's own members
    // are gone; a title asked for then is the list's own, never a freed column's.
    void titlesAskedWhileTheGridGoes()
    {
        OrderRecords records;
        records.add(1, QStringLiteral("Агеев"));
        records.list->open();
        // On the heap so its deletion can be timed against its header's destroyed signal.
        auto *grid = new DataGrid;
        grid->setColumns(kColumns);
        grid->setList(records.list.get());
        grid->setFrozenColumns(2);
        const int fio = records.list->fieldIndex(QStringLiteral("forder_FIO"));
        QAbstractItemModel *titles = grid->model();
        QCOMPARE(titles->headerData(fio, Qt::Horizontal), QVariant(QStringLiteral("Наименование (Ф.И.О.)")));
        QVariant asked;
        // titles was taken before delete and is read while the header is being destroyed.
        connect(grid->horizontalHeader(), &QObject::destroyed, this,
                [&] { asked = titles->headerData(fio, Qt::Horizontal); });
        delete grid;
        // The title then must be the list model's own header for that field.
        QCOMPARE(asked, records.list->model()->headerData(fio, Qt::Horizontal));
    }

    // The grid's menu pops up over its frozen cells as over the others.
    void popupMenuOnRightClick_data()
    {
        QTest::addColumn<int>("frozenColumns");
        // 0 clicks the grid's own viewport; 2 clicks the frozen view covering the customer column.
        QTest::newRow("grid cell") << 0;
        QTest::newRow("frozen cell") << 2;
    }

    void popupMenuOnRightClick()
    {
        QFETCH(int, frozenColumns);
        OrderRecords records;
        for (int id = 1; id <= 3; ++id)
            records.add(id, QStringLiteral("Заказчик %1").arg(id));
        records.list->open();
        DataGrid grid;
        grid.setColumns(kColumns);
        grid.setList(records.list.get());
        grid.setFrozenColumns(frozenColumns);
        QMenu menu;
        menu.addAction(QStringLiteral("Удалить заказ"));
        grid.setPopupMenu(&menu);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));

        QTableView *view = &grid;
        if (frozenColumns > 0)
            view = grid.findChild<QTableView *>(QStringLiteral("frozenColumns"));
        QVERIFY(view);
        const QModelIndex cell = grid.model()->index(2, records.list->fieldIndex(QStringLiteral("forder_FIO")));
        const QPoint point = view->visualRect(cell).center();
        // Confirms the point hits the chosen viewport, where a user's click would land.
        QCOMPARE(grid.childAt(view->viewport()->mapTo(&grid, point)), view->viewport());
        // Press, a context-menu event and release are sent by hand in that order, as a right click
        // produces them.
        QTest::mousePress(view->viewport(), Qt::RightButton, {}, point);
        QContextMenuEvent event(QContextMenuEvent::Mouse, point, view->viewport()->mapToGlobal(point));
        QApplication::sendEvent(view->viewport(), &event);
        QTest::mouseRelease(view->viewport(), Qt::RightButton, {}, point);
        // The right press also moves the cursor to the clicked row.
        QCOMPARE(records.list->row(), 2);
        // Waits, as the menu may be shown after the event returns.
        QTRY_VERIFY(menu.isVisible());
        menu.close();
    }
};

QTEST_MAIN(TestDataGrid)
#include "tst_datagrid.moc"
