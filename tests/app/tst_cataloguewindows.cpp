/*
 * Data-driven Qt Test cases run each catalogue-window behaviour once per window, each row on a
 * fresh AppFixture and the CatalogueWindow handle that catalogueWindow returns for it. A test
 * fetches its row, opens the window, and drives it through the handle's edits, grid, navigator and
 * menu, or by synthesized keys and clicks. It then checks the window, its working and shared
 * lists, the stored table (read through app.stored and app.count) and the dialogs the fixture
 * recorded. Answers to question dialogs are queued in app.dialogs.answers before the click that
 * asks, so queueing must come first. Expected record counts rest on demoCount.
 */
#include "appfixture.h"
#include "cataloguewindow.h"

#include <QHeaderView>
#include <QLabel>

// What the three catalogue windows share, one row per window where they differ.
// Each window's own commands are tested beside it (tst_materials, tst_paints,
// tst_products).

namespace {

// The demo database's records per catalogue.
int demoCount(Catalogue catalogue)
{
    // Products leaves the switch and reaches the final return, so it counts 10, as does any
    // Catalogue value the switch does not name; materials count 17 and paints 8.
    switch (catalogue) {
    case Catalogue::Materials:
        return 17;
    case Catalogue::Paints:
        return 8;
    case Catalogue::Products:
        break;
    }
    return 10;
}

// A column's texts: "<before>" stands for the record's stored text before the command.
QStringList expectedTexts(const QStringList &expected, const QStringList &before)
{
    // Copies expected and replaces each "<before>" entry with the text at the same index of
    // before; before.value(i) gives a default QString when before is shorter. Example: expected
    // {"<before>", " М'1"} with before {"Масло", "М"} gives {"Масло", " М'1"}.
    QStringList texts = expected;
    for (int i = 0; i < texts.size(); ++i) {
        if (texts.at(i) == QLatin1String("<before>"))
            texts[i] = before.value(i);
    }
    return texts;
}

// One row per catalogue window, the catalogue alone.
void everyCatalogue()
{
    // Shared _data body for tests whose only column is the catalogue, so the test runs three
    // times: materials, paints, products.
    QTest::addColumn<Catalogue>("catalogue");
    QTest::newRow("materials") << Catalogue::Materials;
    QTest::newRow("paints") << Catalogue::Paints;
    QTest::newRow("products") << Catalogue::Products;
}

// A Yes and a No row for the window: the catalogue, the answer, then the rest.
void yesNoRows(const char *name, Catalogue catalogue, const std::function<void(QTestData &)> &rest)
{
    // Each call adds two rows, named for example "paints Yes" and "paints No", whose first two
    // columns are the catalogue and the answer. rest then streams the row's remaining columns, so
    // the calling _data must declare catalogue and yes as its first two columns, in that order.
    for (bool yes : {true, false}) {
        QTestData &row = QTest::addRow("%s %s", name, yes ? "Yes" : "No") << catalogue << yes;
        rest(row);
    }
}

}  // namespace

