/*
 * Tests the products catalogue window on an AppFixture database: its filter group boxes, buttons
 * and price-type combo boxes, how viewing a record fills the edit fields, how the material and
 * paint filter buttons change the stored filter columns, and how the main window's menu pm1 acts
 * on products. Each test builds its own fixture, so no state passes between tests. The window
 * keeps its own list ZQ_type_products beside the shared app.data.products, and several checks show
 * which of the two an action reads, moves or refreshes. Stored values are read back straight from
 * the ttype_products table rather than through either list.
 */
#include "appfixture.h"
#include "catalogues/cataloguemenu.h"
#include "db/list.h"
#include "widgets/datagrid.h"
#include "widgets/navigator.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>

namespace {

// Column order of the rows read back by stored(); the helper finds a column by its position in
// this list, so a column must be named here to be read.
const QStringList kColumns = {
    "fproduct_name",    "fproduct_sign",     "fproduct_type_price_mat", "fproduct_type_price_paint",
    "fproduct_comment", "fproduct_fltr_mat", "fproduct_fltr_paint"};

// Reads one column of the product with the given id from the database. app.stored returns the
// row's values in kColumns order, and indexOf maps the name to that position, e.g.
// "fproduct_fltr_mat" to 5.
QString stored(AppFixture &app, qint64 id, const QString &column)
{
    return app.stored("ttype_products", kColumns, id).value(kColumns.indexOf(column));
}

// Moves the list onto the product with exactly this name. On failure QVERIFY returns only from
// this helper, so the calling test goes on, though the failure is recorded.
void onProduct(List &list, const QString &name)
{
    QVERIFY(list.locate("fproduct_name", name, List::Match::Exact));
}

// Leaves the list open but without rows, which the button tests use for a catalogue with no
// current record. The condition id < 0 matches no row as long as every id is non-negative.
void emptyList(List &list, const QString &table)
{
    list.close();
    list.setStatement("select * from " + table + " where id < 0");
    list.open();
}

}  // namespace

