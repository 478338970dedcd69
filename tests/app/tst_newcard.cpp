/*
 * Tests the selection window f_new_card that "Открыть подбор" opens. It checks the window's fixed
 * layout, the keyboard path through its grids, fields and boxes, the defaults and filter lists a
 * product brings, how size fields are cleaned on leaving, and the confirmations an add needs. It
 * also checks the cells an add writes, how an add fails and what reopening keeps. Every test
 * builds its own Selection, which starts the program on the demo database, inserts kExtraRecords
 * and binds the main window, the card and the shared lists. open() must come before keyboard
 * input, since it shows the main window, clicks btn_podbor and waits for the card to be active.
 * Helpers pick records by exact name and set fields directly; tests then read the lines of
 * hyprgrd1 and the messages recorded in app.dialogs.
 */
#include "appfixture.h"
#include "db/list.h"
#include "db/statements.h"
#include "pricing/projectcolumns.h"
#include "widgets/datagrid.h"
#include "widgets/projectgrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

namespace {

using Cells = QMap<int, QString>;

// Money cells group thousands with this no-break space, so 1 008,00 is expected as "1" + kNbsp +
// "008,00"; a price copied as stored, such as column 15's "1 234,567", keeps its ordinary blank.
const QString kNbsp = QString(QChar(0x00A0));

// Product types, materials and paints beside the demo catalogue, for the cases the
// demo does not hold.
const char *const kExtraRecords[] = {
    "insert into ttype_products (id, fproduct_name, fproduct_sign, fproduct_type_price_mat,"
    " fproduct_type_price_paint, fproduct_fltr_mat, fproduct_fltr_paint) values"
    " (11, 'Тест пробел', 'Т-11', 'за кв.м ', 'Полностью.', '', ''),"
    " (12, 'Тест пусто', 'Т-12', '', '', '', ''),"
    " (13, 'Тест неизвестно', 'Т-13', 'за метр', 'Покраска', '', ''),"
    " (14, 'Тест плохой фильтр', 'Т-14', 'за шт.', 'Верх.', '1,2;3', '1) or (1=1'),"
    " (15, 'Тест фильтр', 'Т-15', 'за кв.м', 'Полностью.', ' 4,1, 3 ', '6,7')",
    "insert into ttype_materials (id, fmaterial_name, fmaterial_sign, fmaterial_price_m2) values"
    " (18, 'Брус клееный', 'БК', '1 234,567'), (19, 'Брус битый', 'ББ', '12,5р')",
    "insert into ttype_paints (id, fpaint_name, fpaint_sign, fpaint_price_m2) values"
    " (9, 'Лак тестовый', 'ЛТ', '1 234,567'), (10, 'Лак битый', 'ЛБ', 'двести')",
};

// Each character goes as a click with Qt::Key_unknown and the character as text, so the receiver
// gets the text alone; used for a grid's incremental search and for typing into a combo box.
void typeText(QWidget *widget, const QString &text)
{
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// A key pressed on whatever has the focus, as the keyboard would send it.
void press(Qt::Key key)
{
    // The target is read at the moment of the press, so each key lands wherever the keys before it
    // moved the focus.
    QWidget *focus = QApplication::focusWidget();
    // A failed QVERIFY returns only from press; the test is marked failed but its function goes
    // on.
    QVERIFY(focus);
    QTest::keyClick(focus, key);
}

void clickCell(DataGrid *grid, const QString &field)
{
    // The cell belongs to the list's current record, so that record must be chosen first; nothing
    // scrolls it into view, so it must already be visible.
    List *list = grid->list();
    const QModelIndex index = grid->model()->index(list->row(), list->fieldIndex(field));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
}

QStringList names(const List &list, const QString &field)
{
    // Texts of the field for every record, in list order, used to compare narrowed lists by name.
    QStringList values;
    for (int row = 0; row < list.recordCount(); ++row)
        values.append(list.text(row, field));
    return values;
}

// The program with its demo database, the extra records, and the selection window
// opened by "Открыть подбор".
class Selection
{
public:
    // The role goes to AppFixture; catalogueButtons passes "admin", "order" and "Admin".
    explicit Selection(const QString &role = {})
        : app(AppFixture::Database::Demo, role), main(app.main()), card(app.windows->f_new_card), data(app.data)
    {
        // Each insert runs on the fixture's database connection and its result is not checked. The
        // records cover a trailing blank in a default, empty and unknown defaults, and filter
        // texts with blanks or that are not plain id lists. They also hold prices grouped with a
        // blank and three decimals, and prices that are not numbers.
        for (const char *sql : kExtraRecords)
            QSqlQuery(data.db.connection()).exec(QString::fromUtf8(sql));
    }

    bool open()
    {
        // Returns whether the card became the active window; every caller wraps it in QVERIFY.
        main.show();
        main.specification->btn_podbor->click();
        return QTest::qWaitForWindowActive(&card);
    }

    void choose(List &list, const QString &field, const QString &value)
    {
        // An exact locate moves the list's cursor, which the grids show as their current row; the
        // value is printed when no record matches.
        QVERIFY2(list.locate(field, value, List::Match::Exact), qPrintable(value));
    }
    void product(const QString &name) { choose(data.products, "fproduct_name", name); }
    void material(const QString &name) { choose(data.materials, "fmaterial_name", name); }
    void paint(const QString &name) { choose(data.paints, "fpaint_name", name); }

    void sizes(const QString &q, const QString &l, const QString &w, const QString &t)
    {
        // Texts are set without giving the fields focus, so the cleaning done on leaving a field
        // does not touch them.
        card.e_quntity->setText(q);
        card.e_length->setText(l);
        card.e_width->setText(w);
        card.e_thick->setText(t);
    }
    void confirm(bool product = true, bool material = true, bool paint = true)
    {
        // The boxes are ticked by setChecked rather than by Space, whose refusal without sizes
        // productConfirmationNeedsSizes checks.
        card.chbx_product->setChecked(product);
        card.chbx_material->setChecked(material);
        card.chbx_paint->setChecked(paint);
    }
    // The worked line: 2 pieces of 1,2 × 0,3 × 0,04 of "Фанера 40 мм" at 900 per m²,
    // painted fully with "Лак паркетный полуматовый" at 200 per m².
    // The focus leaves the product grid first, which takes the product's defaults.
    void workedLine()
    {
        card.e_quntity->setFocus();
        // 2 × 1,2 × 0,3 gives the area 0,72; at 900 per m² that is 648,00, and 1,68 × 200 = 336,00
        // of painting gives 984,00 in all.
        sizes("2", "1,2", "0,3", "0,04");
        product("Ступень прямая");
        material("Фанера 40 мм");
        paint("Лак паркетный полуматовый");
        // By the item lists windowLayout checks, index 2 is "за кв.м" and index 1 is "
        // Полностью."; they are set after the product so they replace its defaults.
        card.cbb3->setCurrentIndex(2);
        card.cbb1->setCurrentIndex(1);
        confirm();
    }

    // Lines count from 1, and by default the first line is read.
    QString cell(int column, int row = 1) const { return main.specification->hyprgrd1->cell(column, row); }
    QStringList row(int row) const
    {
        QStringList cells;
        // Columns 0 to 18 make the whole line, the 19 cells keyboardPathAddsPricedLine lists.
        for (int column = 0; column < 19; ++column)
            cells.append(cell(column, row));
        return cells;
    }

    // app must stay the first member: main, card and data are references into it, bound in
    // declaration order.
    AppFixture app;
    MainForm &main;
    NewCardForm &card;
    MainData &data;
};

}  // namespace

class TestNewCard : public QObject
{
    Q_OBJECT
private slots:
    void windowLayout()
    {
        Selection s;
        NewCardForm &card = s.card;
        QCOMPARE(card.objectName(), QStringLiteral("f_new_card"));
        QCOMPARE(card.windowTitle(), QStringLiteral("Форма подбора"));
        // The card is a tool window and is built hidden; only open() shows it.
        QVERIFY(card.windowFlags() & Qt::Tool);
        QVERIFY(!card.isVisible());
        QCOMPARE(card.size(), QSize(925, 802));
        // Equal minimum and maximum sizes fix the window at 925 × 802.
        QCOMPARE(card.minimumSize(), card.maximumSize());

        QCOMPARE(card.grpProducts->title(), QStringLiteral("Изделия"));
        QCOMPARE(card.grpMaterials->title(), QStringLiteral("Материалы"));
        QCOMPARE(card.grpPaints->title(), QStringLiteral("Окраска"));
        QVERIFY(card.grpAdd->title().isEmpty());
        // Each group box must lie inside the window and each of its direct children inside the
        // box, so nothing is cut off.
        for (QGroupBox *area : {card.grpProducts, card.grpMaterials, card.grpPaints, card.grpAdd}) {
            QVERIFY(card.rect().contains(area->geometry()));
            for (QWidget *child : area->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                QVERIFY2(area->rect().contains(child->geometry()), qPrintable(child->objectName()));
        }

        // The four size fields start at "0", which productConfirmationNeedsSizes counts as a given
        // size.
        for (QLineEdit *edit : {card.e_quntity, card.e_length, card.e_width, card.e_thick})
            QCOMPARE(edit->text(), QStringLiteral("0"));
        QCOMPARE(card.lblQuantity->text(), QStringLiteral("Количество"));
        QCOMPARE(card.lblLength->text(), QStringLiteral("Длина (м)"));
        QCOMPARE(card.lblWidth->text(), QStringLiteral("Ширина (м)"));
        QCOMPARE(card.lblThick->text(), QStringLiteral("Толщина (м)"));
        QCOMPARE(card.lblPriceType->text(), QStringLiteral("Тип расценки"));
        QCOMPARE(card.lblMethod->text(), QStringLiteral("Метод "));
        QCOMPARE(card.lblAdded->text(), QStringLiteral("внесены изделия"));
        for (QPushButton *button : {card.BitBtn2, card.BitBtn3, card.BitBtn4})
            QCOMPARE(button->text(), QStringLiteral("Справочник"));
        QCOMPARE(card.BitBtn1->text(), QStringLiteral("Внести в проект  спецификации"));
        QCOMPARE(card.BitBtn1->toolTip(), QStringLiteral("Вносит в проект  спецификации"));
        QCOMPARE(card.ListBox1->toolTip(), QStringLiteral("Список вносимых изделий в данном сеансе подготовки заказа"));
        QCOMPARE(card.chbx_fltr_mat->toolTip(), QStringLiteral("Фильтр списка материалов по изделию"));
        QCOMPARE(card.chbx_fltr_paint->toolTip(), QStringLiteral("Фильтр списка красок по изделию"));
        for (QCheckBox *box : {card.chbx_product, card.chbx_material, card.chbx_paint}) {
            QCOMPARE(box->text(), QStringLiteral("Выбрано"));
            QCOMPARE(box->palette().color(QPalette::WindowText), QColor(Qt::red));
            QVERIFY(box->font().bold() && !box->isChecked());
        }
        for (QCheckBox *box : {card.chbx_fltr_mat, card.chbx_fltr_paint}) {
            QCOMPARE(box->text(), QStringLiteral("Фильтр"));
            QCOMPARE(box->palette().color(QPalette::WindowText), QColor(Qt::blue));
            QVERIFY(box->font().bold() && !box->isChecked());
        }
        QCOMPARE(card.ListBox1->palette().color(QPalette::Text), QColor(0, 0, 128));
        QVERIFY(card.ListBox1->font().bold());

        // Item 0 of the price types is the empty text, so an empty price type is still a chosen
        // item, as productDefaults checks.
        const QStringList priceTypes = {"", "за шт.", "за кв.м", "за пог.м"};
        const QStringList methods = {" Без покраски.", " Полностью.",      " Верх, торцы, вылеты.",
                                     " Верх.",         " Погонные метры.", " Штучно."};
        // Each tuple holds a box, its items in order and the text shown at start; both boxes are
        // editable, which lets addPricesLine type texts that match no item.
        for (const auto &[box, items, text] : {std::tuple{card.cbb3, priceTypes, QStringLiteral("за кв.м")},
                                               std::tuple{card.cbb1, methods, QStringLiteral(" Полностью.")}}) {
            QStringList shown;
            for (int i = 0; i < box->count(); ++i)
                shown.append(box->itemText(i));
            QCOMPARE(shown, items);
            QCOMPARE(box->currentText(), text);
            QVERIFY(box->isEditable());
        }

        // Column titles of the products, materials and paints grids, in order.
        const QList<QPair<DataGrid *, QStringList>> grids = {
            {card.dbgrdh1,
             {"ID", "Наименование", "Обозначение", "Материал", "Окраска", "Фильтр мат.", "Фильтр крас.", "Примечания"}},
            {card.dbgrdh2, {"id", "Наименование", "Обозн.", "пог.м", "кв.м.", "за шт.", "Примеч."}},
            {card.dbgrdh3, {"id", "Наименование", "Обозн.", "пог.м", "кв.м", "шт.", "Примеч."}},
        };
        const QList<List *> lists = {&s.data.products, &s.data.materials, &s.data.paints};
        for (int i = 0; i < grids.size(); ++i) {
            DataGrid *grid = grids[i].first;
            QStringList titles;
            for (const DataGrid::Column &column : grid->columns())
                titles.append(column.title);
            QCOMPARE(titles, grids[i].second);
            QCOMPARE(grid->list(), lists[i]);
            // All three grids freeze two columns, are read-only and have no popup menu. They share
            // card.selectionSearch for the incremental search and for the column a sort remembers,
            // search in the remembered current column and stop searching on Esc.
            QCOMPARE(grid->frozenColumns(), 2);
            QVERIFY(!grid->isEditable());
            QVERIFY(!grid->popupMenu());
            QCOMPARE(grid->behaviour().search, &card.selectionSearch);
            QCOMPARE(grid->behaviour().sortRemembers, &card.selectionSearch);
            QCOMPARE(grid->behaviour().searchColumn, DataGrid::SearchColumn::CurrentRemembered);
            QCOMPARE(grid->behaviour().afterEsc, DataGrid::AfterEsc::Stop);
        }
        // Column 4 of the materials grid is the price per m², column 5 of the paints grid the
        // price per piece.
        QCOMPARE(card.dbgrdh2->columns().at(4).field, QStringLiteral("fmaterial_price_m2"));
        QCOMPARE(card.dbgrdh3->columns().at(5).field, QStringLiteral("fpaint_price_n"));
    }

    // The whole keyboard path: a product found by typing its name, the sizes, the
    // three confirmations, a material and a paint chosen with the arrow keys and
    // Enter, and Enter on the add button.
    void keyboardPathAddsPricedLine()
    {
        Selection s;
        NewCardForm &card = s.card;
        QVERIFY(s.open());
        // open() leaves the focus on the products grid, in its id column.
        QCOMPARE(QApplication::focusWidget(), card.dbgrdh1);

        press(Qt::Key_Right);  // from the id to the name column
        // The typed prefix moves the products cursor to the first name starting with it.
        typeText(card.dbgrdh1, QStringLiteral("Ступень п"));
        QCOMPARE(s.data.products.text("fproduct_name"), QStringLiteral("Ступень прямая"));
        // Enter on a product moves the focus to the quantity, takes the product's price type and
        // method, and ticks both "Фильтр" boxes.
        press(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), card.e_quntity);
        QCOMPARE(card.cbb3->currentText(), QStringLiteral("за кв.м"));
        QCOMPARE(card.cbb1->currentText(), QStringLiteral(" Полностью."));
        QVERIFY(card.chbx_fltr_mat->isChecked() && card.chbx_fltr_paint->isChecked());

        const QList<QPair<QLineEdit *, QString>> sizes = {
            {card.e_quntity, "2"}, {card.e_length, "1,2"}, {card.e_width, "0,3"}, {card.e_thick, "0,04"}};
        // Each Enter keeps the typed text and passes the focus on: quantity, length, width,
        // thickness, then chbx_product.
        for (const auto &[field, text] : sizes) {
            QCOMPARE(QApplication::focusWidget(), field);
            QTest::keyClicks(QApplication::focusWidget(), text);
            press(Qt::Key_Return);
            QCOMPARE(field->text(), text);
        }
        QCOMPARE(QApplication::focusWidget(), card.chbx_product);
        // Space ticks the box because all four sizes are given.
        press(Qt::Key_Space);
        QVERIFY(card.chbx_product->isChecked());
        press(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), card.dbgrdh2);

