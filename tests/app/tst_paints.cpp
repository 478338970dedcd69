#include "appfixture.h"
#include "cataloguemenu.h"
#include "db/list.h"
#include "widgets/datagrid.h"
#include "widgets/navigator.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>

namespace {

const QStringList kColumns = {"fpaint_name",     "fpaint_sign",    "fpaint_price_n",
                              "fpaint_price_m2", "fpaint_price_m", "fpaint_comment"};

void insertBehindTheList(AppFixture &app)
{
    QSqlQuery(app.data.db.connection()).exec("insert into ttype_paints (fpaint_name) values ('Я последняя')");
}

void setFields(PaintsForm &form, const QStringList &texts)
{
    QLineEdit *edits[] = {form.e_paint_name,     form.e_paint_sign,    form.e_paint_price_n,
                          form.e_paint_price_m2, form.e_paint_price_m, form.e_paint_comment};
    for (int i = 0; i < 6; ++i)
        edits[i]->setText(texts.value(i));
}

QStringList fieldTexts(PaintsForm &form)
{
    return {form.e_paint_name->text(),     form.e_paint_sign->text(),    form.e_paint_price_n->text(),
            form.e_paint_price_m2->text(), form.e_paint_price_m->text(), form.e_paint_comment->text()};
}

void leave(QLineEdit *edit)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(edit, &out);
}

constexpr int kInsert = 4;
constexpr int kEdit = 5;

}  // namespace

