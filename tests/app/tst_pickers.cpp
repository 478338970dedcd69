/*
 * Tests the material and paint pickers that the project grid opens from its button cells. Pickers
 * shows the main window with its project grid, presses a line's button (column 9 for materials, 13
 * for paints) and chooses an entry by Enter or by double click. The tests check the pickers' look,
 * the filter lists a product type gives them, bad filter lists, what a choice writes and reprices
 * in the project line, and the picker grid's menu for deleting or viewing a material. The helpers
 * add product types, write whole project lines and read ids from lists.
 */
#include "appfixture.h"
#include "main/application.h"
#include "catalogues/cataloguemenu.h"
#include "pricing/projectcolumns.h"
#include "pricing/recalculation.h"
#include "widgets/datagrid.h"
#include "widgets/projectgrid.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStyle>
#include <QTest>

namespace {

const QString kNoRecord = QStringLiteral("Не выбрана запись в таблице");

// A product type with its two filter lists, added behind the shared product list,
// which is then reopened.
void addProduct(AppFixture &app, const QString &name, const QString &materials, const QString &paints)
{
    // The new type is priced by the square metre and painted all over; its two filter lists are
    // given as typed.
    QVERIFY(
        app.exec("insert into ttype_products (fproduct_name, fproduct_type_price_mat, fproduct_type_price_paint,"
                 " fproduct_fltr_mat, fproduct_fltr_paint) values (?, 'за кв.м', 'Полностью.', ?, ?)",
                 {name, materials, paints}));
    // The shared product list is reopened so it sees the new row.
    app.data.products.reopen();
}

// A line of 2 pieces of 1,2 × 0,3 m priced by the square metre.
void putLine(ProjectGrid *grid, int row, const QString &product, const QString &thickness = QStringLiteral("0,02"),
             const QString &method = QStringLiteral(" Полностью."), const QString &quantity = QStringLiteral("2"))
{
    // One text per column from 0 to 18: product 0, quantity 2, length 3, width 4, thickness 5,
    // material 9 and its sign 10, price type 11, paint 13 and its sign 14, painting method 17.
    const QStringList cells = {product,  "",
                               quantity, "1,2",
                               "0,3",    thickness,
                               "",       "",
                               "",       "Щит сосна 40 мм",
                               "СЩ-40",  "за кв.м",
                               "",       "Лак паркетный полуматовый",
                               "ЛП-2К",  "",
                               "",       method,
                               ""};
    for (int column = 0; column < cells.size(); ++column)
        grid->setCell(column, row, cells[column]);
}

// The ids a list holds, in its order.
QList<int> ids(List &list)
{
    QList<int> result;
    for (int row = 0; row < list.recordCount(); ++row)
        result.append(list.text(row, QStringLiteral("id")).toInt());
    return result;
}

// Amount texts group their digits with a no-break space; the table writes a plain one.
QStringList amounts(QStringList texts)
{
    for (QString &text : texts)
        text.replace(QChar(' '), QChar(0x00A0));
    return texts;
}

QList<int> sorted(QList<int> values)
{
    std::sort(values.begin(), values.end());
    return values;
}

QList<int> oneTo(int last)
{
    QList<int> values;
    for (int id = 1; id <= last; ++id)
        values.append(id);
    return values;
}

// The main window shown with its project view, and the two pickers.
struct Pickers
{
    Pickers()
    {
        main.show();
        main.activateWindow();
        main.specification->BitBtn7->click();
    }

    // The fixture cannot use QVERIFY in its constructor, so each test checks this itself.
    bool ready() { return QTest::qWaitForWindowActive(&main); }

    PickerForm &picker(int column)
    {
        // Any column but 9 gives the paint picker.
        return column == 9 ? static_cast<PickerForm &>(app.windows->F_sel_mat)
                           : static_cast<PickerForm &>(app.windows->f_sel_paint);
    }

