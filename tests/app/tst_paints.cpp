/*
 * Tests what only the paints catalogue window does: its grid opens the main window's pm3 menu
 * bound to the shared paints list, and the price per piece is tidied when its field loses the
 * focus. leave() sends the focus-out event directly, so no window has to be active.
 */
#include "appfixture.h"
#include "catalogues/cataloguemenu.h"
#include "widgets/datagrid.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>

// What only the paints window does; what the three catalogue windows share is
// tested in tst_cataloguewindows.

namespace {

void leave(QLineEdit *edit)
{
    // The focus is not moved; the field just receives the same event a Tab away would send.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(edit, &out);
}

}  // namespace

class TestPaints : public QObject
{
    Q_OBJECT
private slots:
    void gridCarriesTheMainWindowsMenu()
    {
        AppFixture app;
        PaintsForm &form = app.windows->f_paints;
        CatalogueMenu *pm3 = app.main().context().pm3;
        QCOMPARE(pm3->objectName(), QStringLiteral("pm3"));
        QCOMPARE(&pm3->list(), &app.data.paints);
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
        // All three prices get the same text and lose the focus, so the comparison shows which
        // field reacts.
        for (QLineEdit *price : {form.e_paint_price_n, form.e_paint_price_m2, form.e_paint_price_m}) {
            price->setText(typed);
            leave(price);
        }
        // ",5" becomes "0,5", group blanks are removed and blanks only give an empty text.
        QCOMPARE(form.e_paint_price_n->text(), tidied);
        // The other two prices are left as typed.
        QCOMPARE(form.e_paint_price_m2->text(), typed);
        QCOMPARE(form.e_paint_price_m->text(), typed);
    }
};

QTEST_MAIN(TestPaints)
#include "tst_paints.moc"
