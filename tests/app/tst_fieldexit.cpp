/*
 * Checks that number fields in the main window, the paints window and the new card window clean
 * their text on a focus-out only when the focus reason means the user moved to another control.
 * The data function crosses each field sample with each focus reason. The test sends the focus-out
 * event straight to the field, so the event carries exactly the reason under test rather than
 * whatever a real focus change would report.
 */
#include "appfixture.h"
#include "selection/newcardform.h"
#include "catalogues/paintsform.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>

// The number fields that clean their text on leaving do so only when the focus
// moves on to another control: switching to another window or a pop-up menu
// opening over the field leaves what the user is typing alone.
class TestFieldExit : public QObject
{
    Q_OBJECT
private slots:
    void cleansOnlyWhenLeft_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("cleaned");
        QTest::addColumn<Qt::FocusReason>("reason");
        QTest::addColumn<bool>("left");
        const struct
        {
            const char *field;
            const char *typed;
            const char *cleaned;
        } fields[] = {
            {"e_paint_price_n", " ,5", "0,5"},
            {"e_design", "1 2", "12"},
            {"e_length", ",25 ", "0,25"},
        };
        const struct
        {
            const char *name;
            Qt::FocusReason reason;
            bool left;
        } reasons[] = {
            {"Tab", Qt::TabFocusReason, true},
            {"mouse", Qt::MouseFocusReason, true},
            {"another window", Qt::ActiveWindowFocusReason, false},
            {"pop-up", Qt::PopupFocusReason, false},
        };
        // Every field meets every reason, so "e_length, Tab" expects ",25 " to become "0,25",
        // while "e_length, pop-up" expects ",25 " back unchanged.
        for (const auto &f : fields) {
            for (const auto &r : reasons)
                QTest::addRow("%s, %s", f.field, r.name) << f.field << f.typed << f.cleaned << r.reason << r.left;
        }
    }
    void cleansOnlyWhenLeft()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, cleaned);
        QFETCH(Qt::FocusReason, reason);
        QFETCH(bool, left);
        AppFixture app;
        QLineEdit *edit = nullptr;
        // The first window holding a line edit of that object name wins; later windows are
        // searched only while none has been found.
        for (QWidget *window : {static_cast<QWidget *>(&app.main()), static_cast<QWidget *>(&app.windows->f_paints),
                                static_cast<QWidget *>(&app.windows->f_new_card)}) {
            if (!edit)
                edit = window->findChild<QLineEdit *>(field);
        }
        QVERIFY(edit);
        edit->setText(typed);
        QFocusEvent out(QEvent::FocusOut, reason);
        QCoreApplication::sendEvent(edit, &out);
        QCOMPARE(edit->text(), left ? cleaned : typed);
    }
};

// QTEST_MAIN builds the application object the widgets need and runs every private slot; the moc
// include supplies the meta-object code for the class declared in this file.
QTEST_MAIN(TestFieldExit)
#include "tst_fieldexit.moc"
