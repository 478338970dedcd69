#include "appfixture.h"
#include "cataloguemenu.h"
#include "db/list.h"
#include "widgets/datagrid.h"
#include "widgets/navigator.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>

namespace {

const QStringList kColumns = {"fmaterial_name",     "fmaterial_sign",    "fmaterial_price_n",
                              "fmaterial_price_m2", "fmaterial_price_m", "fmaterial_comment"};

// A record written behind the lists' backs: it shows up only in a reopened list.
void insertBehindTheLists(AppFixture &app)
{
    QSqlQuery(app.data.db.connection()).exec("insert into ttype_materials (fmaterial_name) values ('Я последний')");
}

void setFields(MaterialsForm &form, const QStringList &texts)
{
    QLineEdit *edits[] = {form.e_material_name,     form.e_material_sign,    form.e_material_price_n,
                          form.e_material_price_m2, form.e_material_price_m, form.e_material_comment};
    for (int i = 0; i < 6; ++i)
        edits[i]->setText(texts.value(i));
}

QStringList fieldTexts(MaterialsForm &form)
{
    return {form.e_material_name->text(),     form.e_material_sign->text(),    form.e_material_price_n->text(),
            form.e_material_price_m2->text(), form.e_material_price_m->text(), form.e_material_comment->text()};
}

void click(Navigator *navigator, int button)
{
    QTest::mouseClick(navigator->button(button), Qt::LeftButton);
}

constexpr int kInsert = 4;
constexpr int kEdit = 5;

}  // namespace

class TestMaterials : public QObject
{
    Q_OBJECT
private slots:
    void windowContent()
    {
        AppFixture app;
        MaterialsForm &form = app.windows->f_materials;
        QCOMPARE(form.windowTitle(), QStringLiteral("Материалы"));
        QVERIFY(form.windowFlags().testFlag(Qt::Tool));
        QCOMPARE(form.size(), QSize(1109, 487));
        QCOMPARE(form.grpMaterials->title(), QStringLiteral("Виды материалов"));
        QCOMPARE(form.grpFields->title(), QStringLiteral("Просмотр/Добавить/Изменить"));

        // The window's own list, open from the start, ordered by name.
        QVERIFY(&form.ZQ_type_materials != &app.data.ZQ_type_materials);
        QVERIFY(form.ZQ_type_materials.isOpen());
        QCOMPARE(form.ZQ_type_materials.statement(),
                 QStringLiteral("select * from ttype_materials order by fmaterial_name"));
        QCOMPARE(form.dbgrdh1->list(), &form.ZQ_type_materials);

        QStringList titles;
        QStringList fields;
        for (const DataGrid::Column &column : form.dbgrdh1->columns()) {
            titles << column.title;
            fields << column.field;
        }
        QCOMPARE(titles, QStringList({"ID", "Наименование", "Обозн.", "Расцен. шт.", "Расцен.кв.м", "Расцен. п.м.",
                                      "Примеч."}));
        QCOMPARE(fields, QStringList({"id"})
                             + QStringList({"fmaterial_name", "fmaterial_sign", "fmaterial_price_n",
                                            "fmaterial_price_m2", "fmaterial_price_m", "fmaterial_comment"}));
        QCOMPARE(form.dbgrdh1->widthAt(1), 472);
        QCOMPARE(form.dbgrdh1->widthAt(2), 84);
        QCOMPARE(form.dbgrdh1->widthAt(4), 113);
        QVERIFY(form.dbgrdh1->editTriggers() != QAbstractItemView::NoEditTriggers);

        QCOMPARE(form.PopupMenu1->actions().size(), 2);
        QCOMPARE(form.PopupMenu1->actions().at(0)->text(), QStringLiteral("Удалить запись"));
        QCOMPARE(form.PopupMenu1->actions().at(1)->text(), QStringLiteral("Просмотр"));

        QCOMPARE(form.DBNavigator1->toolTip(), QStringLiteral("Управление записями"));
        const QStringList hints = {"Первая", "Предыдущая", "Следующая", "Последняя", "Вставить", "Изменить"};
        for (int i = 0; i < hints.size(); ++i)
            QCOMPARE(form.DBNavigator1->button(i)->toolTip(), hints.at(i));

        QCOMPARE(fieldTexts(form), QStringList({"", "", "0", "0", "0", ""}));
        QStringList labels;
        for (const QLabel *label : form.grpFields->findChildren<QLabel *>())
            labels << label->text();
        QCOMPARE(labels, QStringList({"Наименование", "Обозначение", "Расценка за шт.", "Расценка за м2",
                                      "Расценка за м.", "Примечания"}));
    }