        // The product's filter shows materials 1 to 8 in id order: the fourth is Фанера 40 мм.
        QCOMPARE(s.data.materials.recordCount(), 8);
        // The filtered list starts on its first record, so three Down presses reach the fourth.
        for (int i = 0; i < 3; ++i)
            press(Qt::Key_Down);
        QCOMPARE(s.data.materials.text("fmaterial_name"), QStringLiteral("Фанера 40 мм"));
        press(Qt::Key_Return);
        // Choosing plywood rewrites the thickness from the material's name: 40 мм becomes 0,040,
        // as plywoodThickness checks.
        QCOMPARE(card.e_thick->text(), QStringLiteral("0,040"));
        QCOMPARE(QApplication::focusWidget(), card.chbx_material);
        press(Qt::Key_Space);
        press(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), card.dbgrdh3);
        // The paints grid already stands on this lacquer, so Enter takes it without moving.
        QCOMPARE(s.data.paints.text("fpaint_name"), QStringLiteral("Лак паркетный полуматовый"));
        press(Qt::Key_Return);
        // Enter in the paints grid goes to the method box, and Enter there goes to chbx_paint.
        QCOMPARE(QApplication::focusWidget(), card.cbb1);
        press(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), card.chbx_paint);
        press(Qt::Key_Space);
        press(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), card.BitBtn1);
        press(Qt::Key_Return);

        QVERIFY(s.app.dialogs.shown.isEmpty());
        // Columns 1, 10 and 14 hold text from the product, material and paint records. The priced
        // cells are 0,72 area, 648,00 material cost, 984,00 total, 900,00 material price, 200
        // paint price, 1,68 painted area and 336,00 painting cost.
        QCOMPARE(s.row(1), (QStringList{"Ступень прямая", "СТ-1", "2", "1,2", "0,3", "0,040", "0,72", "648,00",
                                        "984,00", "Фанера 40 мм", "ФСФ 2500×1250", "за кв.м", "900,00",
                                        "Лак паркетный полуматовый", "ЛП-2К", "200", "1,68", " Полностью.", "336,00"}));
        // rowCount 2 means the line went into the empty first line and no row was added.
        QCOMPARE(s.main.specification->hyprgrd1->rowCount(), 2);

        // Ready for the next line.
        QCOMPARE(QApplication::focusWidget(), card.dbgrdh1);
        // A complete add clears the three confirmations and both filter boxes and lists the
        // product in ListBox1.
        for (QCheckBox *box :
             {card.chbx_product, card.chbx_material, card.chbx_paint, card.chbx_fltr_mat, card.chbx_fltr_paint})
            QVERIFY2(!box->isChecked(), qPrintable(box->objectName()));
        QCOMPARE(card.ListBox1->count(), 1);
        QCOMPARE(card.ListBox1->item(0)->text(), QStringLiteral("Ступень прямая"));
        // The lists return to their unfiltered statements, materials on the first of 19 records,
        // while product, quantity and method stay for the next line.
        QCOMPARE(s.data.materials.statement(), statements::kMaterials);
        QCOMPARE(s.data.materials.recordCount(), 19);
        QCOMPARE(s.data.materials.row(), 0);
        QCOMPARE(s.data.paints.statement(), statements::kPaints);
        QCOMPARE(s.data.products.text("fproduct_name"), QStringLiteral("Ступень прямая"));
        QCOMPARE(card.e_quntity->text(), QStringLiteral("2"));
        QCOMPARE(card.cbb1->currentText(), QStringLiteral(" Полностью."));
    }

    void productDefaults_data()
    {
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("priceType");
        QTest::addColumn<QString>("method");
        // Click, Enter and leaving the grid each take the defaults. The stored 'за кв.м ' still
        // matches "за кв.м", while empty defaults and texts matching no item both give an empty
        // price type and " Без покраски.".
        const QStringList ways = {"click", "enter", "leave"};
        for (const QString &how : ways) {
            QTest::addRow("trailing blank, %s", qPrintable(how)) << "Тест пробел" << how << "за кв.м"
                                                                 << " Полностью.";
            QTest::addRow("empty defaults, %s", qPrintable(how)) << "Тест пусто" << how << ""
                                                                 << " Без покраски.";
            QTest::addRow("unknown defaults, %s", qPrintable(how)) << "Тест неизвестно" << how << ""
                                                                   << " Без покраски.";
        }
        QTest::addRow("piece, click") << "Балясина"
                                      << "click"
                                      << "за шт."
                                      << " Штучно.";
        QTest::addRow("running metres, enter") << "Поручень"
                                               << "enter"
                                               << "за пог.м"
                                               << " Погонные метры.";
        // Down then Up comes back to the same product and takes nothing, so the starting "за шт."
        // and " Верх." stay.
        QTest::addRow("arrow keys take nothing") << "Тест пусто"
                                                 << "arrows"
                                                 << "за шт."
                                                 << " Верх.";
    }

    void productDefaults()
    {
        QFETCH(QString, product);
        QFETCH(QString, how);
        QFETCH(QString, priceType);
        QFETCH(QString, method);
        Selection s;
        QVERIFY(s.open());
        NewCardForm &card = s.card;
        // Items 1 and 3, "за шт." and " Верх.", make a taken default visible as a change.
        card.cbb3->setCurrentIndex(1);
        card.cbb1->setCurrentIndex(3);
        s.product(product);
        if (how == "click") {
            clickCell(card.dbgrdh1, "fproduct_sign");
        } else if (how == "enter") {
            press(Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), card.e_quntity);
        } else if (how == "leave") {
            // Moving the focus away from the products grid counts as leaving it.
            card.e_width->setFocus();
        } else {
            press(Qt::Key_Down);
            press(Qt::Key_Up);
        }
        QCOMPARE(card.cbb3->currentText(), priceType);
        QCOMPARE(card.cbb1->currentText(), method);
        // Even the empty price type is one of cbb3's items, so chosenItem has a value in every
        // row.
        QCOMPARE(NewCardForm::chosenItem(card.cbb3).has_value(), true);
    }

    // A product's filter lists narrow the materials and paints lists to their ids,
    // bound to the statement; an empty list leaves them alone on a click and shows
    // every record on Enter, and neither touches the "Фильтр" boxes.
    void productFilters_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("product");
        QTest::addColumn<QStringList>("materials");
        QTest::addColumn<int>("paints");
        QTest::addColumn<bool>("boxes");
        QTest::addRow("click") << "click"
                               << "Тест фильтр" << QStringList{"Фанера 18 мм", "Фанера 24 мм", "Фанера 40 мм"} << 2
                               << true;
        QTest::addRow("enter") << "enter"
                               << "Тест фильтр" << QStringList{"Фанера 18 мм", "Фанера 24 мм", "Фанера 40 мм"} << 2
                               << true;
        QTest::addRow("empty list, click")
            << "click"
            << "Тест пусто" << QStringList{"Фанера 18 мм", "Фанера 24 мм", "Фанера 40 мм"} << 2 << true;
        QTest::addRow("blank list, enter") << "enter"
                                           << "Заглушка торцевая" << QStringList{} << 10 << true;
    }

    void productFilters()
    {
        QFETCH(QString, how);
        QFETCH(QString, product);
        QFETCH(QStringList, materials);
        QFETCH(int, paints);
        QFETCH(bool, boxes);
        Selection s;
        QVERIFY(s.open());
        NewCardForm &card = s.card;
        // The first narrowing turns ' 4,1, 3 ' into a statement with three placeholders and the
        // bound values 4, 1, 3: blanks dropped, order kept.
        s.product("Тест фильтр");
        clickCell(card.dbgrdh1, "fproduct_sign");
        QCOMPARE(s.data.materials.statement(), statements::materialsWithIds(3));
        QCOMPARE(s.data.materials.boundValues(), (QVariantList{4, 1, 3}));

        // Then the row's product is taken, by a click or by Enter on the grid.
        s.product(product);
        if (how == "click") {
            clickCell(card.dbgrdh1, "fproduct_sign");
        } else {
            card.dbgrdh1->setFocus();
            press(Qt::Key_Return);
        }
        // An empty expected list stands for the full list of 19 materials.
        if (materials.isEmpty())
            QCOMPARE(s.data.materials.recordCount(), 19);
        else
            QCOMPARE(names(s.data.materials, "fmaterial_name"), materials);
        // 2 paints under the ids 6,7 of "Тест фильтр", 10 when every paint is shown.
        QCOMPARE(s.data.paints.recordCount(), paints);
        // boxes is true in every row, kept from the first narrowing.
        QCOMPARE(card.chbx_fltr_mat->isChecked(), boxes);
        QCOMPARE(card.chbx_fltr_paint->isChecked(), boxes);
        QVERIFY(s.app.dialogs.shown.isEmpty());
    }

    // A filter list that is not a list of ids never reaches the statement: it is
    // refused with the general error report, and the grid stays empty.
    void malformedFilterRefused()
    {
        Selection s;
        QVERIFY(s.open());
        s.product("Тест плохой фильтр");
        clickCell(s.card.dbgrdh1, "fproduct_sign");
        // Exactly one error dialog, whose text quotes the refused filter "1,2;3".
        QCOMPARE(s.app.dialogs.shown.size(), 1);
        QCOMPARE(s.app.dialogs.shown.at(0).kind, QStringLiteral("error"));
        QVERIFY(s.app.dialogs.shown.at(0).text.contains("1,2;3"));
        // The refusal leaves the materials list closed, so its grid shows no rows and the box
        // stays clear.
        QVERIFY(!s.data.materials.isOpen());
        QCOMPARE(s.card.dbgrdh2->model()->rowCount(), 0);
        QVERIFY(!s.card.chbx_fltr_mat->isChecked());
        // The paint filter, after the refused one, is not tried.
        QCOMPARE(s.data.paints.statement(), statements::kPaintsByName);
        // The paints list keeps kPaintsByName with all 10 paints, as open() left it.
        QCOMPARE(s.data.paints.recordCount(), 10);

        // "Открыть подбор" brings the full list back.
        s.main.specification->btn_podbor->click();
        // Reopening opens the materials list again with all 19 records.
        QCOMPARE(s.data.materials.recordCount(), 19);
    }

    void filterBoxes()
    {
        Selection s;
        QVERIFY(s.open());
        NewCardForm &card = s.card;
        List &materials = s.data.materials;

        // Ticking by hand narrows nothing.
        card.chbx_fltr_mat->click();
        QVERIFY(card.chbx_fltr_mat->isChecked());
        // The materials list keeps the statement ordered by name that open() set.
        QCOMPARE(materials.recordCount(), 19);
        QCOMPARE(materials.statement(), statements::kMaterialsByName);

        // Sorting a narrowed grid keeps the filter.
        s.product("Тест фильтр");
        clickCell(card.dbgrdh1, "fproduct_sign");
        QCOMPARE(names(materials, "fmaterial_name"), (QStringList{"Фанера 18 мм", "Фанера 24 мм", "Фанера 40 мм"}));
        // The click point is the middle of the sign column's header section, in viewport
        // coordinates.
        QHeaderView *titles = card.dbgrdh2->horizontalHeader();
        const int sign = materials.fieldIndex("fmaterial_sign");
        QTest::mouseClick(
            titles->viewport(), Qt::LeftButton, {},
            {titles->sectionViewportPosition(sign) + titles->sectionSize(sign) / 2, titles->height() / 2});
        // Sorting by the sign keeps the three filtered records and stores fmaterial_sign as the
        // shared search column.
        QCOMPARE(materials.recordCount(), 3);
        QCOMPARE(card.selectionSearch.column, QStringLiteral("fmaterial_sign"));

        // Clearing shows every material in the database's own order, on the first one.
        card.chbx_fltr_mat->click();
        QCOMPARE(materials.statement(), statements::kMaterials);
        QCOMPARE(materials.recordCount(), 19);
        QCOMPARE(materials.text(0, "fmaterial_name"), QStringLiteral("Фанера 18 мм"));
        // In the database's order the fifth record is Щит сосна 40 мм, which name order would not
        // put there.
        QCOMPARE(materials.text(4, "fmaterial_name"), QStringLiteral("Щит сосна 40 мм"));
        QCOMPARE(materials.row(), 0);
        // The paint filter stays until its own box is cleared: 2 paints, then all 10 under
        // kPaints.
        QCOMPARE(s.data.paints.recordCount(), 2);
        card.chbx_fltr_paint->click();
        QCOMPARE(s.data.paints.statement(), statements::kPaints);
        QCOMPARE(s.data.paints.recordCount(), 10);

        // Enter in a "Фильтр" box goes on to the paint grid.
        card.chbx_fltr_mat->setFocus();
        press(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), card.dbgrdh3);
        QVERIFY(s.app.dialogs.shown.isEmpty());
    }

    void sizeFieldsOnLeaving_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("left");
        // typed is keyed in, shown is the text while the field has focus, left is the text after
        // Tab. While typing, a point becomes a comma and a letter a blank; leaving drops blanks
        // and puts 0 before a leading comma, so 1.2a5 shows 1,2 5 and leaves 1,25.
        QTest::addRow("leading comma") << "e_length"
                                       << ",25"
                                       << ",25"
                                       << "0,25";
        QTest::addRow("inner blank") << "e_width"
                                     << "1 5"
                                     << "1 5"
                                     << "15";
        QTest::addRow("point and letter") << "e_thick"
                                          << "1.2a5"
                                          << "1,2 5"
                                          << "1,25";
        QTest::addRow("blanks only") << "e_length"
                                     << "  "
                                     << "  "
                                     << "";
        // The quantity keeps digits only: its comma also shows as a blank, so 2,5 shows 2 5 and
        // leaves 25, and x3y leaves 3.
        QTest::addRow("quantity comma") << "e_quntity"
                                        << "2,5"
                                        << "2 5"
                                        << "25";
        QTest::addRow("quantity letters") << "e_quntity"
                                          << "x3y"
                                          << " 3 "
                                          << "3";
    }

    void sizeFieldsOnLeaving()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, left);
        Selection s;
        QVERIFY(s.open());
        // The field is found by its object name from the data row.
        auto *edit = s.card.findChild<QLineEdit *>(field);
        QVERIFY(edit);
        edit->setFocus();
        // Clearing removes the starting "0" so that it does not join the typed text.
        edit->clear();
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), shown);
        // Tab must take the focus out of the field; that leave is what cleans the text.
        press(Qt::Key_Tab);
        QVERIFY(!edit->hasFocus());
        QCOMPARE(edit->text(), left);
    }

    // The quantity has no comma rule: a ,5 put into it stays as it is.
    void quantityKeepsLeadingComma()
    {
        Selection s;
        QVERIFY(s.open());
        s.card.e_quntity->setFocus();
        // setText skips the changes made while typing, which would turn the comma into a blank;
        // leaving only trims the outer blanks and adds no 0.
        s.card.e_quntity->setText(QStringLiteral(" ,5 "));
        s.card.e_length->setFocus();
        QCOMPARE(s.card.e_quntity->text(), QStringLiteral(",5"));
    }

    void productConfirmationNeedsSizes_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ticked");
        // Fields not set keep their starting "0", which counts as given; an empty or all-blank
        // size refuses the tick with "Не задан размер".
        QTest::addRow("all given") << "e_width"
                                   << "0,3" << true;
        QTest::addRow("length empty") << "e_length"
                                      << "" << false;
        QTest::addRow("width empty") << "e_width"
                                     << "" << false;
        QTest::addRow("thickness blanks") << "e_thick"
                                          << "   " << false;
    }

    void productConfirmationNeedsSizes()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, ticked);
        Selection s;
        QVERIFY(s.open());
        s.card.findChild<QLineEdit *>(field)->setText(text);
        s.card.chbx_product->setFocus();
        // Space ticks the box as the keyboard would, so the size check runs.
        press(Qt::Key_Space);
        QCOMPARE(s.card.chbx_product->isChecked(), ticked);
        QCOMPARE(s.app.dialogs.messages(), ticked ? QStringList{} : QStringList{"Не задан размер"});
    }

    void plywoodThickness_data()
    {
        QTest::addColumn<QString>("material");
        QTest::addColumn<bool>("enter");
        QTest::addColumn<QString>("thickness");
        QTest::addRow("plywood, click") << "Фанера 18 мм" << false << "0,018";
        QTest::addRow("plywood, enter") << "Фанера 18 мм" << true << "0,018";
        QTest::addRow("no plywood, click") << "Щит сосна 40 мм" << false << "0,5";
        QTest::addRow("no plywood, enter") << "Щит сосна 40 мм" << true << "0,5";
    }

    void plywoodThickness()
    {
        QFETCH(QString, material);
        QFETCH(bool, enter);
        QFETCH(QString, thickness);
        Selection s;
        QVERIFY(s.open());
        // Thickness and width start at values the plywood rule would change, so the result shows
        // whether it ran and that it touched only the thickness.
        s.card.e_thick->setText(QStringLiteral("0,5"));
        s.card.e_width->setText(QStringLiteral("0,7"));
        s.material(material);
        if (enter) {
            s.card.dbgrdh2->setFocus();
            press(Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), s.card.chbx_material);
        } else {
            clickCell(s.card.dbgrdh2, "fmaterial_sign");
        }
        // Фанера 18 мм gives 0,018 by click or by Enter; Щит сосна 40 мм is not plywood and leaves
        // 0,5, though its name holds a size as well.
        QCOMPARE(s.card.e_thick->text(), thickness);
        QCOMPARE(s.card.e_width->text(), QStringLiteral("0,7"));
        QCOMPARE(s.cell(5), QString());
    }

    // The add by price type and painting method, chosen from the boxes' items or
    // typed into them, against the worked line of 2 × 1,2 × 0,3 × 0,04.
    void addPricesLine_data()
    {
        QTest::addColumn<QString>("material");
        QTest::addColumn<QString>("priceType");  // an item's text, or "typed:" and the text typed
        QTest::addColumn<QString>("paint");
        QTest::addColumn<QString>("method");
        // cells replaces the worked line's expected cells by column; only columns in the merged
        // map are checked.
        QTest::addColumn<Cells>("cells");
        const QString board = "Фанера 40 мм";
        const QString lacquer = "Лак паркетный полуматовый";
        const QString oil = "Масло с твёрдым воском";
        // 1,11 × 200 = 222,00, and 648,00 + 222,00 = 870,00.
        QTest::addRow("top, edges, overhangs") << board << "за кв.м" << lacquer << " Верх, торцы, вылеты."
                                               << Cells{{16, "1,11"}, {15, "200"}, {18, "222,00"}, {8, "870,00"}};
        // The painted area equals the area, 0,72: 0,72 × 200 = 144,00 and 648,00 + 144,00 =
        // 792,00.
        QTest::addRow("top") << board << "за кв.м" << lacquer << " Верх."
                             << Cells{{16, "0,72"}, {18, "144,00"}, {8, "792,00"}};
        // 2,40 is 2 × 1,2; at the oil's 150 that is 360,00, and 648,00 + 360,00 = 1 008,00.
        QTest::addRow("running metres") << board << "за кв.м" << oil << " Погонные метры."
                                        << Cells{
                                               {16, "2,40"}, {15, "150"}, {18, "360,00"}, {8, "1" + kNbsp + "008,00"}};
        // The painted amount is the quantity, "2 шт."; at 60 it costs 120,00, and 648,00 + 120,00
        // = 768,00.
        QTest::addRow("pieces") << board << "за кв.м" << oil << " Штучно."
                                << Cells{{16, "2 шт."}, {15, "60"}, {18, "120,00"}, {8, "768,00"}};
        // No painting puts the method into both the paint and method columns and keeps the paint's
        // text in column 14. It writes 0,00 as price, area and cost, so the total is the material
        // cost alone.
        QTest::addRow("no painting") << board << "за кв.м" << lacquer << " Без покраски."
                                     << Cells{{13, " Без покраски."}, {14, "ЛП-2К"}, {15, "0,00"},  {16, "0,00"},
                                              {17, " Без покраски."}, {18, "0,00"},  {8, "648,00"}, {7, "648,00"}};
        // An empty price type leaves the three material cells empty, so the total is the painting
        // cost, 336,00.
        QTest::addRow("empty price type") << board << "" << lacquer << " Полностью."
                                          << Cells{{11, ""}, {12, ""}, {7, ""}, {18, "336,00"}, {8, "336,00"}};
        // A typed price type matching no item is written as typed but gives no material price or
        // cost.
        QTest::addRow("typed price type") << board << "typed:за метр" << lacquer << " Полностью."
                                          << Cells{{11, "за метр"}, {12, ""}, {7, ""}, {8, "336,00"}};
        // A typed method keeps the paint's name and writes 0,00 as the painted area, but leaves
        // the paint price, painting cost and total empty.
        QTest::addRow("typed method") << board << "за кв.м" << lacquer << "typed:Покраска"
                                      << Cells{{17, "Покраска"}, {16, "0,00"}, {13, lacquer}, {15, ""},
                                               {18, ""},         {8, ""},      {7, "648,00"}};
        // With no paint price written, the painting cost is 0,00 and the total is the material
        // cost, 648,00.
        QTest::addRow("paint price empty") << board << "за кв.м" << lacquer << " Погонные метры."
                                           << Cells{{16, "2,40"}, {15, ""}, {18, "0,00"}, {8, "648,00"}};
        // With "за шт." no material price is found: price and cost are 0,00 and the total is the
        // painting cost.
        QTest::addRow("material price empty") << board << "за шт." << lacquer << " Полностью."
                                              << Cells{{11, "за шт."}, {12, "0,00"}, {7, "0,00"}, {8, "336,00"}};
        // 2,40 × 1 250,00 = 3 000,00, and 3 000,00 + 336,00 = 3 336,00.
        QTest::addRow("running metre price") << "Щит бук 40 мм"
                                             << "за пог.м" << lacquer << " Полностью."
                                             << Cells{{11, "за пог.м"},
                                                      {12, "1" + kNbsp + "250,00"},
                                                      {7, "3" + kNbsp + "000,00"},
                                                      {8, "3" + kNbsp + "336,00"}};
        // The stored 1 234,567 is cut to 1 234,56: 0,72 × 1 234,56 = 888,88 and 1,68 × 1 234,56 =
        // 2 074,06, summing to 2 962,94, while column 15 shows the paint's price text as stored.
        QTest::addRow("grouped prices with three decimals") << "Брус клееный"
                                                            << "за кв.м"
                                                            << "Лак тестовый"
                                                            << " Полностью."
                                                            << Cells{{12, "1" + kNbsp + "234,56"},
                                                                     {7, "888,88"},
                                                                     {15, "1 234,567"},
                                                                     {18, "2" + kNbsp + "074,06"},
                                                                     {8, "2" + kNbsp + "962,94"}};
    }

    void addPricesLine()
    {
        QFETCH(QString, material);
        QFETCH(QString, priceType);
        QFETCH(QString, paint);
        QFETCH(QString, method);
        QFETCH(Cells, cells);
        Selection s;
        QVERIFY(s.open());
        s.workedLine();
        s.material(material);
        s.paint(paint);
        const QList<QPair<QComboBox *, QString>> boxes = {{s.card.cbb3, priceType}, {s.card.cbb1, method}};
        for (const auto &[box, choice] : boxes) {
            // A typed choice replaces the whole edit text and must match no item, so chosenItem
            // has no value.
            if (choice.startsWith("typed:")) {
                box->setFocus();
                box->lineEdit()->selectAll();
                typeText(box, choice.mid(6));
                QCOMPARE(box->currentText(), choice.mid(6));
                QVERIFY(!NewCardForm::chosenItem(box));
            } else {
                // A text missing from the box would give index -1, which the QCOMPARE below
                // catches.
                box->setCurrentIndex(box->findText(choice, Qt::MatchExactly));
                QCOMPARE(box->currentText(), choice);
            }
        }
        s.card.BitBtn1->setFocus();
        press(Qt::Key_Return);

        QVERIFY(s.app.dialogs.shown.isEmpty());
        // The worked line's cells; columns 10 and 14 are left out and so go unchecked unless a row
        // adds them.
        Cells expected = {{0, "Ступень прямая"}, {1, "СТ-1"},    {2, "2"},      {3, "1,2"},    {4, "0,3"},
                          {5, "0,04"},           {6, "0,72"},    {7, "648,00"}, {8, "984,00"}, {9, material},
                          {11, "за кв.м"},       {12, "900,00"}, {13, paint},   {15, "200"},   {16, "1,68"},
                          {17, method},          {18, "336,00"}};
        for (auto cell = cells.cbegin(); cell != cells.cend(); ++cell)
            expected[cell.key()] = cell.value();
        // On a mismatch the column and its actual text are printed.
        for (auto cell = expected.cbegin(); cell != expected.cend(); ++cell)
            QVERIFY2(s.cell(cell.key()) == cell.value(),
                     qPrintable(QStringLiteral("column %1: %2").arg(cell.key()).arg(s.cell(cell.key()))));
        // Exactly one product is listed as added.
        QCOMPARE(s.card.ListBox1->count(), 1);
    }

    // A failing step leaves the cells written before it and nothing else changes:
    // the boxes stay ticked, the lists keep their filter, nothing is listed as added.
    void addFailure_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("material");
        QTest::addColumn<QString>("paint");
        QTest::addColumn<QList<int>>("written");
        // written lists the columns filled when the add stops. A bad size stops it after the sizes
        // 0 to 5, and the material price "12,5р" after columns 6, 9, 10 and 11. The paint price
        // "двести" stops it after 13, 14, 16 and 17; the total in column 8 is never written.
        const QList<int> sizes = {0, 1, 2, 3, 4, 5};
        QTest::addRow("thickness with a point") << "e_thick"
                                                << "0.04"
                                                << "Фанера 40 мм"
                                                << "Лак паркетный полуматовый" << sizes;
        // The empty quantity is written too, as the empty text it is.
        QTest::addRow("quantity empty") << "e_quntity"
                                        << ""
                                        << "Фанера 40 мм"
                                        << "Лак паркетный полуматовый" << QList<int>{0, 1, 3, 4, 5};
        QTest::addRow("length with a letter") << "e_length"
                                              << "1,2м"
                                              << "Фанера 40 мм"
                                              << "Лак паркетный полуматовый" << sizes;
        // An empty field name keeps the worked sizes, so the failure comes from the chosen
        // record's price.
        QTest::addRow("material price") << ""
                                        << ""
                                        << "Брус битый"
                                        << "Лак паркетный полуматовый" << (sizes + QList<int>{6, 9, 10, 11});
        QTest::addRow("paint price") << ""
                                     << ""
                                     << "Фанера 40 мм"
                                     << "Лак битый" << (sizes + QList<int>{6, 7, 9, 10, 11, 12, 13, 14, 16, 17});
    }

    void addFailure()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, material);
        QFETCH(QString, paint);
        QFETCH(QList<int>, written);
        Selection s;
        QVERIFY(s.open());
        // Ticked "Фильтр" boxes, to see that a failure leaves them.
        s.card.chbx_fltr_mat->setChecked(true);
        s.card.chbx_fltr_paint->setChecked(true);
        s.workedLine();
        s.material(material);
        s.paint(paint);
        // Sizes are changed only in the rows that name a field.
        if (!field.isEmpty())
            s.card.findChild<QLineEdit *>(field)->setText(text);
        s.card.BitBtn1->setFocus();
        press(Qt::Key_Return);

        // Each failing step gives this same single message.
        QCOMPARE(s.app.dialogs.messages(), QStringList{"Возможно в справочнике некорректная расценка"});
        // Each column is either written and not empty or untouched and empty; the column number is
        // printed on a mismatch.
        for (int column = 0; column < 19; ++column)
            QVERIFY2(s.cell(column).isEmpty() != written.contains(column), qPrintable(QString::number(column)));
        // The line went into the empty first line: no row was added.
        QCOMPARE(s.main.specification->hyprgrd1->rowCount(), 2);
        for (QCheckBox *box : {s.card.chbx_product, s.card.chbx_material, s.card.chbx_paint, s.card.chbx_fltr_mat,
                               s.card.chbx_fltr_paint})
            QVERIFY2(box->isChecked(), qPrintable(box->objectName()));
        // The materials cursor stays on the chosen material, unlike after a complete add.
        QCOMPARE(s.data.materials.text("fmaterial_name"), material);
        QCOMPARE(s.card.ListBox1->count(), 0);
        QCOMPARE(QApplication::focusWidget(), s.card.BitBtn1);
    }

    // Every box must be ticked. The target row is taken first: with the first line
    // filled a row is added and stays, empty.
    void addNeedsConfirmation_data()
    {
        QTest::addColumn<bool>("product");
        QTest::addColumn<bool>("material");
        QTest::addColumn<bool>("paint");
        QTest::addColumn<bool>("firstLineFilled");
        QTest::addColumn<int>("rows");
        QTest::addRow("product clear, empty project") << false << true << true << false << 2;
        QTest::addRow("product clear") << false << true << true << true << 3;
        QTest::addRow("material clear") << true << false << true << true << 3;
        QTest::addRow("paint clear") << true << true << false << true << 3;
    }

    void addNeedsConfirmation()
    {
        QFETCH(bool, product);
        QFETCH(bool, material);
        QFETCH(bool, paint);
        QFETCH(bool, firstLineFilled);
        QFETCH(int, rows);
        Selection s;
        QVERIFY(s.open());
        if (firstLineFilled)
            s.main.specification->hyprgrd1->setCell(ProjectColumn::ProductName, 1, QStringLiteral("Косоур"));
        s.workedLine();
        // The confirmations are set after workedLine, which ticks all three.
        s.confirm(product, material, paint);
        s.card.BitBtn1->click();
        QCOMPARE(s.app.dialogs.messages(), QStringList{"Не подтвержден выбор!!"});
        QCOMPARE(s.main.specification->hyprgrd1->rowCount(), rows);
        QVERIFY(s.row(rows - 1).join(QString()).isEmpty());
        QCOMPARE(s.cell(ProjectColumn::ProductName, 1), firstLineFilled ? QStringLiteral("Косоур") : QString());
        QCOMPARE(s.card.ListBox1->count(), 0);
    }

    void linesFollowEachOther()
    {
        Selection s;
        QVERIFY(s.open());
        s.workedLine();
        s.card.BitBtn1->click();
        QCOMPARE(s.main.specification->hyprgrd1->rowCount(), 2);
        // A complete add clears the three confirmations, so they are ticked again before the
        // second add.
        s.confirm();
        s.card.BitBtn1->click();
        QCOMPARE(s.main.specification->hyprgrd1->rowCount(), 3);
        QCOMPARE(s.cell(ProjectColumn::ProductName, 2), QStringLiteral("Ступень прямая"));
        // The unfiltered list is on its first material after the add.
        QCOMPARE(s.cell(ProjectColumn::MaterialName, 2), QStringLiteral("Фанера 18 мм"));
        QCOMPARE(s.card.ListBox1->count(), 2);
        QCOMPARE(s.card.ListBox1->item(1)->text(), QStringLiteral("Ступень прямая"));
        QVERIFY(s.app.dialogs.shown.isEmpty());

        // clearAddedProducts empties the list of products added in this session.
        s.card.clearAddedProducts();
        QCOMPARE(s.card.ListBox1->count(), 0);
    }

    // "Открыть подбор" again: the ordered lists on their first records, the three
    // confirmations cleared, everything else as it was.
    void reopeningKeepsTheFields()
    {
        Selection s;
        QVERIFY(s.open());
        NewCardForm &card = s.card;
        s.workedLine();
        // The first add puts one product into ListBox1, which reopening keeps.
        card.BitBtn1->click();
        s.product("Тест фильтр");
        // This narrowing ticks both "Фильтр" boxes, and they stay ticked after reopening.
        clickCell(card.dbgrdh1, "fproduct_sign");
        // Item 3 is "за пог.м"; the method is set to a text matching no item.
        card.cbb3->setCurrentIndex(3);
        card.cbb1->setEditText(QStringLiteral("Своя покраска"));
        card.e_length->setText(QStringLiteral("2,5"));
        s.confirm();
        // The card is hidden so that btn_podbor has to show it again.
        card.hide();
        // As a recalculation leaves it: the shared list narrowed to one material.
        s.data.paints.close();
        s.data.paints.setStatement(QStringLiteral("select * from ttype_paints where fpaint_name=?"),
                                   {QStringLiteral("Эмаль белая")});
        s.data.paints.open();

        s.main.activateWindow();
        s.main.specification->btn_podbor->click();
        QVERIFY(QTest::qWaitForWindowActive(&card));
        QVERIFY(card.isVisible());
        // QTRY_COMPARE waits, as the focus can arrive after the window becomes active.
        QTRY_COMPARE(QApplication::focusWidget(), card.dbgrdh1);
        for (QCheckBox *box : {card.chbx_product, card.chbx_material, card.chbx_paint})
            QVERIFY(!box->isChecked());
        QVERIFY(card.chbx_fltr_mat->isChecked() && card.chbx_fltr_paint->isChecked());
        QCOMPARE(card.e_quntity->text(), QStringLiteral("2"));
        QCOMPARE(card.e_length->text(), QStringLiteral("2,5"));
        QCOMPARE(card.cbb3->currentText(), QStringLiteral("за пог.м"));
        QCOMPARE(card.cbb1->currentText(), QStringLiteral("Своя покраска"));
        QCOMPARE(card.ListBox1->count(), 1);

        const QList<QPair<List *, QString>> lists = {{&s.data.products, "fproduct_name"},
                                                     {&s.data.materials, "fmaterial_name"},
                                                     {&s.data.paints, "fpaint_name"}};
        // Each list holds more than 5 records, sorted by its name field, on its first record;
        // reopening replaced the narrowed paints and the product's filter although the boxes stay
        // ticked.
        for (const auto &[list, field] : lists) {
            QCOMPARE(list->recordCount() > 5, true);
            QStringList sorted = names(*list, field);
            std::sort(sorted.begin(), sorted.end());
            QCOMPARE(names(*list, field), sorted);
            QCOMPARE(list->row(), 0);
        }
        QCOMPARE(s.data.products.statement(), statements::kProductsByName);
        QCOMPARE(s.data.materials.statement(), statements::kMaterialsByName);
        QCOMPARE(s.data.paints.statement(), statements::kPaintsByName);
        // The widths are fitted: the first column 30 pixels, the name column to the longest name.
        QCOMPARE(card.dbgrdh2->widthAt(0), 30);
        // The name column is wider than that name's text advance in the card's font.
        QVERIFY(card.dbgrdh2->widthAt(1) > card.fontMetrics().horizontalAdvance("Балясина дуб фрезерованная"));
        QVERIFY(s.app.dialogs.shown.isEmpty());
    }

    // The three grids share one search text; Esc empties it and searches no further.
    void sharedSearch()
    {
        Selection s;
        QVERIFY(s.open());
        NewCardForm &card = s.card;
        // Right moves from the id to the name column, so the typed text searches names.
        press(Qt::Key_Right);
        // "По" finds Подступенок and makes fproduct_name the shared search column.
        typeText(card.dbgrdh1, QStringLiteral("По"));
        QCOMPARE(s.data.products.text("fproduct_name"), QStringLiteral("Подступенок"));
        QCOMPARE(card.selectionSearch.column, QStringLiteral("fproduct_name"));

        card.dbgrdh3->setFocus();
        // In the paints grid the typed "М" joins the shared text, giving "ПоМ", and the paints
        // cursor stays on record 0.
        press(Qt::Key_Right);
        typeText(card.dbgrdh3, QStringLiteral("М"));
        QCOMPARE(card.selectionSearch.text, QStringLiteral("ПоМ"));
        QCOMPARE(s.data.paints.row(), 0);
        press(Qt::Key_Escape);
        QCOMPARE(card.selectionSearch.text, QString());
        QCOMPARE(s.data.paints.row(), 0);
        // With the text emptied, "М" alone finds Масло с твёрдым воском.
        typeText(card.dbgrdh3, QStringLiteral("М"));
        QCOMPARE(s.data.paints.text("fpaint_name"), QStringLiteral("Масло с твёрдым воском"));
    }

    void f1BringsMainWindowForward()
    {
        Selection s;
        QVERIFY(s.open());
        // F1 in the card activates the main window, moves the focus to btn3 of its fields panel
        // and leaves Timer1 stopped.
        press(Qt::Key_F1);
        QVERIFY(QTest::qWaitForWindowActive(&s.main));
        QTRY_COMPARE(QApplication::focusWidget(), s.main.fields->btn3);
        QVERIFY(!s.main.Timer1->isActive());
    }

    void catalogueButtons_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addRow("admin") << "admin";
        QTest::addRow("order") << "order";
        // The role is passed as given: "Admin" differs from "admin" only in case, and the buttons
        // must work for it too.
        QTest::addRow("unknown role") << "Admin";
    }

    void catalogueButtons()
    {
        QFETCH(QString, role);
        Selection s(role);
        // BitBtn3 opens the products window, BitBtn4 the materials window and BitBtn2 the paints
        // window.
        const QList<QPair<QPushButton *, QWidget *>> buttons = {{s.card.BitBtn3, &s.app.windows->f_products},
                                                                {s.card.BitBtn4, &s.app.windows->f_materials},
                                                                {s.card.BitBtn2, &s.app.windows->f_paints}};
        for (const auto &[button, window] : buttons) {
            QVERIFY(button->isEnabled());
            QVERIFY(!window->isVisible());
            button->click();
            QVERIFY2(window->isVisible(), qPrintable(window->objectName()));
        }
        // The products and materials windows' grids are enabled in every role.
        QVERIFY(s.app.windows->f_products.dbgrdh1->isEnabled());
        QVERIFY(s.app.windows->f_materials.dbgrdh1->isEnabled());
    }
};

// QTEST_MAIN builds the QApplication and runs every private slot; the moc include is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestNewCard)
#include "tst_newcard.moc"
