/*
 * Exercises the main window's project table: the popup menu's delete-line and clear actions,
 * repricing when an edited cell is left, failing recalculation runs, the recalc and add-to-order
 * buttons, the guard against nested runs, opening the project view and the ellipsis buttons of
 * picker cells. ProjectWindow builds an AppFixture, shows and activates the main window and clicks
 * BitBtn7 to open the project view. It then addresses cells by column and by line counted from 1.
 * Lines are filled by putExampleLine, and priced() reads back seven priced cells to compare with
 * kWorkedExample. Messages the program shows are read back from the fixture's dialogs, so each
 * test compares whole message lists.
 */
#include "appfixture.h"
#include "pricing/projectcolumns.h"
#include "pricing/recalculation.h"
#include "widgets/datagrid.h"
#include "widgets/projectgrid.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// The message the delete action gives when no line is marked; deleteMarkedRow expects one copy per
// such attempt.
const QString kPickRow = QStringLiteral("Укажите строку активируя поле строки.");

// Area, material price and cost, painted area, paint price, painting cost and total of a row.
QStringList priced(const ProjectGrid *grid, int row)
{
    QStringList texts;
    // The columns are read in this order, not by number, so kWorkedExample lists its values in the
    // same order.
    for (int column : {6, 12, 7, 16, 15, 18, 8})
        texts.append(grid->cell(column, row));
    return texts;
}

// The expected values agree with each other: 0,72 × 900,00 = 648,00, 1,68 × 200 = 336,00, and
// 648,00 + 336,00 = 984,00.
const QStringList kWorkedExample = {"0,72", "900,00", "648,00", "1,68", "200", "336,00", "984,00"};

// The main window shown and active, with the project view open.
struct ProjectWindow
{
    ProjectWindow()
    {
        // Showing and activating come before the click so that ready() can wait for an active
        // window; BitBtn7 opens the project view, as openProjectView checks.
        main.show();
        main.activateWindow();
        main.specification->BitBtn7->click();
    }

    // False if the window does not become active within QTest's default timeout; every test checks
    // it before sending input.
    bool ready() { return QTest::qWaitForWindowActive(&main); }

    QPoint centre(int column, int row) const
    {
        // Lines count from 1 and map to model row row - 1, so centre(1, 3) is the middle of model
        // row 2 in column 1.
        return grid->visualRect(grid->model()->index(row - 1, column)).center();
    }

    void click(int column, int row)
    {
        // Scrolling first keeps the cell's rectangle inside the viewport, so the click lands on
        // the cell and not outside the view.
        grid->scrollTo(grid->model()->index(row - 1, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centre(column, row));
    }

    // Clicks the cell and types the text into it.
    void type(int column, int row, const QString &text)
    {
        click(column, row);
        // The keys go to the editor the click opened; typedQuantityReprices shows the text counts
        // only once the cell is left.
        QTest::keyClicks(grid->cellEditor(), text);
    }

    // Messages in the order they were shown; tests compare whole lists, so an extra message fails
    // them.
    QStringList messages() const { return app.dialogs.messages(); }

    // Members are initialised in declaration order, so app must stay before main and grid, which
    // are taken from it.
    AppFixture app;
    MainForm &main = app.main();
    ProjectGrid *grid = main.specification->hyprgrd1;
};

}  // namespace

class TestMainProject : public QObject
{
    Q_OBJECT
private slots:
    void freshProjectMenu()
    {
        ProjectWindow w;
        QVERIFY(w.ready());
        // The popup menu holds exactly these two actions, in this order.
        QCOMPARE(w.main.specification->pm5->actions(),
                 (QList<QAction *>{w.main.specification->N8, w.main.specification->N10}));
        QCOMPARE(w.main.specification->N8->text(), QStringLiteral("Удалить строку"));
        QCOMPARE(w.main.specification->N10->text(), QStringLiteral("Очистить проект спецификации"));
        // In a fresh project neither action changes anything: rowCount stays 2 and no message is
        // given.
        w.main.specification->N8->trigger();
        w.main.specification->N10->trigger();
        QCOMPARE(w.grid->rowCount(), 2);
        QVERIFY(w.messages().isEmpty());
        // A click marks a row, but the only row is not deleted either.
        w.click(1, 1);
        // Even with a mark, the single line is kept and no kPickRow is given.
        w.main.specification->N8->trigger();
        QCOMPARE(w.grid->rowCount(), 2);
        QVERIFY(w.messages().isEmpty());
    }