    void navigatorMovesOwnListOnly()
    {
        AppFixture app;
        MaterialsForm &form = app.windows->f_materials;
        form.show();
        List &own = form.ZQ_type_materials;
        QVERIFY(!form.DBNavigator1->button(0)->isEnabled() && !form.DBNavigator1->button(1)->isEnabled());
        click(form.DBNavigator1, 3);
        QCOMPARE(own.row(), own.recordCount() - 1);
        QVERIFY(!form.DBNavigator1->button(2)->isEnabled() && !form.DBNavigator1->button(3)->isEnabled());
        QVERIFY(form.DBNavigator1->button(0)->isEnabled());
        QCOMPARE(app.data.ZQ_type_materials.row(), 0);
    }

    void priceKeysAreFiltered()
    {
        AppFixture app;
        MaterialsForm &form = app.windows->f_materials;
        form.show();
        for (QLineEdit *price : {form.e_material_price_n, form.e_material_price_m2, form.e_material_price_m}) {
            price->clear();
            QTest::keyClicks(price, "12.5a7");
            QCOMPARE(price->text(), QStringLiteral("12,5 7"));
        }
        QTest::keyClicks(form.e_material_sign, "12.5a");
        QCOMPARE(form.e_material_sign->text(), QStringLiteral("12.5a"));
    }

    void addStoresTrimmedTextsAndFindsTheName()
    {
        AppFixture app;
        MaterialsForm &form = app.windows->f_materials;
        form.show();
        const QString name = "Дуб 'Натур'; -- \"А\"";
        setFields(form, {"  " + name + " ", " ДН-1 ", " 12,5", "100 ", "", " прим "});
        click(form.DBNavigator1, kInsert);

        QVERIFY(app.dialogs.shown.isEmpty());
        List &own = form.ZQ_type_materials;
        List &shared = app.data.ZQ_type_materials;
        for (List *list : {&own, &shared}) {
            QCOMPARE(list->recordCount(), 18);
            QCOMPARE(list->text("fmaterial_name"), name);
        }
        QCOMPARE(app.stored("ttype_materials", kColumns, own.integer("id")),
                 QStringList({name, "ДН-1", "12,5", "100", "", "прим"}));
        // The fields keep what was typed.
        QCOMPARE(form.e_material_name->text(), "  " + name + " ");

        // No duplicate check: the same material again is a second record.
        click(form.DBNavigator1, kInsert);
        QCOMPARE(app.count("ttype_materials"), 19);
    }

    void addPlacesCursorsByNamePrefix()
    {
        AppFixture app;
        MaterialsForm &form = app.windows->f_materials;
        form.show();
        List &own = form.ZQ_type_materials;
        List &shared = app.data.ZQ_type_materials;
        // The shared list shows only two materials, as under a product's filter.
        shared.close();
        shared.setStatement("select * from ttype_materials where id in (1,2) order by fmaterial_name");
        shared.open();

        // A second "Фанера 21 мм": the cursor goes to the first record of that name.
        setFields(form, {"Фанера 21 мм", "", "", "", "", ""});
        click(form.DBNavigator1, kInsert);
        QCOMPARE(own.text("fmaterial_name"), QStringLiteral("Фанера 21 мм"));
        QCOMPARE(own.text(own.row() - 1, "fmaterial_name"), QStringLiteral("Фанера 18 мм"));
        QCOMPARE(shared.text("fmaterial_name"), QStringLiteral("Фанера 21 мм"));

        // A material outside the shared list's filter leaves its cursor on the last record.
        setFields(form, {"Ясень", "", "", "", "", ""});
        shared.first();
        click(form.DBNavigator1, kInsert);
        QCOMPARE(shared.row(), shared.recordCount() - 1);
        QCOMPARE(own.text("fmaterial_name"), QStringLiteral("Ясень"));
    }

