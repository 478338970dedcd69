/*
 * Starts the whole application through AppFixture, or builds MainData, AppWindows and
 * ScriptedDialogs by hand for a damaged database file, and checks the main form. It covers
 * start-up with a demo, missing or damaged database, the hidden secondary windows, which buttons
 * each role enables, and the captions, tooltips and geometry of named controls. It also tests how
 * children follow a resize, the focus timer, the Return-key chain through the order fields with
 * their number cleaning, clearing the fields, and closing. Controls are reached through the form's
 * public members or by object name, and dialogs go through a ScriptedDialogs record the tests read
 * to assert what appeared.
 */
#include "appfixture.h"
#include "db/list.h"
#include "widgets/datagrid.h"
#include "widgets/projectgrid.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// Button object names in the order the enabled strings of roles_data spell out, one character per
// name.
const char *const kButtons[] = {"btn2",    "btn3",       "btn4",       "btn5",          "BitBtn1", "BitBtn6",
                                "BitBtn7", "btn_podbor", "btn_recalc", "btn_add_order", "btn6"};

// Sends each character as a key with no key code, so fields with a key filter see only the text,
// as when a user types.
void typeText(QWidget *widget, const QString &text)
{
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

}  // namespace

class TestMainForm : public QObject
{
    Q_OBJECT
private slots:
    void startUpWithDemoDatabase()
    {
        AppFixture app;
        MainForm &main = app.main();
        QCOMPARE(main.objectName(), QStringLiteral("aMainForm"));
        QCOMPARE(main.windowTitle(), QStringLiteral(" c_tamrik  1.2.59.5"));
        QCOMPARE(QApplication::applicationDisplayName().isEmpty(), false);
        QVERIFY(app.dialogs.shown.isEmpty());
        QCOMPARE(main.size(), QSize(1185, 798));
        QCOMPARE(main.tabs->count(), 1);
        QCOMPARE(main.tabs->tabText(0), QStringLiteral("Калькулятор"));
        QCOMPARE(main.specification->markedRow, 0);
        // The orders list stands on its last record, the fields stay empty.
        QVERIFY(app.data.orders.isOpen());
        // Both the list and its grid point at the last record, recordCount() - 1, so a database
        // with three orders leaves row 2 current.
        QCOMPARE(app.data.orders.row(), app.data.orders.recordCount() - 1);
        QCOMPARE(main.orders->DBGrid1->currentIndex().row(), app.data.orders.recordCount() - 1);
        QVERIFY(main.fields->e_order_name->text().isEmpty());
        QCOMPARE(main.fields->e_design->text(), QStringLiteral("0"));
        for (List *list : {&app.data.products, &app.data.materials, &app.data.paints})
            QVERIFY(list->isOpen() && list->recordCount() > 0);
        // Both grids start visible, the stored specification in front.
        QVERIFY(!main.specification->hyprgrd1->isHidden() && !main.specification->dbgrdh1->isHidden());
        // Equal geometry means the two grids overlap exactly, so only the one in front is seen.
        QCOMPARE(main.specification->dbgrdh1->geometry(), main.specification->hyprgrd1->geometry());
        QCOMPARE(main.specification->Label11->text(), QStringLiteral("      "));
    }

    void eightWindowsCreatedHidden()
    {
        AppFixture app;
        // The window list and the names list are matched by index, so they must stay in the same
        // order.
        const QList<QPair<QWidget *, QString>> windows = {
            {&app.windows->f_new_card, "Форма подбора"},    {&app.windows->f_materials, "Материалы"},
            {&app.windows->f_products, "Изделия"},          {&app.windows->f_paints, "Лакокрасочные материалы"},
            {&app.windows->F_sel_mat, "Выбор материала"},   {&app.windows->f_sel_paint, "Выбор краски"},
            {&app.windows->Packetdel, "Пакетное удаление"},
        };
        const QStringList names = {"f_new_card", "f_materials", "f_products", "f_paints",
                                   "F_sel_mat",  "f_sel_paint", "Packetdel"};
        // Each window must be a top-level window of its own and still hidden after start-up.
        for (int i = 0; i < windows.size(); ++i) {
            QCOMPARE(windows[i].first->objectName(), names[i]);
            QCOMPARE(windows[i].first->windowTitle(), windows[i].second);
            QVERIFY(windows[i].first->isWindow());
            QVERIFY(!windows[i].first->isVisible());
        }
    }