    // Row 3 of 5 is deleted; a second delete needs a new click.
    void deleteMarkedRow()
    {
        ProjectWindow w;
        QVERIFY(w.ready());
        w.grid->setRowCount(6);
        for (int row = 1; row <= 5; ++row)
            putExampleLine(w.grid, row, QStringLiteral("Ступень %1").arg(row));
        // Nothing is marked yet, so the delete only gives kPickRow and the six rows stay.
        w.main.specification->N8->trigger();
        QCOMPARE(w.messages(), QStringList{kPickRow});
        QCOMPARE(w.grid->rowCount(), 6);

        // A status text is set so that the click can be seen to reset it to three blanks.
        w.main.specification->Label11->setText(QStringLiteral("Ошибка в пересчете проекта"));
        w.click(1, 3);
        // markedRow holds the clicked line, counted from 1.
        QCOMPARE(w.main.specification->markedRow, 3);
        QCOMPARE(w.main.specification->Label11->text(), QStringLiteral("   "));
        w.main.specification->N8->trigger();
        QCOMPARE(w.grid->rowCount(), 5);
        // A delete clears the mark to 0, which is why the second trigger below gives kPickRow
        // again.
        QCOMPARE(w.main.specification->markedRow, 0);
        QStringList products;
        for (int row = 1; row < w.grid->rowCount(); ++row)
            products.append(w.grid->cell(ProjectColumn::ProductName, row));
        QCOMPARE(products, (QStringList{"Ступень 1", "Ступень 2", "Ступень 4", "Ступень 5"}));
        // The line that was 5 now sits at 4 with the worked example's priced cells.
        QCOMPARE(priced(w.grid, 4), kWorkedExample);

        w.main.specification->N8->trigger();
        QCOMPARE(w.messages(), (QStringList{kPickRow, kPickRow}));
        QCOMPARE(w.grid->rowCount(), 5);
    }

    void clearProject()
    {
        ProjectWindow w;
        QVERIFY(w.ready());
        w.grid->setRowCount(7);
        for (int row = 1; row < 7; ++row)
            putExampleLine(w.grid, row, QStringLiteral("Ступень %1").arg(row));
        w.click(1, 5);
        w.main.specification->N10->trigger();
        QCOMPARE(w.grid->rowCount(), 2);
        for (int column = 0; column < 19; ++column)
            QVERIFY(w.grid->cell(column, 1).isEmpty());
        // Clearing leaves markedRow as it was, unlike a delete, which sets it to 0.
        QCOMPARE(w.main.specification->markedRow, 5);
        QVERIFY(w.messages().isEmpty());
    }

    // A quantity typed into a line reprices every line as soon as the cell is left.
    void typedQuantityReprices_data()
    {
        QTest::addColumn<QString>("leave");
        QTest::newRow("Tab") << "tab";
        QTest::newRow("click on another cell") << "click";
        QTest::newRow("focus to another control") << "focus";
    }

    void typedQuantityReprices()
    {
        QFETCH(QString, leave);
        ProjectWindow w;
        QVERIFY(w.ready());
        w.grid->setRowCount(3);
        putExampleLine(w.grid, 1, QStringLiteral("Ступень прямая"), {}, QStringLiteral("1"));
        putExampleLine(w.grid, 2, QStringLiteral("Подступенок"));
        w.grid->setCell(ProjectColumn::Total, 2, QStringLiteral("1,00"));
        // The click leaves the first cell: the line is priced with its old quantity.
        w.type(2, 1, QStringLiteral("2"));
        // With quantity 1 the area is half of the worked 0,72: the typed 2 is not counted yet.
        QCOMPARE(w.grid->cell(ProjectColumn::Area, 1), QStringLiteral("0,36"));
        // Each data row leaves the cell another way; all three must commit the 2 and start the
        // run.
        if (leave == QStringLiteral("tab"))
            QTest::keyClick(w.grid->cellEditor(), Qt::Key_Tab);
        else if (leave == QStringLiteral("click"))
            w.click(10, 2);
        else
            w.main.fields->e_order_name->setFocus();
        QCOMPARE(priced(w.grid, 1), kWorkedExample);
        QCOMPARE(priced(w.grid, 2), kWorkedExample);
        QVERIFY(w.messages().isEmpty());
        // A complete run enables the add-to-order button.
        QVERIFY(w.main.specification->btn_add_order->isEnabled());
    }