    void change_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("Yes") << true;
        QTest::newRow("No") << false;
    }
    void change()
    {
        QFETCH(bool, yes);
        AppFixture app;
        MaterialsForm &form = app.windows->f_materials;
        form.show();
        List &own = form.ZQ_type_materials;
        QVERIFY(own.locate("fmaterial_name", "Фанера 21 мм", List::Match::Exact));
        const qint64 id = own.integer("id");
        const QStringList before = app.stored("ttype_materials", kColumns, id);
        // Only a new name typed: the price fields still read "0" and are written too.
        form.e_material_name->setText(" Фанера 21 мм 'Б'");
        form.e_material_comment->setText("  ");
        insertBehindTheLists(app);
        app.dialogs.answers.enqueue(yes);
        click(form.DBNavigator1, kEdit);

        QCOMPARE(app.dialogs.shown.size(), yes ? 1 : 2);
        QCOMPARE(app.dialogs.shown.first().kind, QStringLiteral("question"));
        QCOMPARE(app.dialogs.shown.first().caption, QStringLiteral("Изменение записи"));
        QCOMPARE(app.dialogs.shown.first().text,
                 QStringLiteral("Внести изменения из заданного ниже текста в выбранную в таблице запись?"));
        if (yes) {
            QCOMPARE(app.stored("ttype_materials", kColumns, id),
                     QStringList({" Фанера 21 мм 'Б'", before.at(1), "0", "0", "0", before.at(5)}));
        } else {
            QCOMPARE(app.dialogs.messages(), QStringList({"Изменения отменены"}));
            QCOMPARE(app.stored("ttype_materials", kColumns, id), before);
        }
        // Either way both lists are reopened and stand on the changed record.
        for (List *list : {&own, &app.data.ZQ_type_materials}) {
            QCOMPARE(list->recordCount(), 18);
            QCOMPARE(list->integer("id"), id);
        }
    }

    void changeWithBlankFieldsDoesNothing()
    {
        AppFixture app;
        MaterialsForm &form = app.windows->f_materials;
        form.show();
        setFields(form, {" ", "", "\t", "", " ", ""});
        form.ZQ_type_materials.last();
        insertBehindTheLists(app);
        click(form.DBNavigator1, kEdit);
        QCOMPARE(app.dialogs.shown.size(), 1);
        QCOMPARE(app.dialogs.messages(), QStringList({"Осутствуют данные для внесения изменений"}));
        QCOMPARE(form.ZQ_type_materials.recordCount(), 17);
        QCOMPARE(form.ZQ_type_materials.row(), 16);
    }

    void deleteRecord_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("Yes") << true;
        QTest::newRow("No") << false;
    }
    void deleteRecord()
    {
        QFETCH(bool, yes);
        AppFixture app;
        MaterialsForm &form = app.windows->f_materials;
        List &own = form.ZQ_type_materials;
        List &shared = app.data.ZQ_type_materials;
        own.setRow(5);
        shared.setRow(3);
        const qint64 id = own.integer("id");
        app.dialogs.answers.enqueue(yes);
        form.PopupMenu1->deleteAction->trigger();

        QCOMPARE(app.dialogs.shown.first().caption, QStringLiteral("Удаление записи"));
        QCOMPARE(app.dialogs.shown.first().text, QStringLiteral("Удалить выбранную в таблице запись?"));
        QCOMPARE(app.dialogs.messages(), QStringList({yes ? "Запись  удалена" : "Удаление отменено"}));
        QCOMPARE(app.stored("ttype_materials", kColumns, id).isEmpty(), yes);
        QCOMPARE(own.recordCount(), yes ? 16 : 17);
        QCOMPARE(shared.recordCount(), yes ? 16 : 17);
        QCOMPARE(own.row(), yes ? 0 : 5);
        QCOMPARE(shared.row(), yes ? 0 : 3);
    }

    void gridsOwnDelete_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("Yes") << true;
        QTest::newRow("No") << false;
    }
    void gridsOwnDelete()
    {
        QFETCH(bool, yes);
        AppFixture app;
        MaterialsForm &form = app.windows->f_materials;
        form.show();
        List &own = form.ZQ_type_materials;
        own.setRow(4);
        const qint64 id = own.integer("id");
        const QString next = own.text(5, "fmaterial_name");
        app.dialogs.answers.enqueue(yes);
        QTest::keyClick(form.dbgrdh1, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(app.dialogs.shown.size(), 1);
        QCOMPARE(app.dialogs.shown.first().text, QStringLiteral("Удалить запись?"));
        QCOMPARE(app.stored("ttype_materials", kColumns, id).isEmpty(), yes);
        QCOMPARE(own.recordCount(), yes ? 16 : 17);
        QCOMPARE(own.row(), 4);
        if (yes)
            QCOMPARE(own.text("fmaterial_name"), next);
        // Only the grid's list is refreshed.
        QCOMPARE(app.data.ZQ_type_materials.recordCount(), 17);
    }

    void viewFillsTrimmedTexts()
    {
        AppFixture app;
        MaterialsForm &form = app.windows->f_materials;
        QSqlQuery(app.data.db.connection())
            .exec(
                "insert into ttype_materials (fmaterial_name, fmaterial_sign, fmaterial_price_n, fmaterial_price_m2,"
                " fmaterial_price_m, fmaterial_comment) values ('  Бук ', ' Б ', ' 1 ', ' 2', '3 ', ' к ')");
        form.ZQ_type_materials.reopen();
        QVERIFY(form.ZQ_type_materials.locate("fmaterial_name", "  Бук ", List::Match::Exact));
        app.data.ZQ_type_materials.setRow(2);
        form.PopupMenu1->viewAction->trigger();
        QCOMPARE(fieldTexts(form), QStringList({"Бук", "Б", "1", "2", "3", "к"}));
        QVERIFY(app.dialogs.shown.isEmpty());
    }

    void cellEditedInPlace_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("stored");
        QTest::newRow("name with quotes") << 1 << "Бук 'А'; --" << true;
        QTest::newRow("price") << 4 << "1 250,00" << true;
        QTest::newRow("id") << 0 << "99" << false;
    }
    void cellEditedInPlace()
    {
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(bool, stored);
        AppFixture app;
        MaterialsForm &form = app.windows->f_materials;
        form.show();
        List &own = form.ZQ_type_materials;
        own.setRow(3);
        const qint64 id = own.integer("id");
        const QStringList before = app.stored("ttype_materials", kColumns, id);
        const QString field = form.dbgrdh1->fieldAt(column);
        QAbstractItemModel *model = form.dbgrdh1->model();
        model->setData(model->index(3, own.fieldIndex(field)), text, Qt::EditRole);
        QCoreApplication::processEvents();

        if (stored) {
            QVERIFY(app.dialogs.shown.isEmpty());
            QCOMPARE(app.stored("ttype_materials", kColumns, id).at(kColumns.indexOf(field)), text);
            QCOMPARE(own.integer("id"), id);
            QCOMPARE(own.text(field), text);
        } else {
            QCOMPARE(app.dialogs.messages().size(), 1);
            QCOMPARE(app.stored("ttype_materials", kColumns, id), before);
            QCOMPARE(app.count("ttype_materials"), 17);
        }
    }

    void searchUsesTheWindowsOwnRememberedColumn()
    {
        AppFixture app;
        MaterialsForm &form = app.windows->f_materials;
        form.show();
        List &own = form.ZQ_type_materials;
        form.dbgrdh1->horizontalHeader()->sectionClicked(own.fieldIndex("fmaterial_sign"));
        QCOMPARE(own.statement(), QStringLiteral("select * from ttype_materials order by fmaterial_sign asc"));
        QVERIFY(app.main().context().mainSearch.column.isEmpty());
        // Typed in the name column, the search still looks in the designation.
        form.dbgrdh1->setCurrentIndex(form.dbgrdh1->model()->index(0, own.fieldIndex("fmaterial_name")));
        for (QChar c : QStringLiteral("СТД"))
            QTest::sendKeyEvent(QTest::Click, form.dbgrdh1, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QCOMPARE(own.text("fmaterial_sign"), QStringLiteral("СТД-100"));
        QCOMPARE(app.data.ZQ_type_materials.statement(),
                 QStringLiteral("select * from ttype_materials order by fmaterial_name"));
    }

    void emptyCatalogueSaysNoRecord()
    {
        AppFixture app(AppFixture::Database::Empty);
        MaterialsForm &form = app.windows->f_materials;
        form.show();
        form.e_material_name->setText("Дуб");
        app.dialogs.answers.enqueue(true);
        click(form.DBNavigator1, kEdit);
        form.PopupMenu1->deleteAction->trigger();
        form.PopupMenu1->viewAction->trigger();
        QCOMPARE(app.dialogs.messages(), QStringList(3, "Не выбрана запись в таблице"));
        QCOMPARE(app.dialogs.shown.size(), 3);
        QCOMPARE(form.e_material_name->text(), QStringLiteral("Дуб"));
        QCOMPARE(app.count("ttype_materials"), 0);
    }
};

QTEST_MAIN(TestMaterials)
#include "tst_materials.moc"