    QRect cellRect(int column, int row) const
    {
        // Grid rows used here count from 1, model rows from 0. Scrolling first keeps the rectangle
        // inside the viewport.
        const QModelIndex index = grid->model()->index(row - 1, column);
        grid->scrollTo(index);
        return grid->visualRect(index);
    }

    // Presses the ellipsis button at the right edge of a button cell.
    void pressButton(int column, int row)
    {
        const QRect cell = cellRect(column, row);
        // Five pixels inside the cell's right edge, where the button sits.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(cell.right() - 5, cell.center().y()));
    }

    void click(int column, int row)
    {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellRect(column, row).center());
    }

    // Puts the picker's cursor on a name and chooses it by Enter or by a double click.
    void choose(int column, const QString &name, bool byEnter)
    {
        PickerForm &p = picker(column);
        const QString field = column == 9 ? QStringLiteral("fmaterial_name") : QStringLiteral("fpaint_name");
        // The locate puts the picker's cursor on the name, so Enter and the double click act on
        // it.
        QVERIFY(p.list().locate(field, name, List::Match::Exact));
        if (byEnter) {
            QTest::keyClick(p.DBGrid1, Qt::Key_Return);
        } else {
            const QModelIndex index = p.DBGrid1->model()->index(p.list().row(), p.list().fieldIndex(field));
            const QPoint at = p.DBGrid1->visualRect(index).center();
            // A double click follows the press and release of its first click.
            QTest::mouseClick(p.DBGrid1->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(p.DBGrid1->viewport(), Qt::LeftButton, {}, at);
        }
    }

    AppFixture app;
    MainForm &main = app.main();
    ProjectGrid *grid = main.specification->hyprgrd1;
};

// Right-clicks a row of a picker's grid as a user does and gives the menu that
// opens there (hidden again).
CatalogueMenu *menuAtRow(PickerForm &picker, int row)
{
    const QModelIndex index =
        picker.DBGrid1->model()->index(row, picker.list().fieldIndex(QStringLiteral("fmaterial_name")));
    // With no row, e.g. an empty picker, the click falls on the viewport's top left corner.
    const QPoint at = index.isValid() ? picker.DBGrid1->visualRect(index).center() : QPoint(20, 20);
    // The click moves the picker's cursor to the row; the event sent next opens the menu there.
    QTest::mouseClick(picker.DBGrid1->viewport(), Qt::RightButton, {}, at);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, picker.DBGrid1->viewport()->mapToGlobal(at));
    QApplication::sendEvent(picker.DBGrid1->viewport(), &event);
    // Null when no CatalogueMenu opened.
    auto *menu = qobject_cast<CatalogueMenu *>(QApplication::activePopupWidget());
    if (menu)
        menu->hide();
    return menu;
}

}  // namespace

class TestPickers : public QObject
{
    Q_OBJECT
private slots:
    // The program's own fonts, so that the titles are measured as the program shows them.
    void initTestCase() { setUpApplication(*qApp); }