// Each private slot is paired with a _data slot that QTest runs first to build its rows. Every
// test builds its own AppFixture and window, so no record, cursor or dialog carries from one row
// to the next.
class TestCatalogueWindows : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives the window's title, whether it is a tool window, its size, the grid group's
    // title, and whether the grid edits in place. It also gives the grid's column titles and
    // fields in order, chosen column widths, the field group's labels, and the field texts before
    // anything is typed.
    void windowContent_data()
    {
        QTest::addColumn<Catalogue>("catalogue");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("tool");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("gridGroup");
        QTest::addColumn<bool>("editable");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QList<int>>("widths");  // by column, 0 where the title decides
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QStringList>("texts");

        // Materials opens as a tool window with an editable grid. A 0 width leaves a column
        // unchecked, so only the name, sign and m2 price widths (472, 84, 113) are compared, and
        // the three price fields open reading "0".
        QTest::newRow("materials") << Catalogue::Materials << "Материалы" << true << QSize(1109, 487)
                                   << "Виды материалов" << true
                                   << QStringList{"ID",          "Наименование", "Обозн.", "Расцен. шт.",
                                                  "Расцен.кв.м", "Расцен. п.м.", "Примеч."}
                                   << QStringList{"id",
                                                  "fmaterial_name",
                                                  "fmaterial_sign",
                                                  "fmaterial_price_n",
                                                  "fmaterial_price_m2",
                                                  "fmaterial_price_m",
                                                  "fmaterial_comment"}
                                   << QList<int>{0, 472, 84, 0, 113, 0, 0}
                                   << QStringList{"Наименование",   "Обозначение",    "Расценка за шт.",
                                                  "Расценка за м2", "Расценка за м.", "Примечания"}
                                   << QStringList{"", "", "0", "0", "0", ""};
        // Paints is neither a tool window nor editable in place; it fixes every width except the
        // m2 and linear price columns.
        QTest::newRow("paints") << Catalogue::Paints << "Лакокрасочные материалы" << false << QSize(964, 512)
                                << "Виды лака/краски" << false << QStringList{"ID",
                                                                              "Наименование",
                                                                              "Обозначение",
                                                                              "Расценка за шт.",
                                                                              "Расценка за кв.м",
                                                                              "Расценка за п.м.",
                                                                              "Примечания"}
                                << QStringList{"id",
                                               "fpaint_name",
                                               "fpaint_sign",
                                               "fpaint_price_n",
                                               "fpaint_price_m2",
                                               "fpaint_price_m",
                                               "fpaint_comment"}
                                << QList<int>{42, 263, 112, 116, 0, 0, 167}
                                << QStringList{"Наименование",   "Обозначение",    "Расценка за шт.",
                                               "Расценка за м2", "Расценка за м.", "Примечания"}
                                << QStringList{"", "", "0", "0", "0", ""};
        // The products grid has eight columns but the field group has six labels and five fields,
        // so fields and labels do not line up one to one with grid columns.
        QTest::newRow("products") << Catalogue::Products << "Изделия" << true << QSize(1037, 509) << "Типы изделий"
                                  << true << QStringList{"ID",      "Наименование", "Обозначение",  "Материал",
                                                         "Окраска", "Фильтр мат.",  "Фильтр крас.", "Примечания"}
                                  << QStringList{"id",
                                                 "fproduct_name",
                                                 "fproduct_sign",
                                                 "fproduct_type_price_mat",
                                                 "fproduct_type_price_paint",
                                                 "fproduct_fltr_mat",
                                                 "fproduct_fltr_paint",
                                                 "fproduct_comment"}
                                  << QList<int>{0, 178, 84, 0, 113, 0, 0, 0}
                                  << QStringList{"Наименование",         "Обозначение", "тип расценки материал",
                                                 "Тип расценки окраски", "Примечания",  "расценки по умолчанию"}
                                  << QStringList{"", "", "", "", ""};
    }
    void windowContent()
    {
        QFETCH(Catalogue, catalogue);
        QFETCH(QString, title);
        QFETCH(bool, tool);
        QFETCH(QSize, size);
        QFETCH(QString, gridGroup);
        QFETCH(bool, editable);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, fields);
        QFETCH(QList<int>, widths);
        QFETCH(QStringList, labels);
        QFETCH(QStringList, texts);
        AppFixture app;
        // The handle is const, but the widgets and lists it points to are still driven through it.
        const CatalogueWindow w = catalogueWindow(app, catalogue);
        QCOMPARE(w.window->windowTitle(), title);
        QCOMPARE(w.window->windowFlags().testFlag(Qt::Tool), tool);
        QCOMPARE(w.window->size(), size);
        QCOMPARE(w.gridGroup->title(), gridGroup);
        QCOMPARE(w.fieldsGroup->title(), QStringLiteral("Просмотр/Добавить/Изменить"));

        // A window with its own list opens it at the start, ordered by name; the
        // others show the main window's list.
        QCOMPARE(w.grid->list(), w.working);
        // own is set only for a window that keeps its own list. That list must differ from shared,
        // be open already and carry the statement the handle expects. A window without one works
        // on shared itself.
        if (w.own) {
            QVERIFY(w.own != w.shared);
            QVERIFY(w.own->isOpen());
            QCOMPARE(w.own->statement(), w.ownStatement);
        } else {
            QCOMPARE(w.working, w.shared);
        }
        // Any trigger set other than NoEditTriggers counts as editable.
        QCOMPARE(w.grid->editTriggers() != QAbstractItemView::NoEditTriggers, editable);

        QStringList gridTitles;
        QStringList gridFields;
        // Titles and fields are gathered in grid order, so one comparison checks both the names
        // and their order.
        for (const DataGrid::Column &column : w.grid->columns()) {
            gridTitles << column.title;
            gridFields << column.field;
        }
        QCOMPARE(gridTitles, titles);
        QCOMPARE(gridFields, fields);
        // Only positive widths are compared; a 0 entry leaves that column's width to its title.
        for (int column = 0; column < widths.size(); ++column) {
            if (widths.at(column) > 0)
                QCOMPARE(w.grid->widthAt(column), widths.at(column));
        }

        // The context menu holds exactly two actions: delete first, view second.
        QCOMPARE(w.menu->actions().size(), 2);
        QCOMPARE(w.menu->actions().at(0)->text(), QStringLiteral("Удалить запись"));
        QCOMPARE(w.menu->actions().at(1)->text(), QStringLiteral("Просмотр"));

        QCOMPARE(w.navigator->toolTip(), QStringLiteral("Управление записями"));
        // The hints fix the navigator's button order: first, previous, next, last, insert, edit.
        // Later tests press buttons by these indices (0 to 5).
        const QStringList hints = {"Первая", "Предыдущая", "Следующая", "Последняя", "Вставить", "Изменить"};
        for (int i = 0; i < hints.size(); ++i)
            QCOMPARE(w.navigator->button(i)->toolTip(), hints.at(i));

        QCOMPARE(w.fieldTexts(), texts);
        QStringList fieldLabels;
        // The comparison depends on the order findChildren yields, which follows the group's child
        // order, so labels must keep their creation order.
        for (const QLabel *label : w.fieldsGroup->findChildren<QLabel *>())
            fieldLabels << label->text();
        QCOMPARE(fieldLabels, labels);
    }

    void navigatorMovesTheGridsList_data() { everyCatalogue(); }
    // The window must be shown so the navigator's button states are live; buttons are addressed by
    // index as in windowContent.
    void navigatorMovesTheGridsList()
    {
        QFETCH(Catalogue, catalogue);
        AppFixture app;
        const CatalogueWindow w = catalogueWindow(app, catalogue);
        w.window->show();
        // Taken before any click, so a window with its own list can prove that the main window's
        // cursor did not move.
        const int sharedRow = w.shared->row();
        // The working list opens on its first row, so first and previous start disabled.
        QVERIFY(!w.navigator->button(0)->isEnabled() && !w.navigator->button(1)->isEnabled());
        // Button 3 is last. After it, the working list stands on recordCount() - 1, for example
        // row 16 of 17 materials, with next and last disabled and first enabled.
        QTest::mouseClick(w.navigator->button(3), Qt::LeftButton);
        QCOMPARE(w.working->row(), w.working->recordCount() - 1);
        QVERIFY(!w.navigator->button(2)->isEnabled() && !w.navigator->button(3)->isEnabled());
        QVERIFY(w.navigator->button(0)->isEnabled());
        // A window with its own list leaves the main window's cursor alone.
        if (w.own)
            QCOMPARE(w.shared->row(), sharedRow);
    }

    // Price fields (edits 2 to 4) turn a dot into a comma and a letter into a space while digits
    // pass, so "12.5a7" becomes "12,5 7". plainField is an edit without this filter, where the
    // same keys arrive unchanged. Products has no row here.
    void priceKeysAreFiltered_data()
    {
        QTest::addColumn<Catalogue>("catalogue");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("filtered");
        QTest::addColumn<int>("plainField");  // a field without the filter takes any key
        QTest::addColumn<QString>("plainTyped");
        QTest::newRow("materials") << Catalogue::Materials << "12.5a7"
                                   << "12,5 7" << 1 << "12.5a";
        QTest::newRow("paints") << Catalogue::Paints << "3.5x1"
                                << "3,5 1" << 5 << "3.5x";
    }
    void priceKeysAreFiltered()
    {
        QFETCH(Catalogue, catalogue);
        QFETCH(QString, typed);
        QFETCH(QString, filtered);
        QFETCH(int, plainField);
        QFETCH(QString, plainTyped);
        AppFixture app;
        const CatalogueWindow w = catalogueWindow(app, catalogue);
        w.window->show();
        // Each price edit is cleared first because it opens holding "0", which would otherwise
        // lead the typed text.
        for (int field : {2, 3, 4}) {
            // The casts rely on the edits at these indices being QLineEdit widgets.
            auto *price = static_cast<QLineEdit *>(w.edits.at(field));
            price->clear();
            QTest::keyClicks(price, typed);
            QCOMPARE(price->text(), filtered);
        }
        // The plain field is not cleared: fields 1 and 5 open empty in both windows, as
        // windowContent's texts show.
        auto *plain = static_cast<QLineEdit *>(w.edits.at(plainField));
        QTest::keyClicks(plain, plainTyped);
        QCOMPARE(plain->text(), plainTyped);
    }

    void addStoresTrimmedTexts_data()
    {
        QTest::addColumn<Catalogue>("catalogue");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("unwritten");  // columns the add leaves NULL
        QTest::addColumn<bool>("cursorOnName");      // else on the last record
        // Quotes, a semicolon and "--" in the name must come back from the table as the trimmed
        // typed text, character for character.
        const QString material = "Дуб 'Натур'; -- \"А\"";
        // The blank m price field is stored as an empty text rather than "<null>", because
        // unwritten is empty for materials.
        QTest::newRow("materials") << Catalogue::Materials
                                   << QStringList{"  " + material + " ", " ДН-1 ", " 12,5", "100 ", "", " прим "}
                                   << QStringList{material, "ДН-1", "12,5", "100", "", "прим"} << QStringList{} << true;
        // The new paint sorts first; the cursor still goes to the last record.
        const QString paint = "Аква 'лак'; -- \"М\"";
        QTest::newRow("paints") << Catalogue::Paints
                                << QStringList{" " + paint + "  ", " АЛ ", " 12,5", " 100", "", " прим"}
                                << QStringList{paint, "АЛ", "12,5", "100", "", "прим"} << QStringList{} << false;
        // A product type is added without filter lists.
        const QString product = "Ступень 'Люкс'; -- \"Б\"";
        QTest::newRow("products") << Catalogue::Products
                                  << QStringList{"  " + product + " ", " СЛ ", "за кв.м", " Верх.", " дуб "}
                                  << QStringList{product, "СЛ", "за кв.м", "Верх.", "дуб"}
                                  << QStringList{"fproduct_fltr_mat", "fproduct_fltr_paint"} << true;
    }
    // One insert must show no dialog and add one record to both lists. The cursor ends on the new
    // record, or, for paints, on the last row with the new record at row 0. The table then holds
    // the trimmed texts, with the unwritten columns NULL.
    void addStoresTrimmedTexts()
    {
        QFETCH(Catalogue, catalogue);
        QFETCH(QStringList, typed);
        QFETCH(QStringList, stored);
        QFETCH(QStringList, unwritten);
        QFETCH(bool, cursorOnName);
        AppFixture app;
        const CatalogueWindow w = catalogueWindow(app, catalogue);
        // The record count after one insert, for example 17 + 1 = 18 for materials.
        const int count = demoCount(catalogue) + 1;
        w.window->show();
        w.setFields(typed);
        w.clickInsert();

        QVERIFY(app.dialogs.shown.isEmpty());
        // The first of the window's columns is the name column; records are found and compared by
        // it.
        const QString nameColumn = w.columns.first();
        // The shared list is checked as well, so both lists must have been reopened, even for a
        // window that works on its own list.
        for (List *list : {w.working, w.shared}) {
            QCOMPARE(list->recordCount(), count);
            if (cursorOnName) {
                QCOMPARE(list->text(nameColumn), stored.first());
            } else {
                // For paints the cursor stands on the last row, count - 1, while the new record,
                // sorting first by name, is found at row 0.
                QCOMPARE(list->row(), count - 1);
                QCOMPARE(list->text(0, nameColumn), stored.first());
            }
        }
        // The new record's id is read where it sits: on the current row when the cursor is on it,
        // otherwise on row 0.
        const qint64 id = cursorOnName ? w.working->integer("id") : w.working->text(0, "id").toLongLong();
        // The unwritten columns are appended to the columns read back, and each is expected as
        // "<null>". For products that is 5 + 2 columns, compared with the 5 trimmed texts plus two
        // "<null>".
        QCOMPARE(app.stored(w.table, w.columns + unwritten, id), stored + QStringList(unwritten.size(), "<null>"));
        // The fields keep what was typed.
        QCOMPARE(w.fieldTexts(), typed);

        // No duplicate check: the same record again is a second record.
        w.clickInsert();
        // The table itself is counted, so a second identical insert must give demoCount + 2 rows,
        // for example 19 for materials.
        QCOMPARE(app.count(w.table), count + 1);
    }

    void change_data()
    {
        QTest::addColumn<Catalogue>("catalogue");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("record");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QStringList>("changed");   // "<before>": the column is left
        QTest::addColumn<bool>("declinedReopens");  // both lists reopened even when declined
        // Only a new name typed: the price fields still read "0" and are written too.
        yesNoRows("materials", Catalogue::Materials, [](QTestData &row) {
            // The name keeps its leading space and quote. The sign field is empty and the comment
            // is whitespace, so both keep their stored texts, while the three "0" prices are
            // written.
            row << "Фанера 21 мм" << QStringList{" Фанера 21 мм 'Б'", "", "0", "0", "0", "  "}
                << QStringList{" Фанера 21 мм 'Б'", "<before>", "0", "0", "0", "<before>"} << true;
        });
        // Written as typed; blank fields leave their columns. Declined, the list is
        // not even reopened.
        yesNoRows("paints", Catalogue::Paints, [](QTestData &row) {
            // The sign " М'1" and the price " 7" keep their leading spaces, and "0" is written.
            // The empty name, m2 price and whitespace-only comment keep their columns.
            row << "Масло с твёрдым воском" << QStringList{"", " М'1", " 7", "0", "", "  "}
                << QStringList{"<before>", " М'1", " 7", "0", "<before>", "<before>"} << false;
        });
        // Trimmed values; the empty price type item leaves the stored one.
        yesNoRows("products", Catalogue::Products, [](QTestData &row) {
            // Sign and price-type texts are trimmed, so " ТТ-'2' " is stored as "ТТ-'2'"; the
            // empty name, first price type and comment keep their stored texts.
            row << "Тетива" << QStringList{"", " ТТ-'2' ", "", " Штучно.", ""}
                << QStringList{"<before>", "ТТ-'2'", "<before>", "Штучно.", "<before>"} << true;
        });
    }
    // The test locates the named record, types the fields, inserts a record into the table behind
    // the lists, queues the answer and clicks edit. It then checks the dialogs, the stored row and
    // where both lists stand.
    void change()
    {
        QFETCH(Catalogue, catalogue);
        QFETCH(bool, yes);
        QFETCH(QString, record);
        QFETCH(QStringList, typed);
        QFETCH(QStringList, changed);
        QFETCH(bool, declinedReopens);
        AppFixture app;
        const CatalogueWindow w = catalogueWindow(app, catalogue);
        w.window->show();
        QVERIFY(w.working->locate(w.columns.first(), record, List::Match::Exact));
        const qint64 id = w.working->integer("id");
        // Read before the change, so expectedTexts can fill the "<before>" entries and a No can be
        // compared with it.
        const QStringList before = app.stored(w.table, w.columns, id);
        w.setFields(typed);
        // The extra record shows in a list only after a reopen, so the record counts below tell
        // whether each list was reopened.
        w.insertBehindTheLists(app);
        // Queued before clickEdit, since the question is asked while the click runs.
        app.dialogs.answers.enqueue(yes);
        w.clickEdit();

        // Yes shows only the question; No shows the question and then the cancel message.
        QCOMPARE(app.dialogs.shown.size(), yes ? 1 : 2);
        QCOMPARE(app.dialogs.shown.first().kind, QStringLiteral("question"));
        QCOMPARE(app.dialogs.shown.first().caption, QStringLiteral("Изменение записи"));
        QCOMPARE(app.dialogs.shown.first().text,
                 QStringLiteral("Внести изменения из заданного ниже текста в выбранную в таблице запись?"));
        if (yes) {
            QCOMPARE(app.stored(w.table, w.columns, id), expectedTexts(changed, before));
        } else {
            QCOMPARE(app.dialogs.messages(), QStringList({"Изменения отменены"}));
            QCOMPARE(app.stored(w.table, w.columns, id), before);
        }
        // The lists are reopened (the record behind their backs shows) and stand on
        // the changed record.
        const bool reopened = yes || declinedReopens;
        for (List *list : {w.working, w.shared}) {
            // For example, paints answered No is not reopened and keeps 8 records; every other row
            // reaches demoCount + 1.
            QCOMPARE(list->recordCount(), demoCount(catalogue) + (reopened ? 1 : 0));
            // Both lists end on the edited record's id, whether or not they were reopened.
            QCOMPARE(list->integer("id"), id);
        }
    }

    void changeWithBlankFieldsDoesNothing_data()
    {
        QTest::addColumn<Catalogue>("catalogue");
        QTest::addColumn<QStringList>("typed");
        // Every field is empty or holds only spaces or a tab, so there is nothing to write.
        QTest::newRow("materials") << Catalogue::Materials << QStringList{" ", "", "\t", "", " ", ""};
        QTest::newRow("paints") << Catalogue::Paints << QStringList{"", " ", "", "", "", "\t"};
        QTest::newRow("products") << Catalogue::Products << QStringList{"  ", "", "", "", ""};
    }
    // No question is asked; the only dialog is the missing-data message. The working list is
    // neither reopened, so the record inserted behind it stays hidden and the count stays at
    // demoCount, nor moved off its last row.
    void changeWithBlankFieldsDoesNothing()
    {
        QFETCH(Catalogue, catalogue);
        QFETCH(QStringList, typed);
        AppFixture app;
        const CatalogueWindow w = catalogueWindow(app, catalogue);
        w.window->show();
        w.setFields(typed);
        // Moved to the last row first, so the row check shows the cursor stayed put.
        w.working->last();
        w.insertBehindTheLists(app);
        w.clickEdit();
        QCOMPARE(app.dialogs.shown.size(), 1);
        QCOMPARE(app.dialogs.messages(), QStringList({"Осутствуют данные для внесения изменений"}));
        QCOMPARE(w.working->recordCount(), demoCount(catalogue));
        QCOMPARE(w.working->row(), demoCount(catalogue) - 1);
    }

    void menuDelete_data()
    {
        QTest::addColumn<Catalogue>("catalogue");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("sharedReopened");
        // A confirmed delete from materials or paints also reopens the shared list.
        yesNoRows("materials", Catalogue::Materials, [](QTestData &row) { row << true; });
        yesNoRows("paints", Catalogue::Paints, [](QTestData &row) { row << true; });
        // The selection window's product list still shows the deleted product.
        yesNoRows("products", Catalogue::Products, [](QTestData &row) { row << false; });
    }
    // The window is not shown here; the menu's delete action is triggered directly.
    void menuDelete()
    {
        QFETCH(Catalogue, catalogue);
        QFETCH(bool, yes);
        QFETCH(bool, sharedReopened);
        AppFixture app;
        const CatalogueWindow w = catalogueWindow(app, catalogue);
        const int count = demoCount(catalogue);
        // The working and shared lists are put on different rows, 5 and 3, so a reopen, which
        // lands a list on row 0, can be told apart from a list left alone.
        w.working->setRow(5);
        if (w.own)
            w.shared->setRow(3);
        const qint64 id = w.working->integer("id");
        app.dialogs.answers.enqueue(yes);
        w.menu->deleteAction->trigger();

        QCOMPARE(app.dialogs.shown.first().caption, QStringLiteral("Удаление записи"));
        QCOMPARE(app.dialogs.shown.first().text, QStringLiteral("Удалить выбранную в таблице запись?"));
        QCOMPARE(app.dialogs.messages(), QStringList({yes ? "Запись  удалена" : "Удаление отменено"}));
        // stored gives an empty list once the record is gone, so emptiness matches a Yes.
        QCOMPARE(app.stored(w.table, w.columns, id).isEmpty(), yes);
        QCOMPARE(w.working->recordCount(), yes ? count - 1 : count);
        // A confirmed delete reopens the working list on row 0; a declined one leaves it on row 5.
        QCOMPARE(w.working->row(), yes ? 0 : 5);
        if (w.own) {
            // For example, materials with Yes leaves the shared list at 16 records on row 0, while
            // products with Yes keeps it at 10 records on row 3.
            const bool reopened = yes && sharedReopened;
            QCOMPARE(w.shared->recordCount(), reopened ? count - 1 : count);
            QCOMPARE(w.shared->row(), reopened ? 0 : 3);
        }
    }

    void gridsOwnDelete_data()
    {
        QTest::addColumn<Catalogue>("catalogue");
        QTest::addColumn<bool>("yes");
        // Only materials and products, the two windows whose grids windowContent marks editable,
        // get rows here.
        yesNoRows("materials", Catalogue::Materials, [](QTestData &) {});
        yesNoRows("products", Catalogue::Products, [](QTestData &) {});
    }
    // Ctrl+Delete on the grid asks its own shorter question and shows no follow-up message.
    void gridsOwnDelete()
    {
        QFETCH(Catalogue, catalogue);
        QFETCH(bool, yes);
        AppFixture app;
        const CatalogueWindow w = catalogueWindow(app, catalogue);
        const int count = demoCount(catalogue);
        w.window->show();
        w.working->setRow(4);
        const qint64 id = w.working->integer("id");
        // The name at row 5 is read before the delete, because after a Yes that record moves up to
        // row 4, where the cursor stays.
        const QString next = w.working->text(5, w.columns.first());
        app.dialogs.answers.enqueue(yes);
        QTest::keyClick(w.grid, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(app.dialogs.shown.size(), 1);
        QCOMPARE(app.dialogs.shown.first().text, QStringLiteral("Удалить запись?"));
        QCOMPARE(app.stored(w.table, w.columns, id).isEmpty(), yes);
        QCOMPARE(w.working->recordCount(), yes ? count - 1 : count);
        // The row stays 4 either way, unlike the menu delete, which returns the list to row 0.
        QCOMPARE(w.working->row(), 4);
        if (yes)
            QCOMPARE(w.working->text(w.columns.first()), next);
        // Only the grid's list is refreshed.
        QCOMPARE(w.shared->recordCount(), count);
    }

    void viewFillsTrimmedTexts_data()
    {
        QTest::addColumn<Catalogue>("catalogue");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("shown");
        // Stored texts carry spaces on either side; the view shows them trimmed.
        QTest::newRow("materials") << Catalogue::Materials << QStringList{"  Бук ", " Б ", " 1 ", " 2", "3 ", " к "}
                                   << QStringList{"Бук", "Б", "1", "2", "3", "к"};
        QTest::newRow("paints") << Catalogue::Paints << QStringList{" Лак ", " Л ", " 1", "2 ", " 3 ", " к"}
                                << QStringList{"Лак", "Л", "1", "2", "3", "к"};
        // A box gets the item whose trimmed text is the stored text trimmed.
        QTest::newRow("products") << Catalogue::Products
                                  << QStringList{" Ящик ", " Я ", " за шт. ", "  Штучно. ", " к "}
                                  << QStringList{"Ящик", "Я", "за шт.", " Штучно.", "к"};
    }
    // The test inserts the row straight into the table, reopens the working list so it appears,
    // locates it and triggers view. For products the price-type box shows its item's own text "
    // Штучно." with its leading space, because the match is made on trimmed texts only.
    void viewFillsTrimmedTexts()
    {
        QFETCH(Catalogue, catalogue);
        QFETCH(QStringList, stored);
        QFETCH(QStringList, shown);
        AppFixture app;
        const CatalogueWindow w = catalogueWindow(app, catalogue);
        QVariantList values;
        for (const QString &text : stored)
            values << text;
        // Each stored text is bound through a ? placeholder, one per column, so its surrounding
        // spaces reach the table unchanged.
        QVERIFY(app.exec("insert into " + w.table + " (" + w.columns.join(',') + ") values ("
                             + QStringList(w.columns.size(), "?").join(',') + ")",
                         values));
        w.working->reopen();
        QVERIFY(w.working->locate(w.columns.first(), stored.first(), List::Match::Exact));
        // A window with its own list views its own current record, not the main window's.
        if (w.own)
            w.shared->setRow(2);
        w.menu->viewAction->trigger();
        // View fills the fields from the working list's current record without showing any dialog.
        QCOMPARE(w.fieldTexts(), shown);
        QVERIFY(app.dialogs.shown.isEmpty());
    }

    void cellEditedInPlace_data()
    {
        QTest::addColumn<Catalogue>("catalogue");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("refusal");  // empty when the text is stored
        const QString notHere = "Это поле нельзя изменять в таблице. Изменение не сохранено.";
        // By the rows below, "3,7,12" and an empty text pass, while "3,7a", "3,7," and "1) or
        // (1=1" all get this message.
        const QString notAList =
            "Фильтр должен быть списком номеров через запятую (например 3,7,12) или пустым. Изменение не сохранено.";
        // Quotes, a semicolon and "--" in a name edited in place are stored as typed.
        QTest::newRow("materials name with quotes") << Catalogue::Materials << "fmaterial_name"
                                                    << "Бук 'А'; --" << QString();
        // A price with a space and a comma, "1 250,00", is stored as that text.
        QTest::newRow("materials price") << Catalogue::Materials << "fmaterial_price_m2"
                                         << "1 250,00" << QString();
        // The id column cannot be edited in the grid; the edit is refused with notHere.
        QTest::newRow("materials id") << Catalogue::Materials << "id"
                                      << "99" << notHere;
        QTest::newRow("products list") << Catalogue::Products << "fproduct_fltr_mat"
                                       << "3,7,12" << QString();
        QTest::newRow("products emptied") << Catalogue::Products << "fproduct_fltr_paint"
                                          << "" << QString();
        QTest::newRow("products name with quotes") << Catalogue::Products << "fproduct_name"
                                                   << "Тетива 'Т'; --" << QString();
        QTest::newRow("products letter") << Catalogue::Products << "fproduct_fltr_mat"
                                         << "3,7a" << notAList;
        QTest::newRow("products trailing comma") << Catalogue::Products << "fproduct_fltr_paint"
                                                 << "3,7," << notAList;
        QTest::newRow("products statement") << Catalogue::Products << "fproduct_fltr_mat"
                                            << "1) or (1=1" << notAList;
    }
    // Writes through the grid's model at row 3, as an in-place edit would, then checks either the
    // stored value or the refusal.
    void cellEditedInPlace()
    {
        QFETCH(Catalogue, catalogue);
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, refusal);
        AppFixture app;
        const CatalogueWindow w = catalogueWindow(app, catalogue);
        w.window->show();
        List &list = *w.working;
        list.setRow(3);
        const qint64 id = list.integer("id");
        // The edited field is added to the columns read back when the window's columns lack it, as
        // with the product filters; id is left out.
        QStringList columns = w.columns;
        if (!columns.contains(field) && field != QLatin1String("id"))
            columns << field;
        const QStringList before = app.stored(w.table, columns, id);
        QAbstractItemModel *model = w.grid->model();
        model->setData(model->index(3, list.fieldIndex(field)), text, Qt::EditRole);
        // Lets any work that setData queued finish before the checks.
        QCoreApplication::processEvents();

        if (refusal.isEmpty()) {
            QVERIFY(app.dialogs.shown.isEmpty());
            QCOMPARE(app.stored(w.table, {field}, id), QStringList{text});
            QCOMPARE(list.integer("id"), id);
            // A stored edit reads back exactly as typed, and the list keeps the same record
            // current.
            QCOMPARE(list.text(field), text);
        } else {
            QCOMPARE(app.dialogs.messages(), QStringList{refusal});
            QCOMPARE(app.stored(w.table, columns, id), before);
            // A refused edit leaves the row's columns as they were and adds no record.
            QCOMPARE(app.count(w.table), demoCount(catalogue));
        }
    }

    void titleClickSortsAndKeysSearch_data()
    {
        QTest::addColumn<Catalogue>("catalogue");
        QTest::addColumn<QString>("sortField");
        QTest::addColumn<QString>("mainColumn");  // what the main window's search state remembers
        QTest::addColumn<QString>("keys");        // typed in the name column
        QTest::addColumn<QString>("foundField");
        QTest::addColumn<QString>("found");
        // The materials window remembers the column itself and searches it wherever
        // the keys are typed.
        QTest::newRow("materials") << Catalogue::Materials << "fmaterial_sign" << QString() << "СТД"
                                   << "fmaterial_sign"
                                   << "СТД-100";
        // The others search the current cell's column; their title click sets the
        // main window's column, and the paints window sorts the main window's list.
        QTest::newRow("paints") << Catalogue::Paints << "fpaint_sign"
                                << "fpaint_sign"
                                << "Мо"
                                << "fpaint_name"
                                << "Морилка орех";
        QTest::newRow("products") << Catalogue::Products << "fproduct_sign"
                                  << "fproduct_sign"
                                  << "П"
                                  << "fproduct_name"
                                  << "Площадка";
    }
    // sectionClicked is emitted directly rather than by a mouse click on the header, so only what
    // is connected to that signal runs.
    void titleClickSortsAndKeysSearch()
    {
        QFETCH(Catalogue, catalogue);
        QFETCH(QString, sortField);
        QFETCH(QString, mainColumn);
        QFETCH(QString, keys);
        QFETCH(QString, foundField);
        QFETCH(QString, found);
        AppFixture app;
        const CatalogueWindow w = catalogueWindow(app, catalogue);
        w.window->show();
        List &list = *w.working;
        const QString sharedStatement = w.shared->statement();
        w.grid->horizontalHeader()->sectionClicked(list.fieldIndex(sortField));
        // The title click replaces the working list's statement with an ascending sort on that
        // field, for example "select * from <table> order by fpaint_sign asc".
        QCOMPARE(list.statement(), "select * from " + w.table + " order by " + sortField + " asc");
        QCOMPARE(app.main().context().mainSearch.column, mainColumn);
        // A window with its own list leaves the shared list's statement untouched.
        if (w.own)
            QCOMPARE(w.shared->statement(), sharedStatement);
        // The current cell is put on row 0 of the name column, so the keys are typed there.
        w.grid->setCurrentIndex(w.grid->model()->index(0, list.fieldIndex(w.columns.first())));
        // Each character goes as its own key event, with Qt::Key_unknown and the character as its
        // text, so the grid's search receives the keys one at a time.
        for (QChar c : keys)
            QTest::sendKeyEvent(QTest::Click, w.grid, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QCOMPARE(list.text(foundField), found);
    }

    void emptyCatalogueSaysNoRecord_data() { everyCatalogue(); }
    // On an empty database, edit, delete and view each show the same no-record message and ask
    // nothing. The queued Yes is therefore never used, the typed fields stay, and the table stays
    // empty.
    void emptyCatalogueSaysNoRecord()
    {
        QFETCH(Catalogue, catalogue);
        AppFixture app(AppFixture::Database::Empty);
        const CatalogueWindow w = catalogueWindow(app, catalogue);
        w.window->show();
        static_cast<QLineEdit *>(w.edits.first())->setText("Дуб");
        const QStringList typed = w.fieldTexts();
        app.dialogs.answers.enqueue(true);
        w.clickEdit();
        w.menu->deleteAction->trigger();
        w.menu->viewAction->trigger();
        // Three identical messages, one per command, and no other dialog.
        QCOMPARE(app.dialogs.messages(), QStringList(3, "Не выбрана запись в таблице"));
        QCOMPARE(app.dialogs.shown.size(), 3);
        QCOMPARE(w.fieldTexts(), typed);
        QCOMPARE(app.count(w.table), 0);
    }
};

QTEST_MAIN(TestCatalogueWindows)
#include "tst_cataloguewindows.moc"