    // A number the run cannot read gives its message once per leave, and the
    // lines after it keep what they held.
    void badNumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("decimal point") << "2.5";
        QTest::newRow("letter") << "2ш";
        QTest::newRow("blank inside") << "2 5";
    }

    void badNumber()
    {
        QFETCH(QString, typed);
        ProjectWindow w;
        QVERIFY(w.ready());
        w.grid->setRowCount(3);
        putExampleLine(w.grid, 1, QStringLiteral("Ступень прямая"));
        putExampleLine(w.grid, 2, QStringLiteral("Подступенок"));
        // After this click btn_add_order is enabled; BitBtn7 disables it again so that the failed
        // run can be seen not to enable it.
        w.click(2, 1);
        QVERIFY(w.main.specification->btn_add_order->isEnabled());
        w.main.specification->BitBtn7->click();
        QVERIFY(!w.main.specification->btn_add_order->isEnabled());
        QVERIFY(w.messages().isEmpty());

        for (QChar c : typed)
            QTest::sendKeyEvent(QTest::Click, w.grid->cellEditor(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        w.grid->setCell(ProjectColumn::Total, 2, QStringLiteral("1,00"));
        QTest::keyClick(w.grid->cellEditor(), Qt::Key_Tab);
        QCOMPARE(w.grid->cell(ProjectColumn::Quantity, 1), typed);
        QCOMPARE(w.messages(), QStringList{kRecalculationFailed});
        QVERIFY(!w.main.specification->btn_add_order->isEnabled());
        QCOMPARE(w.grid->cell(ProjectColumn::Total, 2), QStringLiteral("1,00"));

        // Leaving the table leaves its cell as well: still one message.
        w.main.fields->e_order_name->setFocus();
        // A count of 2 means the second leave added exactly one message.
        QCOMPARE(w.messages().count(), 2);
        QVERIFY(!w.main.specification->btn_add_order->isEnabled());
        // The message is the run's own report; the status label is not for it.
        QCOMPARE(w.main.specification->Label11->text(), QStringLiteral("   "));
    }

    // Only a complete run enables "Внести все в заказ"; a failed one leaves it as it was.
    void recalcButton()
    {
        ProjectWindow w;
        QVERIFY(w.ready());
        putExampleLine(w.grid, 1, QStringLiteral("Ступень прямая"));
        w.grid->setCell(ProjectColumn::Thickness, 1, QString());
        w.main.specification->btn_recalc->click();
        QCOMPARE(w.messages(), QStringList{kRecalculationFailed});
        QVERIFY(!w.main.specification->btn_add_order->isEnabled());
        QCOMPARE(w.grid->cell(ProjectColumn::Area, 1), QString());

        // With the thickness back, the run completes without a new message and enables the add
        // button.
        w.grid->setCell(ProjectColumn::Thickness, 1, QStringLiteral("0,04"));
        w.main.specification->btn_recalc->click();
        QCOMPARE(w.messages().count(), 1);
        QVERIFY(w.main.specification->btn_add_order->isEnabled());
        QCOMPARE(priced(w.grid, 1), kWorkedExample);

        // A point in the length makes the run fail again; the add button keeps the state the
        // previous run gave it.
        w.grid->setCell(ProjectColumn::Length, 1, QStringLiteral("1.2"));
        w.main.specification->btn_recalc->click();
        QCOMPARE(w.messages().count(), 2);
        QVERIFY(w.main.specification->btn_add_order->isEnabled());
    }

    // Whatever the run sets off while it writes the table cannot start a second run.
    void noRunInsideARun()
    {
        ProjectWindow w;
        QVERIFY(w.ready());
        w.grid->setRowCount(3);
        putExampleLine(w.grid, 1, QStringLiteral("Ступень прямая"));
        putExampleLine(w.grid, 2, QStringLiteral("Подступенок"));
        w.grid->setCell(ProjectColumn::Width, 2, QStringLiteral("0.3"));
        QList<bool> nested;
        // Every dataChanged of the model tries a nested run; the lambda captures by reference and
        // is tied to w.main's lifetime.
        connect(w.grid->model(), &QAbstractItemModel::dataChanged, &w.main,
                [&] { nested.append(w.main.recalculateProjectTable()); });
        // The outer run returns false; nested holds a single false and the messages a single
        // failure report, so the inner call reported nothing of its own.
        QVERIFY(!w.main.recalculateProjectTable());
        QCOMPARE(nested, QList<bool>{false});
        QCOMPARE(w.messages(), QStringList{kRecalculationFailed});
        QCOMPARE(priced(w.grid, 1), kWorkedExample);
    }

    void openProjectView()
    {
        AppFixture app;
        MainForm &main = app.main();
        main.show();
        putExampleLine(main.specification->hyprgrd1, 1, QStringLiteral("Ступень прямая"));
        // The buttons start in the opposite state so that BitBtn7 is seen to set each one.
        main.specification->btn_add_order->setEnabled(true);
        for (QPushButton *button :
             {main.specification->BitBtn6, main.specification->btn_podbor, main.specification->btn_recalc})
            button->setEnabled(false);
        main.specification->BitBtn7->click();
        QVERIFY(main.specification->dbgrdh1->isHidden());
        QVERIFY(main.specification->hyprgrd1->isVisible());
        QVERIFY(!main.specification->btn_add_order->isEnabled());
        for (QPushButton *button :
             {main.specification->BitBtn6, main.specification->btn_podbor, main.specification->btn_recalc})
            QVERIFY(button->isEnabled());
        QCOMPARE(main.specification->hyprgrd1->cell(ProjectColumn::ProductName, 1), QStringLiteral("Ступень прямая"));
        // Opening the view does not price the line: its area stays empty.
        QCOMPARE(main.specification->hyprgrd1->cell(ProjectColumn::Area, 1), QString());
        QVERIFY(app.dialogs.shown.isEmpty());
    }

    // Material and paint cells open their pickers for the row; the product cell's button does nothing.
    void ellipsisButtons_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("materials");
        QTest::addColumn<int>("paints");
        // Column 0 is the product name, 9 the material and 13 the paint; the counts are the picker
        // requests a click there must cause.
        QTest::newRow("product") << 0 << 0 << 0;
        QTest::newRow("material") << 9 << 1 << 0;
        QTest::newRow("paint") << 13 << 0 << 1;
    }

    void ellipsisButtons()
    {
        QFETCH(int, column);
        QFETCH(int, materials);
        QFETCH(int, paints);
        ProjectWindow w;
        QVERIFY(w.ready());
        w.grid->setRowCount(3);
        putExampleLine(w.grid, 2, QStringLiteral("Ступень прямая"));
        QSignalSpy materialPicks(w.main.specification, &SpecificationPanel::materialPickerRequested);
        QSignalSpy paintPicks(w.main.specification, &SpecificationPanel::paintPickerRequested);
        w.grid->scrollTo(w.grid->model()->index(1, column));
        const QRect cell = w.grid->visualRect(w.grid->model()->index(1, column));
        QTest::mouseClick(w.grid->viewport(), Qt::LeftButton, {}, QPoint(cell.right() - 5, cell.center().y()));
        QCOMPARE(materialPicks.count(), materials);
        QCOMPARE(paintPicks.count(), paints);
        for (const QSignalSpy *spy : {&materialPicks, &paintPicks}) {
            // Each request carries the line, 2, as its first argument.
            if (!spy->isEmpty())
                QCOMPARE(spy->at(0).at(0).toInt(), 2);
        }
        // The click leaves the product name as it was.
        QCOMPARE(w.grid->cell(ProjectColumn::ProductName, 2), QStringLiteral("Ступень прямая"));
    }
};

// QTEST_MAIN builds the QApplication and runs every private slot; the moc include is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestMainProject)
#include "tst_mainproject.moc"