    void looks_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QList<int>>("widths");
        QTest::newRow("materials") << 9 << "Выбор материала"
                                   << QStringList{"Наименование", "Обозначение", "Расценка за шт.", "Расценка за м2",
                                                  "Расценка за м"}
                                   << QList<int>{353, 114, -1, 88, 95};
        QTest::newRow("paints") << 13 << "Выбор краски"
                                << QStringList{"Наименование",     "Обознач.",          "Расценка за шт.",
                                               "Расценка за кв.м", "Расценка за пог.м", "Примеч."}
                                << QList<int>{379, 74, -1, -1, -1, -1};
    }

    // The caption, the texts and the columns; every column fits into the window.
    void looks()
    {
        QFETCH(int, column);
        QFETCH(QString, caption);
        QFETCH(QStringList, titles);
        QFETCH(QList<int>, widths);
        Pickers w;
        QVERIFY(w.ready());
        w.grid->setRowCount(2);
        putLine(w.grid, 1, QStringLiteral("Ступень прямая"));
        w.pressButton(column, 1);
        PickerForm &p = w.picker(column);
        QVERIFY(p.isVisible());
        // Pickers are tool windows.
        QVERIFY(p.windowFlags().testFlag(Qt::Tool));
        QCOMPARE(p.windowTitle(), caption);
        QCOMPARE(p.Label1->text(), QStringLiteral("Выбор по нажатию Enter"));
        QCOMPARE(p.Label1->palette().color(QPalette::WindowText), QColor(128, 0, 0));
        QCOMPARE(p.Label1->font().pixelSize(), 13);
        QCOMPARE(p.Button1->text(), QStringLiteral("Снять фильтр"));
        QVERIFY(!p.DBGrid1->isEditable());
        // Every title fits its column: the text and the header's margins.
        const QHeaderView *header = p.DBGrid1->horizontalHeader();
        // Header margins count on both sides of a title.
        const int titleSpace = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        int total = 0;
        for (int i = 0; i < titles.size(); ++i) {
            QCOMPARE(
                p.DBGrid1->model()->headerData(p.list().fieldIndex(p.DBGrid1->fieldAt(i)), Qt::Horizontal).toString(),
                titles[i]);
            // A width of -1 means only the fit of the title is checked, not an exact width.
            if (widths[i] > 0)
                QCOMPARE(p.DBGrid1->widthAt(i), widths[i]);
            QVERIFY2(titleSpace + QFontMetrics(header->font()).horizontalAdvance(titles[i]) <= p.DBGrid1->widthAt(i),
                     qPrintable(titles[i]));
            total += p.DBGrid1->widthAt(i);
        }
        // All columns together fit the viewport, so no horizontal scrolling is needed.
        QVERIFY(total <= p.DBGrid1->viewport()->width());
    }

    void filters_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("current");  // the product current in the shared list beforehand
        QTest::addColumn<QList<int>>("shown");
        // The product's material list "3,7,12" gives those ids; its paint list " 2, 8 " gives 2
        // and 8 despite the blanks.
        QTest::newRow("materials 3,7,12") << 9 << "Проступь по списку"
                                          << "" << QList<int>{3, 7, 12};
        QTest::newRow("paints with blanks in the list") << 13 << "Проступь по списку"
                                                        << "" << QList<int>{2, 8};
        // An empty or blank list offers the whole catalogue, 17 materials or 8 paints.
        QTest::newRow("empty material list") << 9 << "Без списков"
                                             << "" << oneTo(17);
        QTest::newRow("blank paint list") << 13 << "Без списков"
                                          << "" << oneTo(8);
        QTest::newRow("found by the beginning of the name") << 9 << "Подступ"
                                                            << "" << QList<int>{1, 2, 3, 9};
        // For a type not in the product list, the list of the product current in the shared list
        // is used, here "Балясина" or "Подступенок".
        QTest::newRow("product type gone: the current one's list") << 9 << "Ступень винтовая (снята)"
                                                                   << "Балясина" << QList<int>{13, 14, 15};
        QTest::newRow("product type gone, paints") << 13 << "Ступень винтовая (снята)"
                                                   << "Подступенок" << QList<int>{1, 6, 7};
    }

    // The picker offers what the line's product type allows; "Снять фильтр" offers everything.
    void filters()
    {
        QFETCH(int, column);
        QFETCH(QString, product);
        QFETCH(QString, current);
        QFETCH(QList<int>, shown);
        Pickers w;
        QVERIFY(w.ready());
        addProduct(w.app, QStringLiteral("Проступь по списку"), QStringLiteral("3,7,12"), QStringLiteral(" 2, 8 "));
        addProduct(w.app, QStringLiteral("Без списков"), QString(), QStringLiteral(" "));
        // Sets the shared list's current product before the button is pressed.
        if (!current.isEmpty())
            QVERIFY(w.app.data.products.locate(QStringLiteral("fproduct_name"), current, List::Match::Exact));
        w.grid->setRowCount(3);
        putLine(w.grid, 2, product);

        w.pressButton(column, 2);
        PickerForm &p = w.picker(column);
        QVERIFY(p.isVisible());
        // The picker remembers the project row it was opened for.
        QCOMPARE(p.targetRow(), 2);
        QCOMPARE(sorted(ids(p.list())), shown);
        QCOMPARE(p.list().row(), 0);
        // Opening one picker leaves the other hidden.
        QVERIFY(!w.picker(column == 9 ? 13 : 9).isVisible());
        QVERIFY(w.app.dialogs.shown.isEmpty());

        QTest::mouseClick(p.Button1, Qt::LeftButton);
        // "Снять фильтр" offers every row of the catalogue table and keeps the picker open on the
        // same row.
        QCOMPARE(sorted(ids(p.list())), oneTo(w.app.count(column == 9 ? "ttype_materials" : "ttype_paints")));
        QVERIFY(p.isVisible());
        QCOMPARE(p.targetRow(), 2);
    }

    void badFilterList_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("materials");
        QTest::addColumn<QString>("paints");
        // Each list holds something besides ids separated by commas: a letter, semicolons or a
        // decimal point.
        QTest::newRow("letter among material ids") << 9 << "3,x,12"
                                                   << "";
        QTest::newRow("semicolons between paint ids") << 13 << ""
                                                      << "3;7";
        QTest::newRow("a decimal point") << 9 << "1.5"
                                         << "";
    }

    // A filter list that is not ids is reported; the picker keeps its target and stays hidden.
    void badFilterList()
    {
        QFETCH(int, column);
        QFETCH(QString, materials);
        QFETCH(QString, paints);
        Pickers w;
        QVERIFY(w.ready());
        addProduct(w.app, QStringLiteral("Испорченный список"), materials, paints);
        w.grid->setRowCount(3);
        putLine(w.grid, 1, QStringLiteral("Подступенок"));
        putLine(w.grid, 2, QStringLiteral("Испорченный список"));
        PickerForm &p = w.picker(column);
        // A good first opening, whose list and target must survive the bad one.
        w.pressButton(column, 1);
        QVERIFY(p.isVisible());
        const QList<int> before = ids(p.list());
        p.hide();

        w.pressButton(column, 2);
        QVERIFY(!p.isVisible());
        // The refused opening leaves the target at row 1 and the list as it was.
        QCOMPARE(p.targetRow(), 1);
        QCOMPARE(ids(p.list()), before);
        QCOMPARE(w.app.dialogs.shown.size(), 1);
        QCOMPARE(w.app.dialogs.shown[0].kind, QStringLiteral("message"));
        const QString text = w.app.dialogs.shown[0].text;
        // The single message names the product type and the bad list.
        QVERIFY2(text.contains(QStringLiteral("Испорченный список")) && text.contains(column == 9 ? materials : paints),
                 qPrintable(text));
    }

    void productButtonDoesNothing()
    {
        Pickers w;
        QVERIFY(w.ready());
        w.grid->setRowCount(2);
        putLine(w.grid, 1, QStringLiteral("Тетива"));
        w.pressButton(0, 1);
        QVERIFY(!w.picker(9).isVisible());
        QVERIFY(!w.picker(13).isVisible());
        // Nothing was ever opened, so the target is still 0.
        QCOMPARE(w.picker(9).targetRow(), 0);
        QCOMPARE(w.grid->cell(ProjectColumn::ProductName, 1), QStringLiteral("Тетива"));
        QVERIFY(w.app.dialogs.shown.isEmpty());
    }

    void choose_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("byEnter");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("written");  // what the chosen cell holds after the recalculation
        QTest::addColumn<QString>("thickness");
        QTest::addColumn<QStringList>("priced");  // columns 12, 7, 15, 18, 8
        QTest::addColumn<bool>("staysOpen");
        // 2 × 1,2 × 0,3 m: 0,72 m² of material; painted all over with thickness T.
        QTest::newRow("plywood by Enter")
            << 9 << true << " Полностью."
            << "Фанера 18 мм"
            << "Фанера 18 мм"
            << "0,018" << QStringList{"650,00", "468,00", "200", "310,00", "778,00"} << false;
        QTest::newRow("solid wood by double click")
            << 9 << false << " Полностью."
            << "Щит дуб 40 мм"
            << "Щит дуб 40 мм"
            << "0,02" << QStringList{"8 700,00", "6 264,00", "200", "312,00", "6 576,00"} << true;
        QTest::newRow("paint by Enter") << 13 << true << " Полностью."
                                        << "Тонирующее масло палисандр"
                                        << "Тонирующее масло палисандр"
                                        << "0,02" << QStringList{"2 450,00", "1 764,00", "380", "592,80", "2 356,80"}
                                        << false;
        QTest::newRow("paint by double click")
            << 13 << false << "Полностью."
            << "Морилка орех"
            << "Морилка орех"
            << "0,02" << QStringList{"2 450,00", "1 764,00", "140", "218,40", "1 982,40"} << false;
        // On a line not painted the paint column shows the method text, and the paint price and
        // cost are 0,00.
        QTest::newRow("paint on an unpainted line")
            << 13 << true << " Без покраски."
            << "Лак яхтный глянцевый"
            << "Без покраски."
            << "0,02" << QStringList{"2 450,00", "1 764,00", "0,00", "0,00", "1 764,00"} << false;
    }

    // A choice writes the name (and a plywood's thickness) into the line it was
    // opened for, reprices the project through the main window's recalculation and
    // survives the project's cell being left afterwards.
    void choose()
    {
        QFETCH(int, column);
        QFETCH(bool, byEnter);
        QFETCH(QString, method);
        QFETCH(QString, name);
        QFETCH(QString, written);
        QFETCH(QString, thickness);
        QFETCH(QStringList, priced);
        QFETCH(bool, staysOpen);
        Pickers w;
        QVERIFY(w.ready());
        w.grid->setRowCount(3);
        putLine(w.grid, 1, QStringLiteral("Ступень прямая"));
        putLine(w.grid, 2, QStringLiteral("Ступень прямая"), QStringLiteral("0,02"), method);
        // Disabled here, so the check below shows that the recalculation after a choice enabled it
        // again.
        w.main.specification->btn_add_order->setEnabled(false);
        // The signs, price type and painting method of row 2, which a choice must leave unchanged.
        const QStringList signs = {w.grid->cell(ProjectColumn::MaterialSign, 2),
                                   w.grid->cell(ProjectColumn::PriceType, 2), w.grid->cell(ProjectColumn::PaintSign, 2),
                                   w.grid->cell(ProjectColumn::PaintingMethod, 2)};

        w.pressButton(column, 2);
        PickerForm &p = w.picker(column);
        QVERIFY(p.isVisible());
        w.choose(column, name, byEnter);
        QCOMPARE(w.grid->cell(column, 2), written);
        QCOMPARE(w.grid->cell(ProjectColumn::Thickness, 2), thickness);
        QCOMPARE((QStringList{w.grid->cell(ProjectColumn::MaterialPrice, 2),
                              w.grid->cell(ProjectColumn::MaterialCost, 2), w.grid->cell(ProjectColumn::PaintPrice, 2),
                              w.grid->cell(ProjectColumn::PaintingCost, 2), w.grid->cell(ProjectColumn::Total, 2)}),
                 amounts(priced));
        QCOMPARE(
            (QStringList{w.grid->cell(ProjectColumn::MaterialSign, 2), w.grid->cell(ProjectColumn::PriceType, 2),
                         w.grid->cell(ProjectColumn::PaintSign, 2), w.grid->cell(ProjectColumn::PaintingMethod, 2)}),
            signs);
        // Row 1 keeps the names putLine gave it: the choice reaches only the picker's target row.
        QCOMPARE(w.grid->cell(column, 1),
                 column == 9 ? QStringLiteral("Щит сосна 40 мм") : QStringLiteral("Лак паркетный полуматовый"));
        QVERIFY(w.main.specification->btn_add_order->isEnabled());
        // Only a double click on solid wood is expected to leave the picker open.
        QCOMPARE(p.isVisible(), staysOpen);
        QVERIFY(w.app.dialogs.shown.isEmpty());

        // The cell the button was pressed in is left: its editor must not put the old name back.
        w.click(2, 1);
        QCOMPARE(w.grid->cell(column, 2), written);
        QCOMPARE(w.grid->cell(ProjectColumn::MaterialPrice, 2), amounts(priced)[0]);
    }

    // With the picker left open, each line's button retargets it.
    void doubleClickLinesInTurn()
    {
        Pickers w;
        QVERIFY(w.ready());
        w.grid->setRowCount(3);
        putLine(w.grid, 1, QStringLiteral("Ступень прямая"));
        putLine(w.grid, 2, QStringLiteral("Ступень забежная"));
        w.pressButton(9, 1);
        w.choose(9, QStringLiteral("Фанера 21 мм"), false);
        w.pressButton(9, 2);
        QCOMPARE(w.picker(9).targetRow(), 2);
        w.choose(9, QStringLiteral("Фанера 24 мм"), false);
        QVERIFY(w.picker(9).isVisible());
        // A double click keeps the picker open, Enter closes it; the Enter choice replaces the
        // "Фанера 24 мм" just chosen.
        w.choose(9, QStringLiteral("Фанера 40 мм"), true);
        QVERIFY(!w.picker(9).isVisible());
        QCOMPARE((QStringList{w.grid->cell(ProjectColumn::MaterialName, 1), w.grid->cell(ProjectColumn::Thickness, 1),
                              w.grid->cell(ProjectColumn::MaterialName, 2), w.grid->cell(ProjectColumn::Thickness, 2)}),
                 (QStringList{"Фанера 21 мм", "0,021", "Фанера 40 мм", "0,040"}));
        // 648,00 for 0,72 m² is 900,00 per m² of "Фанера 40 мм".
        QCOMPARE(w.grid->cell(ProjectColumn::MaterialCost, 2), QStringLiteral("648,00"));
    }

    // A line the recalculation cannot price: the name is written all the same and
    // the recalculation's own message is shown.
    void choiceOnBadLine()
    {
        Pickers w;
        QVERIFY(w.ready());
        w.grid->setRowCount(2);
        // A quantity written with a point instead of a comma.
        putLine(w.grid, 1, QStringLiteral("Ступень прямая"), QStringLiteral("0,02"), QStringLiteral(" Полностью."),
                QStringLiteral("2.5"));
        w.main.specification->btn_add_order->setEnabled(false);
        w.pressButton(13, 1);
        // Dialogs from opening the picker are dropped, so only the recalculation's message is
        // compared.
        w.app.dialogs.shown.clear();
        w.choose(13, QStringLiteral("Масло с твёрдым воском"), true);
        QCOMPARE(w.grid->cell(ProjectColumn::PaintName, 1), QStringLiteral("Масло с твёрдым воском"));
        QCOMPARE(w.app.dialogs.messages(), QStringList{kRecalculationFailed});
        // The failed recalculation leaves the project's add button disabled.
        QVERIFY(!w.main.specification->btn_add_order->isEnabled());
    }

    void pm2Delete_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("deleted");  // the id gone, 0 for none
        // The filter limits the picker to ids 16 and 17; a right click on row 1 deletes 17. With
        // ids 998 and 999 the picker is empty.
        QTest::newRow("the right-clicked row") << "16,17" << true << QStringList{"Запись  удалена"} << 17;
        QTest::newRow("declined") << "16,17" << false << QStringList{"Удаление отменено"} << 0;
        QTest::newRow("empty picker") << "998,999" << true << QStringList{kNoRecord} << 0;
    }

    // The picker grid's menu deletes the material right-clicked in the picker, not
    // the one current in the selection window's material grid.
    void pm2Delete()
    {
        QFETCH(QString, filter);
        QFETCH(bool, answer);
        QFETCH(QStringList, messages);
        QFETCH(int, deleted);
        Pickers w;
        QVERIFY(w.ready());
        addProduct(w.app, QStringLiteral("Столб угловой"), filter, QString());
        List &shared = w.app.data.materials;
        // The shared list's current material differs from the one right-clicked, so deleting the
        // wrong one shows in the ids.
        QVERIFY(shared.locate(QStringLiteral("fmaterial_name"), QStringLiteral("Щит бук 40 мм"), List::Match::Exact));
        w.grid->setRowCount(2);
        putLine(w.grid, 1, QStringLiteral("Столб угловой"));
        w.pressButton(9, 1);
        PickerForm &p = w.picker(9);
        QVERIFY(p.isVisible());

        CatalogueMenu *menu = menuAtRow(p, 1);
        QVERIFY(menu);
        QCOMPARE(menu->actions().at(0)->text(), QStringLiteral("Удалить запись"));
        QCOMPARE(menu->actions().at(1)->text(), QStringLiteral("Просмотр"));
        w.app.dialogs.answers.enqueue(answer);
        menu->deleteAction->trigger();

        QCOMPARE(w.app.dialogs.messages(), messages);
        // 17 materials before, 16 after a deletion.
        QCOMPARE(w.app.count(QStringLiteral("ttype_materials")), deleted ? 16 : 17);
        if (deleted) {
            QCOMPARE(w.app.dialogs.shown[0].caption, QStringLiteral("Удаление записи"));
            QCOMPARE(w.app.dialogs.shown[0].text, QStringLiteral("Удалить выбранную в таблице запись?"));
            QVERIFY(w.app.stored(QStringLiteral("ttype_materials"), {QStringLiteral("id")}, deleted).isEmpty());
            // The picker, the shared list and the materials window's own list are reopened.
            QCOMPARE(ids(p.list()), QList<int>{16});
            QCOMPARE(shared.recordCount(), 16);
            QCOMPARE(w.app.windows->f_materials.ZQ_type_materials.recordCount(), 16);
        }
    }

    // "Просмотр" shows the material right-clicked in the picker in the materials window.
    void pm2View()
    {
        Pickers w;
        QVERIFY(w.ready());
        addProduct(w.app, QStringLiteral("Столб угловой"), QStringLiteral("16,17"), QString());
        QVERIFY(w.app.data.materials.locate(QStringLiteral("fmaterial_name"), QStringLiteral("Щит бук 40 мм"),
                                            List::Match::Exact));
        MaterialsForm &materials = w.app.windows->f_materials;
        // The materials window's own cursor is elsewhere, so the view must move it to the material
        // right-clicked.
        QVERIFY(materials.ZQ_type_materials.locate(QStringLiteral("fmaterial_name"), QStringLiteral("Фанера 21 мм"),
                                                   List::Match::Exact));
        w.grid->setRowCount(2);
        putLine(w.grid, 1, QStringLiteral("Столб угловой"));
        w.pressButton(9, 1);
        CatalogueMenu *menu = menuAtRow(w.picker(9), 1);
        QVERIFY(menu);
        menu->viewAction->trigger();
        QCOMPARE(materials.e_material_name->text(), QStringLiteral("Столб дуб 100×100"));
        QCOMPARE(materials.e_material_price_n->text(), QStringLiteral("5\u00a0600,00"));
        QVERIFY(w.app.dialogs.shown.isEmpty());
    }
};

QTEST_MAIN(TestPickers)
#include "tst_pickers.moc"