class TestProducts : public QObject
{
    Q_OBJECT
private slots:
    // The common content is tested in tst_cataloguewindows; here the filter
    // buttons, the default boxes and the label that carries pm1.
    void windowContent()
    {
        AppFixture app;
        ProductsForm &form = app.windows->f_products;
        QCOMPARE(form.grpFilterMaterials->title(), QStringLiteral("Фильтр материалы"));
        QCOMPARE(form.grpFilterPaints->title(), QStringLiteral("Фильтр окраска"));
        QCOMPARE(form.btn_add_mat->text(), QStringLiteral("Добавить материал"));
        QCOMPARE(form.btn_add_mat->toolTip(), QStringLiteral("Добавить выбранный в таблице материалов"));
        QCOMPARE(form.btn_add_paint->text(), QStringLiteral("Добавить краску"));
        QCOMPARE(form.btn_add_paint->toolTip(), QStringLiteral("Добавить выбранный в таблице красок"));
        QCOMPARE(form.btn_clear_mat->text(), QStringLiteral("Очистить"));
        QCOMPARE(form.btn_clear_paint->text(), QStringLiteral("Очистить"));

        QStringList items;
        // Both combo boxes are editable and start on their first item; their texts are gathered
        // into one list, material price types first and painting methods after.
        for (QComboBox *combo : {form.cbb_mat, form.cbb_paint}) {
            QVERIFY(combo->isEditable());
            QCOMPARE(combo->currentIndex(), 0);
            for (int i = 0; i < combo->count(); ++i)
                items << combo->itemText(i);
        }
        // Each list begins with a blank item, and the painting methods carry a leading space,
        // which view() relies on when stored values are matched against them.
        QCOMPARE(items, QStringList({"", "за шт.", "за кв.м", "за пог.м", "", " Полностью.", " Верх, торцы, вылеты.",
                                     " Верх.", " Погонные метры.", " Штучно."}));

        // The label carries the main window's menu pm1.
        form.show();
        // The event is sent straight to the label with its local point and the matching global
        // point, so no real mouse is needed; the form is shown first so mapToGlobal gives screen
        // coordinates.
        QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(2, 2), form.lbl_defaults->mapToGlobal(QPoint(2, 2)));
        QCoreApplication::sendEvent(form.lbl_defaults, &menu);
        QVERIFY(app.main().context().pm1->isVisible());
        app.main().context().pm1->hide();
    }

    void view_data()
    {
        QTest::addColumn<QString>("priceType");
        QTest::addColumn<QString>("paintingMethod");
        QTest::addColumn<int>("matItem");
        QTest::addColumn<int>("paintItem");
        // Each row gives the stored price type and painting method and the combo indexes viewing
        // must select. Blanks around a text are ignored on both sides: "  Штучно. " selects item
        // 5, " Штучно.", and "Верх." selects item 3, " Верх.". A text matching no item selects the
        // blank item 0.
        QTest::newRow("stored without the blank") << "за пог.м"
                                                  << "Верх." << 3 << 3;
        QTest::newRow("blanks around") << " за шт. "
                                       << "  Штучно. " << 1 << 5;
        QTest::newRow("typed texts match no item") << "за метр"
                                                   << "Лак" << 0 << 0;
        QTest::newRow("empty") << ""
                               << "" << 0 << 0;
    }
    void view()
    {
        QFETCH(QString, priceType);
        QFETCH(QString, paintingMethod);
        QFETCH(int, matItem);
        QFETCH(int, paintItem);
        AppFixture app;
        ProductsForm &form = app.windows->f_products;
        QSqlQuery query(app.data.db.connection());
        // Name, sign and comment are written with blanks around them to show that viewing trims
        // them.
        query.prepare(
            "insert into ttype_products (fproduct_name, fproduct_sign, fproduct_comment,"
            " fproduct_type_price_mat, fproduct_type_price_paint) values (' Ящик ', ' Я ', ' к ', ?, ?)");
        query.addBindValue(priceType);
        query.addBindValue(paintingMethod);
        QVERIFY(query.exec());
        // Both combos are moved off their defaults first, the paint one to a typed text, so the
        // checks below prove viewing sets them instead of leaving them as they were.
        form.cbb_mat->setCurrentIndex(2);
        form.cbb_paint->setEditText("набрано");
        // Reopened so the own list sees the row inserted through the separate query.
        form.ZQ_type_products.reopen();
        onProduct(form.ZQ_type_products, " Ящик ");
        form.PopupMenu1->viewAction->trigger();
        QCOMPARE(form.e_product_name->text(), QStringLiteral("Ящик"));
        QCOMPARE(form.e_product_sign->text(), QStringLiteral("Я"));
        QCOMPARE(form.e_product_comment->text(), QStringLiteral("к"));
        QCOMPARE(form.cbb_mat->currentIndex(), matItem);
        QCOMPARE(form.cbb_paint->currentIndex(), paintItem);
        // The edit text typed before is replaced by the chosen item's own text, blank item
        // included.
        QCOMPARE(form.cbb_paint->currentText(), form.cbb_paint->itemText(paintItem));
    }

    void filterButtonsActOnTheSharedLists()
    {
        AppFixture app;
        ProductsForm &form = app.windows->f_products;
        form.show();
        List &own = form.ZQ_type_products;
        List &shared = app.data.products;
        // The own list and the shared list are put on different products; the buttons must change
        // the one current in the shared list, Подступенок.
        onProduct(own, "Балясина");
        onProduct(shared, "Подступенок");
        const qint64 id = shared.integer("id");
        // The buttons take the material and paint current in the shared materials and paints
        // lists.
        QVERIFY(app.data.materials.locate("fmaterial_name", "Щит дуб 40 мм", List::Match::Exact));
        QVERIFY(app.data.paints.locate("fpaint_name", "Эмаль белая", List::Match::Exact));

        QTest::mouseClick(form.btn_add_mat, Qt::LeftButton);
        // The material is appended to the product's comma-separated filter; afterwards both lists
        // stand on the product and the own list shows the new value, so this button refreshes
        // both.
        QCOMPARE(stored(app, id, "fproduct_fltr_mat"), QStringLiteral("1,2,3,9,7"));
        QCOMPARE(shared.integer("id"), id);
        QCOMPARE(own.integer("id"), id);
        QCOMPARE(own.text("fproduct_fltr_mat"), QStringLiteral("1,2,3,9,7"));

        // The paint button refreshes only the shared list.
        own.first();
        QTest::mouseClick(form.btn_add_paint, Qt::LeftButton);
        QCOMPARE(stored(app, id, "fproduct_fltr_paint"), QStringLiteral("1,6,7,6"));
        QCOMPARE(shared.text("fproduct_fltr_paint"), QStringLiteral("1,6,7,6"));
        // The own list stays on row 0 where first() put it, so the paint button neither moves nor
        // rereads it.
        QCOMPARE(own.row(), 0);
        QVERIFY(own.locate("id", QString::number(id), List::Match::Exact));
        // The own list still holds the value from before the paint was added, since only the
        // shared list was refreshed.
        QCOMPARE(own.text("fproduct_fltr_paint"), QStringLiteral("1,6,7"));

        // Cleared to a blank; the next material is then the whole list.
        QTest::mouseClick(form.btn_clear_mat, Qt::LeftButton);
        // Clearing stores a single space, not an empty string.
        QCOMPARE(stored(app, id, "fproduct_fltr_mat"), QStringLiteral(" "));
        QTest::mouseClick(form.btn_add_mat, Qt::LeftButton);
        // With the filter blank, adding gives just the material's value instead of appending to "
        // ".
        QCOMPARE(stored(app, id, "fproduct_fltr_mat"), QStringLiteral("7"));
        QTest::mouseClick(form.btn_clear_paint, Qt::LeftButton);
        QCOMPARE(stored(app, id, "fproduct_fltr_paint"), QStringLiteral(" "));
        QCOMPARE(own.text("fproduct_fltr_paint"), QStringLiteral(" "));
        // None of these actions opened a dialog.
        QVERIFY(app.dialogs.shown.isEmpty());
    }

    void filterButtonsWithoutCurrentRecord_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("emptied");
        QTest::addColumn<QString>("message");
        // Each row names the button, the table whose shared list is emptied and the one message
        // expected; btn_clear_paint is tried only in the row without a product.
        QTest::newRow("material, no product") << "btn_add_mat"
                                              << "ttype_products"
                                              << "Не выбран (не создан) продукт";
        QTest::newRow("paint, no product") << "btn_add_paint"
                                           << "ttype_products"
                                           << "Не выбран (не создан) продукт";
        QTest::newRow("clear, no product") << "btn_clear_paint"
                                           << "ttype_products"
                                           << "Не выбран (не создан) продукт";
        QTest::newRow("no material") << "btn_add_mat"
                                     << "ttype_materials"
                                     << "Не выбран (не создан) материал";
        QTest::newRow("no paint") << "btn_add_paint"
                                  << "ttype_paints"
                                  << "Не выбрана (не создана) краска";
    }
    void filterButtonsWithoutCurrentRecord()
    {
        QFETCH(QString, button);
        QFETCH(QString, emptied);
        QFETCH(QString, message);
        AppFixture app;
        ProductsForm &form = app.windows->f_products;
        form.show();
        List *lists[] = {&app.data.products, &app.data.materials, &app.data.paints};
        for (List *list : lists) {
            // The table name is mapped to its list's name: "ttype_products".mid(6) is "products",
            // giving "ZQ_type_products". Only the matching list is emptied.
            if (list->name() == "ZQ_type_" + emptied.mid(6))
                emptyList(*list, emptied);
        }
        QSqlQuery before(app.data.db.connection());
        // All filter values joined into one string, taken before and after the click, so a write
        // to any product's filters would change it.
        before.exec("select group_concat(fproduct_fltr_mat || '|' || fproduct_fltr_paint, ';') from ttype_products");
        before.next();
        // findChild looks the button up by object name, which must equal the name in the data row.
        QTest::mouseClick(form.findChild<QPushButton *>(button), Qt::LeftButton);
        // Exactly one message, and the stored filters are unchanged.
        QCOMPARE(app.dialogs.messages(), QStringList({message}));
        QSqlQuery after(app.data.db.connection());
        after.exec("select group_concat(fproduct_fltr_mat || '|' || fproduct_fltr_paint, ';') from ttype_products");
        after.next();
        QCOMPARE(after.value(0).toString(), before.value(0).toString());
    }

    void searchIgnoresTheFilterColumns()
    {
        AppFixture app;
        ProductsForm &form = app.windows->f_products;
        form.show();
        List &own = form.ZQ_type_products;
        QAbstractItemModel *model = form.dbgrdh1->model();
        // Keys typed in a filter column are ignored: "1" would find Балясина (13,14,15)
        // in the materials filter and Косоур (1,2,3,4,5) in the paints filter.
        for (const char *filter : {"fproduct_fltr_mat", "fproduct_fltr_paint"}) {
            // The grid's model rows follow the list's rows, so a cursor on model row 6 makes row 6
            // of the list current.
            form.dbgrdh1->setCurrentIndex(model->index(6, own.fieldIndex(filter)));
            QTest::keyClick(form.dbgrdh1, Qt::Key_1);
            QCOMPARE(own.row(), 6);
        }
        // In the name column "П" finds Площадка.
        form.dbgrdh1->setCurrentIndex(model->index(0, own.fieldIndex("fproduct_name")));
        // The Cyrillic letter is sent as text with Key_unknown, since it has no Qt::Key value;
        // with the cursor in the name column on row 0 it moves the list to Площадка.
        QTest::sendKeyEvent(QTest::Click, form.dbgrdh1, Qt::Key_unknown, QStringLiteral("П"), Qt::NoModifier);
        QCOMPARE(own.text("fproduct_name"), QStringLiteral("Площадка"));
    }

    void pm1ActsOnTheSharedProduct_data()
    {
        QTest::addColumn<bool>("yes");
        // The delete is run once answered Yes and once No.
        QTest::newRow("Yes") << true;
        QTest::newRow("No") << false;
    }
    void pm1ActsOnTheSharedProduct()
    {
        QFETCH(bool, yes);
        AppFixture app;
        ProductsForm &form = app.windows->f_products;
        List &own = form.ZQ_type_products;
        List &shared = app.data.products;
        // The own list stands on Балясина and the shared one on Поручень; pm1 belongs to the main
        // window and must act on the shared one.
        onProduct(own, "Балясина");
        onProduct(shared, "Поручень");
        const qint64 id = shared.integer("id");

        app.main().context().pm1->viewAction->trigger();
        // Viewing through pm1 fills the window's fields from Поручень, with both combos set to its
        // price type and painting method.
        QCOMPARE(form.e_product_name->text(), QStringLiteral("Поручень"));
        QCOMPARE(form.cbb_mat->currentText(), QStringLiteral("за пог.м"));
        QCOMPARE(form.cbb_paint->currentText(), QStringLiteral(" Погонные метры."));

        // The queued answer is taken by the confirmation that deleteAction shows.
        app.dialogs.answers.enqueue(yes);
        app.main().context().pm1->deleteAction->trigger();
        QCOMPARE(app.dialogs.shown.first().caption, QStringLiteral("Удаление записи"));
        QCOMPARE(app.dialogs.shown.first().text, QStringLiteral("Удалить выбранную в таблице запись?"));
        // The message after the answer differs for Yes and No.
        QCOMPARE(app.dialogs.messages(), QStringList({yes ? "Запись  удалена" : "Удаление отменено"}));
        QCOMPARE(app.stored("ttype_products", kColumns, id).isEmpty(), yes);
        // After Yes the shared list holds 9 records and stands on row 0; after No it keeps 10 and
        // stays off row 0.
        QCOMPARE(shared.recordCount(), yes ? 9 : 10);
        QCOMPARE(shared.row() == 0, yes);
        // The window's own list is not reopened and still shows the product.
        QCOMPARE(own.recordCount(), 10);
        QCOMPARE(own.text("fproduct_name"), QStringLiteral("Балясина"));
    }

    // The window's own commands on an empty catalogue: tst_cataloguewindows.
    void pm1OnAnEmptyCatalogueSaysNoRecord()
    {
        // A fixture on an empty database, so pm1 has no current product.
        AppFixture app(AppFixture::Database::Empty);
        ProductsForm &form = app.windows->f_products;
        form.show();
        // A typed name that must survive both actions.
        form.e_product_name->setText("Ступень");
        app.main().context().pm1->deleteAction->trigger();
        app.main().context().pm1->viewAction->trigger();
        // Each action shows the same single message, and viewing leaves the edit field as typed.
        QCOMPARE(app.dialogs.messages(), QStringList(2, "Не выбрана запись в таблице"));
        QCOMPARE(app.dialogs.shown.size(), 2);
        QCOMPARE(form.e_product_name->text(), QStringLiteral("Ступень"));
    }
};

// QTEST_MAIN creates the application object and runs every private slot; the .moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestProducts)
#include "tst_products.moc"