    void startUpWithMissingDatabaseCreatesIt()
    {
        // With no database file given, start-up must create one at dbPath(), raise no dialog and
        // open an empty orders list.
        AppFixture app(AppFixture::Database::None);
        QVERIFY(app.dialogs.shown.isEmpty());
        QVERIFY(QFile::exists(app.dbPath()));
        QVERIFY(app.data.orders.isOpen());
        QCOMPARE(app.data.orders.recordCount(), 0);
        QCOMPARE(app.main().orders->DBGrid1->model()->rowCount(), 0);
    }

    void startUpWithDamagedDatabase()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("c_tamrik.db"));
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // 17 bytes repeated 300 times give a 5100-byte file of plain text.
            f.write(QByteArray("damaged contents ").repeated(300));
        }
        // The bytes are read before start-up so the file can be compared with them at the end.
        QFile before(file);
        QVERIFY(before.open(QIODevice::ReadOnly));
        const QByteArray content = before.readAll();
        before.close();

        ScriptedDialogs dialogs;
        MainData data;
        // The data folder is passed with a trailing slash and the role is empty, the same as the
        // "no argument" row of roles_data.
        AppWindows windows(data, dialogs, dir.path() + QLatin1Char('/'), QString());
        // Exactly one message is expected, the connection error, and no other dialog.
        QCOMPARE(dialogs.messages(), QStringList{QStringLiteral("Некорректные данные для подключения БД!")});
        QVERIFY(!data.orders.isOpen());
        QCOMPARE(windows.aMainForm.orders->DBGrid1->model()->rowCount(), 0);
        // The window still starts with its buttons enabled by the role.
        QVERIFY(windows.aMainForm.fields->btn2->isEnabled());
        // The connection is closed first; the file must then match the bytes written earlier, so
        // start-up did not overwrite the damaged file.
        data.closeConnection();
        QFile after(file);
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), content);
    }

    void roles_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("enabled");  // one letter per button of kButtons: 1 enabled, 0 disabled
        QTest::newRow("no argument") << ""
                                     << "11111111101";
        QTest::newRow("admin") << "admin"
                               << "11111111101";
        // writer differs from admin only in btn5, the fourth letter, and order only in btn2;
        // btn_add_order, the tenth letter, is disabled in every row.
        QTest::newRow("writer") << "writer"
                                << "11101111101";
        QTest::newRow("order") << "order"
                               << "01111111101";
        // Role matching is case-sensitive: "Admin" gets the same buttons as an unknown role, only
        // btn4 and btn6.
        QTest::newRow("capitalised") << "Admin"
                                     << "00100000001";
        QTest::newRow("other") << "guest"
                               << "00100000001";
        QTest::newRow("blank") << " "
                               << "00100000001";
    }
    void roles()
    {
        QFETCH(QString, role);
        QFETCH(QString, enabled);
        AppFixture app(AppFixture::Database::Demo, role);
        for (int i = 0; i < enabled.size(); ++i) {
            auto *button = app.main().findChild<QPushButton *>(QString::fromLatin1(kButtons[i]));
            // The button name is the failure message, so a failing row names its button.
            QVERIFY2(button, kButtons[i]);
            QVERIFY2(button->isEnabled() == (enabled.at(i) == QChar('1')), kButtons[i]);
        }
    }

    void controlsCarryTheirCaptionsAndPlaces_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QRect>("place");
        QTest::newRow("btn6") << "btn6"
                              << "Очистить поля"
                              << "Очистить все поля заказа" << QRect(472, 54, 169, 30);
        QTest::newRow("btn2") << "btn2"
                              << "Создать заказ"
                              << "" << QRect(472, 88, 169, 30);
        QTest::newRow("btn5") << "btn5"
                              << "Редактор печати"
                              << "Редактор шаблона печати" << QRect(1008, 88, 153, 30);
        QTest::newRow("btn_podbor") << "btn_podbor"
                                    << "Открыть подбор"
                                    << "Подбор проекта спецификации" << QRect(48, 16, 169, 25);
        QTest::newRow("btn_recalc") << "btn_recalc"
                                    << "Пересчет "
                                    << "Пересчет таблицы проекта спецификации" << QRect(608, 16, 129, 25);
        QTest::newRow("BitBtn1") << "BitBtn1"
                                 << "Cпецификация"
                                 << "Открыть спецификацию выбранного заказа" << QRect(736, 16, 129, 25);
        QTest::newRow("e_podbor_paint") << "e_podbor_paint"
                                        << "0"
                                        << "Подбор марок краски " << QRect(24, 73, 105, 27);
        QTest::newRow("e_manager") << "e_manager"
                                   << ""
                                   << "" << QRect(848, 56, 313, 27);
    }
    void controlsCarryTheirCaptionsAndPlaces()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, hint);
        QFETCH(QRect, place);
        AppFixture app;
        QWidget *control = app.main().findChild<QWidget *>(name);
        QVERIFY(control);
        // Caption is checked only for push buttons and line edits, where it is the text; tooltip
        // and geometry are checked for any control, geometry in its parent's coordinates.
        if (auto *button = qobject_cast<QPushButton *>(control))
            QCOMPARE(button->text(), caption);
        if (auto *edit = qobject_cast<QLineEdit *>(control))
            QCOMPARE(edit->text(), caption);
        QCOMPARE(control->toolTip(), hint);
        QCOMPARE(control->geometry(), place);
    }

    void resizeRules_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("start size") << QSize(1185, 798);
        QTest::newRow("wider and taller") << QSize(1400, 950);
        QTest::newRow("lower") << QSize(1185, 650);
    }
    void resizeRules()
    {
        QFETCH(QSize, size);
        AppFixture app;
        MainForm &main = app.main();
        // Taken before the window is shown and resized, as the values that must not change.
        const int fieldsWidth = main.fields->width();
        const int ordersHeight = main.orders->height();
        main.show();
        main.resize(size);
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        // Width follows the window with a 20-pixel margin: at 1400 wide the orders group is 1380
        // and its grid 1370.
        QCOMPARE(main.orders->width(), size.width() - 20);
        QCOMPARE(main.orders->DBGrid1->width(), main.orders->width() - 10);
        QCOMPARE(main.specification->width(), size.width() - 20);
        // The bottom of the specification group stays 50 pixels above the window's bottom, and its
        // grid's bottom stays 20 pixels inside the group.
        QCOMPARE(main.specification->height(), size.height() - main.specification->y() - 50);
        QCOMPARE(main.specification->hyprgrd1->width(), main.specification->width() - 10);
        QCOMPARE(main.specification->hyprgrd1->height(),
                 main.specification->height() - main.specification->hyprgrd1->y() - 20);
        QCOMPARE(main.specification->dbgrdh1->geometry(), main.specification->hyprgrd1->geometry());
        // The stop button's right edge lines up with the right edge of the tab widget.
        QCOMPARE(main.btn_stop->x() + main.btn_stop->width(), main.tabs->width());
        QCOMPARE(main.btn_stop->size(), QSize(27, 33));
        QCOMPARE(main.btn_stop->toolTip(), QStringLiteral("Закрыть программу"));
        // The status label stays inside its group and clear of the buttons.
        QVERIFY(main.specification->rect().contains(main.specification->Label11->geometry()));
        for (QPushButton *button : main.specification->findChildren<QPushButton *>())
            QVERIFY(!main.specification->Label11->geometry().intersects(button->geometry()));
        // The fields group keeps its width and the orders group its height at every size.
        QCOMPARE(main.fields->width(), fieldsWidth);
        QCOMPARE(main.orders->height(), ordersHeight);
    }

    void focusTimer_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("toButton");
        QTest::newRow("admin") << "admin" << true;
        QTest::newRow("unknown role") << "x" << false;
    }
    void focusTimer()
    {
        QFETCH(QString, role);
        QFETCH(bool, toButton);
        AppFixture app(AppFixture::Database::Demo, role);
        MainForm &main = app.main();
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        // QTRY waits because focus arrives through the event loop after activation.
        QTRY_COMPARE(QApplication::focusWidget(), main.fields->e_order_name);
        QCOMPARE(main.Timer1->interval(), 300);
        // The timer is idle until startFocusTimer() starts it, and the next check waits until it
        // has stopped again on its own.
        QVERIFY(!main.Timer1->isActive());
        main.startFocusTimer();
        QTRY_VERIFY(!main.Timer1->isActive());
        // Once the timer has run, admin lands on btn3, while with role x focus stays on the order
        // name field; in roles_data, btn3 is disabled for other role names.
        QCOMPARE(QApplication::focusWidget(),
                 toButton ? static_cast<QWidget *>(main.fields->btn3) : main.fields->e_order_name);
        main.close();
    }

    void enterChainAndCostFields()
    {
        AppFixture app;
        MainForm &main = app.main();
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        main.fields->e_order_name->setFocus();
        // Return moves focus from each field to the next in this order.
        const QList<QLineEdit *> chain = {
            main.fields->e_order_name,    main.fields->e_order_sign,   main.fields->e_phone,  main.fields->e_addresse,
            main.fields->e_order_comment, main.fields->e_podbor_paint, main.fields->e_design, main.fields->e_fitting,
            main.fields->e_delivery,      main.fields->e_manager};
        // The loop stops before the last field, whose Return is checked on its own below.
        for (int i = 0; i + 1 < chain.size(); ++i) {
            QTRY_COMPARE(QApplication::focusWidget(), chain[i]);
            if (chain[i] == main.fields->e_design) {
                main.fields->e_design->clear();
                // Typing 12.5 shows 12,5 at once: the point becomes a comma as it is typed.
                typeText(main.fields->e_design, QStringLiteral("12.5"));
                QCOMPARE(main.fields->e_design->text(), QStringLiteral("12,5"));
            }
            if (chain[i] == main.fields->e_fitting) {
                main.fields->e_fitting->clear();
                // The letter in 12а5 is typed as a blank, and the blank is dropped only when the
                // field is left.
                typeText(main.fields->e_fitting, QStringLiteral("12а5"));
                QCOMPARE(main.fields->e_fitting->text(), QStringLiteral("12 5"));
            }
            if (chain[i] == main.fields->e_delivery)
                main.fields->e_delivery->clear();
            QTest::keyClick(chain[i], Qt::Key_Return);
        }
        QTRY_COMPARE(QApplication::focusWidget(), main.fields->e_manager);
        QCOMPARE(main.fields->e_design->text(), QStringLiteral("12,5"));
        // After leaving, the blank typed earlier is gone from e_fitting, and e_design keeps its
        // comma.
        QCOMPARE(main.fields->e_fitting->text(), QStringLiteral("125"));
        QCOMPARE(main.fields->e_delivery->text(), QStringLiteral("0,00"));
        // From the manager field on to "Открыть подбор" while it is enabled.
        QTest::keyClick(main.fields->e_manager, Qt::Key_Return);
        QTRY_COMPARE(QApplication::focusWidget(), main.specification->btn_podbor);
        // With btn_podbor disabled, Return in the manager field keeps focus where it is.
        main.specification->btn_podbor->setEnabled(false);
        main.fields->e_manager->setFocus();
        QTest::keyClick(main.fields->e_manager, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), main.fields->e_manager);

        // Leaving an emptied cost field with the mouse or Tab cleans it too.
        main.fields->e_podbor_paint->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), main.fields->e_podbor_paint);
        main.fields->e_podbor_paint->clear();
        typeText(main.fields->e_podbor_paint, QStringLiteral(" "));
        // setFocus moves focus with a reason that is neither a window switch nor a pop-up, so the
        // emptied field is cleaned to 0,00.
        main.fields->e_order_name->setFocus();
        QTRY_COMPARE(main.fields->e_podbor_paint->text(), QStringLiteral("0,00"));
        // Other fields take any character.
        typeText(main.fields->e_order_name, QStringLiteral("О'Нил; a.b"));
        QCOMPARE(main.fields->e_order_name->text(), QStringLiteral("О'Нил; a.b"));
        main.close();
    }

    void clearFieldsKeepsManager()
    {
        AppFixture app;
        MainForm &main = app.main();
        // Every line edit of the form starts as x so the test can see which ones btn6 resets.
        for (QLineEdit *edit : main.findChildren<QLineEdit *>())
            edit->setText(QStringLiteral("x"));
        main.fields->btn6->click();
        for (QLineEdit *edit : {main.fields->e_order_name, main.fields->e_order_sign, main.fields->e_phone,
                                main.fields->e_addresse, main.fields->e_order_comment})
            QVERIFY(edit->text().isEmpty());
        // Number fields reset to 0 rather than to empty.
        for (QLineEdit *edit :
             {main.fields->e_podbor_paint, main.fields->e_design, main.fields->e_fitting, main.fields->e_delivery})
            QCOMPARE(edit->text(), QStringLiteral("0"));
        // The manager field keeps its x.
        QCOMPARE(main.fields->e_manager->text(), QStringLiteral("x"));
    }

    void stopButtonClosesConnection()
    {
        AppFixture app;
        MainForm &main = app.main();
        main.show();
        // The connection is open once the form is shown; btn_stop must close it and hide the form.
        QVERIFY(app.data.db.isOpen());
        main.btn_stop->click();
        QVERIFY(!app.data.db.isOpen());
        QVERIFY(!main.isVisible());
    }

    void closeControlClosesConnection()
    {
        AppFixture app;
        app.main().show();
        app.windows->f_materials.show();
        // Closing the main form also hides the other open window and closes the connection held in
        // app.data.
        app.main().close();
        QVERIFY(!app.data.db.isOpen());
        QVERIFY(!app.windows->f_materials.isVisible());
    }
};

QTEST_MAIN(TestMainForm)
#include "tst_mainform.moc"