class TestPaints : public QObject
{
    Q_OBJECT
private slots:
    void windowContent()
    {
        AppFixture app;
        PaintsForm &form = app.windows->f_paints;
        QCOMPARE(form.windowTitle(), QStringLiteral("Лакокрасочные материалы"));
        QVERIFY(!form.windowFlags().testFlag(Qt::Tool));
        QCOMPARE(form.size(), QSize(964, 512));
        QCOMPARE(form.grpPaints->title(), QStringLiteral("Виды лака/краски"));
        QCOMPARE(form.grpFields->title(), QStringLiteral("Просмотр/Добавить/Изменить"));
        QCOMPARE(form.DBGrid1->list(), &app.data.ZQ_type_paints);
        QCOMPARE(form.DBGrid1->editTriggers(), QAbstractItemView::NoEditTriggers);

        QStringList titles;
        QList<int> widths;
        for (const DataGrid::Column &column : form.DBGrid1->columns()) {
            titles << column.title;
            widths << column.width;
        }
        QCOMPARE(titles, QStringList({"ID", "Наименование", "Обозначение", "Расценка за шт.", "Расценка за кв.м",
                                      "Расценка за п.м.", "Примечания"}));
        QCOMPARE(widths.mid(0, 4), QList<int>({42, 263, 112, 116}));
        QCOMPARE(widths.at(6), 167);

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

        // The grid carries the main window's menu pm3.
        CatalogueMenu *pm3 = app.main().context().pm3;
        QCOMPARE(pm3->objectName(), QStringLiteral("pm3"));
        QCOMPARE(pm3->actions().size(), 2);
        QCOMPARE(pm3->actions().at(0)->text(), QStringLiteral("Удалить запись"));
        QCOMPARE(pm3->actions().at(1)->text(), QStringLiteral("Просмотр"));
        form.show();
        QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(40, 40), form.DBGrid1->mapToGlobal(QPoint(40, 40)));
        QCoreApplication::sendEvent(form.DBGrid1->viewport(), &menu);
        QVERIFY(pm3->isVisible());
        pm3->hide();
    }

    void pricePerPieceTidiedOnLeaving_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("tidied");
        QTest::newRow("leading comma") << ",5"
                                       << "0,5";
        QTest::newRow("group blank") << "1 200,50"
                                     << "1200,50";
        QTest::newRow("blanks only") << "   "
                                     << "";
        QTest::newRow("blanks around a comma") << " ,25 "
                                               << "0,25";
    }
    void pricePerPieceTidiedOnLeaving()
    {
        QFETCH(QString, typed);
        QFETCH(QString, tidied);
        AppFixture app;
        PaintsForm &form = app.windows->f_paints;
        for (QLineEdit *price : {form.e_paint_price_n, form.e_paint_price_m2, form.e_paint_price_m}) {
            price->setText(typed);
            leave(price);
        }
        QCOMPARE(form.e_paint_price_n->text(), tidied);
        // The other two prices are left as typed.
        QCOMPARE(form.e_paint_price_m2->text(), typed);
        QCOMPARE(form.e_paint_price_m->text(), typed);
    }

    void priceKeysAreFiltered()
    {
        AppFixture app;
        PaintsForm &form = app.windows->f_paints;
        form.show();
        for (QLineEdit *price : {form.e_paint_price_n, form.e_paint_price_m2, form.e_paint_price_m}) {
            price->clear();
            QTest::keyClicks(price, "3.5x1");
            QCOMPARE(price->text(), QStringLiteral("3,5 1"));
        }
        QTest::keyClicks(form.e_paint_comment, "3.5x");
        QCOMPARE(form.e_paint_comment->text(), QStringLiteral("3.5x"));
    }

    void addStoresTrimmedTextsAndStaysOnTheLastRecord()
    {
        AppFixture app;
        PaintsForm &form = app.windows->f_paints;
        form.show();
        List &paints = app.data.ZQ_type_paints;
        // The new paint sorts first; the cursor still goes to the last record.
        const QString name = "Аква 'лак'; -- \"М\"";
        setFields(form, {" " + name + "  ", " АЛ ", " 12,5", " 100", "", " прим"});
        QTest::mouseClick(form.DBNavigator1->button(kInsert), Qt::LeftButton);
        QVERIFY(app.dialogs.shown.isEmpty());
        QCOMPARE(paints.recordCount(), 9);
        QCOMPARE(paints.row(), 8);
        QCOMPARE(paints.text(0, "fpaint_name"), name);
        QCOMPARE(app.stored("ttype_paints", kColumns, paints.text(0, "id").toLongLong()),
                 QStringList({name, "АЛ", "12,5", "100", "", "прим"}));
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
        PaintsForm &form = app.windows->f_paints;
        form.show();
        List &paints = app.data.ZQ_type_paints;
        paints.setRow(3);
        const qint64 id = paints.integer("id");
        const QStringList before = app.stored("ttype_paints", kColumns, id);
        setFields(form, {"", " М'1", " 7", "0", "", "  "});
        insertBehindTheList(app);
        app.dialogs.answers.enqueue(yes);
        QTest::mouseClick(form.DBNavigator1->button(kEdit), Qt::LeftButton);

        QCOMPARE(app.dialogs.shown.first().caption, QStringLiteral("Изменение записи"));
        QCOMPARE(app.dialogs.shown.first().text,
                 QStringLiteral("Внести изменения из заданного ниже текста в выбранную в таблице запись?"));
        if (yes) {
            // Written as typed; blank fields leave their columns.
            QCOMPARE(app.stored("ttype_paints", kColumns, id),
                     QStringList({before.at(0), " М'1", " 7", "0", before.at(4), before.at(5)}));
            QVERIFY(app.dialogs.messages().isEmpty());
            QCOMPARE(paints.recordCount(), 9);
        } else {
            QCOMPARE(app.stored("ttype_paints", kColumns, id), before);
            QCOMPARE(app.dialogs.messages(), QStringList({"Изменения отменены"}));
            // Declined, the list is not even reopened.
            QCOMPARE(paints.recordCount(), 8);
        }
        QCOMPARE(paints.integer("id"), id);
    }

    void changeWithBlankFieldsDoesNothing()
    {
        AppFixture app;
        PaintsForm &form = app.windows->f_paints;
        form.show();
        setFields(form, {"", " ", "", "", "", "\t"});
        QTest::mouseClick(form.DBNavigator1->button(kEdit), Qt::LeftButton);
        QCOMPARE(app.dialogs.shown.size(), 1);
        QCOMPARE(app.dialogs.messages(), QStringList({"Осутствуют данные для внесения изменений"}));
    }

    void titleClickSortsTheSharedListForTheMainWindow()
    {
        AppFixture app;
        PaintsForm &form = app.windows->f_paints;
        form.show();
        List &paints = app.data.ZQ_type_paints;
        form.DBGrid1->horizontalHeader()->sectionClicked(paints.fieldIndex("fpaint_sign"));
        QCOMPARE(paints.statement(), QStringLiteral("select * from ttype_paints order by fpaint_sign asc"));
        QCOMPARE(app.main().context().mainSearch.column, QStringLiteral("fpaint_sign"));
        // The search looks in the current cell's column.
        form.DBGrid1->setCurrentIndex(form.DBGrid1->model()->index(0, paints.fieldIndex("fpaint_name")));
        for (QChar c : QStringLiteral("Мо"))
            QTest::sendKeyEvent(QTest::Click, form.DBGrid1, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QCOMPARE(paints.text("fpaint_name"), QStringLiteral("Морилка орех"));
    }

    void pm3Delete_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("Yes") << true;
        QTest::newRow("No") << false;
    }
    void pm3Delete()
    {
        QFETCH(bool, yes);
        AppFixture app;
        List &paints = app.data.ZQ_type_paints;
        paints.setRow(4);
        const qint64 id = paints.integer("id");
        app.dialogs.answers.enqueue(yes);
        app.main().context().pm3->deleteAction->trigger();
        QCOMPARE(app.dialogs.shown.first().caption, QStringLiteral("Удаление записи"));
        QCOMPARE(app.dialogs.shown.first().text, QStringLiteral("Удалить выбранную в таблице запись?"));
        QCOMPARE(app.dialogs.messages(), QStringList({yes ? "Запись  удалена" : "Удаление отменено"}));
        QCOMPARE(app.stored("ttype_paints", kColumns, id).isEmpty(), yes);
        QCOMPARE(paints.recordCount(), yes ? 7 : 8);
        QCOMPARE(paints.row(), yes ? 0 : 4);
    }

    void pm3ViewFillsTrimmedTexts()
    {
        AppFixture app;
        PaintsForm &form = app.windows->f_paints;
        QSqlQuery(app.data.db.connection())
            .exec(
                "insert into ttype_paints (fpaint_name, fpaint_sign, fpaint_price_n, fpaint_price_m2,"
                " fpaint_price_m, fpaint_comment) values (' Лак ', ' Л ', ' 1', '2 ', ' 3 ', ' к')");
        List &paints = app.data.ZQ_type_paints;
        paints.reopen();
        QVERIFY(paints.locate("fpaint_name", " Лак ", List::Match::Exact));
        app.main().context().pm3->viewAction->trigger();
        QCOMPARE(fieldTexts(form), QStringList({"Лак", "Л", "1", "2", "3", "к"}));
        QVERIFY(app.dialogs.shown.isEmpty());
    }

    void emptyCatalogueSaysNoRecord()
    {
        AppFixture app(AppFixture::Database::Empty);
        PaintsForm &form = app.windows->f_paints;
        form.show();
        form.e_paint_name->setText("Лак");
        app.dialogs.answers.enqueue(true);
        QTest::mouseClick(form.DBNavigator1->button(kEdit), Qt::LeftButton);
        app.main().context().pm3->deleteAction->trigger();
        app.main().context().pm3->viewAction->trigger();
        QCOMPARE(app.dialogs.messages(), QStringList(3, "Не выбрана запись в таблице"));
        QCOMPARE(app.dialogs.shown.size(), 3);
        QCOMPARE(form.e_paint_name->text(), QStringLiteral("Лак"));
        QCOMPARE(form.e_paint_price_n->text(), QStringLiteral("0"));
    }
};

QTEST_MAIN(TestPaints)
#include "tst_paints.moc"
