/*
 * Drives a plain QLineEdit with an installed key filter through key presses, paste, the context
 * menu, drag and drop and input method commits, and compares the resulting text. The table-driven
 * keys test replays a list of Key values, each sent with its own text and modifiers, so the filter
 * sees the same text the window system would attach. Rows name their filter by string, which
 * filterNamed turns into the filter function. Each row sets the clipboard before its keys are
 * sent, so the paste keys have something to insert.
 */
#include "text/numbers.h"
#include "widgets/keyfilter.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>

namespace {

// One key as the window system delivers it: key code, the text it carries
// (X11 gives Delete the text U+007F, Backspace U+0008, Ctrl+V U+0016) and modifiers.
struct Key
{
    Qt::Key key;
    QString text;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};
using Keys = QList<Key>;

// Carries no key code, only the character, so the filter must decide from the text alone.
Key typed(char c)
{
    return {Qt::Key_unknown, QString(QChar(c))};
}
const Key kDelete{Qt::Key_Delete, QString(QChar(0x7f))};
const Key kBackspace{Qt::Key_Backspace, QString(QChar(8))};
const Key kEscape{Qt::Key_Escape, QString(QChar(27))};
const Key kHome{Qt::Key_Home, {}};
const Key kEnd{Qt::Key_End, {}};
const Key kLeft{Qt::Key_Left, {}};
const Key kShiftRight{Qt::Key_Right, {}, Qt::ShiftModifier};
const Key kCtrlV{Qt::Key_V, QString(QChar(0x16)), Qt::ControlModifier};
const Key kShiftInsert{Qt::Key_Insert, {}, Qt::ShiftModifier};

// Any name other than filterDecimalKey yields filterWholeKey, so a misspelt row name quietly tests
// the whole-number filter.
KeyFilter::Filter filterNamed(const QString &name)
{
    return name == QLatin1String("filterDecimalKey") ? &filterDecimalKey : &filterWholeKey;
}

}  // namespace

// Lets QList<Key> serve as a QTest data column and pass through QFETCH.
Q_DECLARE_METATYPE(Keys)

class TestKeyFilter : public QObject
{
    Q_OBJECT
private slots:
    void keys_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<Keys>("keys");
        QTest::addColumn<QString>("result");

        QTest::newRow("Delete deletes") << "filterDecimalKey"
                                        << "1234" << 1 << "" << Keys{kDelete} << "134";
        QTest::newRow("Delete twice, whole numbers") << "filterWholeKey"
                                                     << "1234" << 1 << "" << Keys{kDelete, kDelete} << "14";
        QTest::newRow("Backspace deletes") << "filterDecimalKey"
                                           << "1234" << 2 << "" << Keys{kBackspace} << "134";
        QTest::newRow("Escape types nothing") << "filterDecimalKey"
                                              << "12" << 2 << "" << Keys{kEscape} << "12";
        // From "12" with the cursor at 1: Home puts it at 0 and 7 gives "712", End moves to 3,
        // Left to 2, and 8 gives "7182".
        QTest::newRow("Home, End and arrows move")
            << "filterWholeKey"
            << "12" << 1 << "" << Keys{kHome, typed('7'), kEnd, kLeft, typed('8')} << "7182";
        // The two Shift+Right presses select "12", and the typed point replaces them as a comma,
        // leaving ",34".
        QTest::newRow("selection replaced by a point")
            << "filterDecimalKey"
            << "1234" << 0 << "" << Keys{kShiftRight, kShiftRight, typed('.')} << ",34";
        QTest::newRow("typed letter is a blank") << "filterDecimalKey"
                                                 << "12" << 2 << "" << Keys{typed('a')} << "12 ";
        QTest::newRow("typed comma in a whole field is a blank") << "filterWholeKey"
                                                                 << "12" << 2 << "" << Keys{typed(',')} << "12 ";
        QTest::newRow("Ctrl+V pastes through the filter") << "filterDecimalKey"
                                                          << "1" << 1 << "2.5" << Keys{kCtrlV} << "12,5";
        // In a whole-number field both the letter and the comma of "1a2,5" become blanks, giving
        // "1 2 5".
        QTest::newRow("Shift+Insert pastes through the filter") << "filterWholeKey"
                                                                << "" << 0 << "1a2,5" << Keys{kShiftInsert} << "1 2 5";
        // Carriage return and line feed each turn into one blank, so "7\r\n" yields a 7 and two
        // blanks.
        QTest::newRow("pasted line end is a blank") << "filterDecimalKey"
                                                    << "" << 0 << "7\r\n"
                                                    << Keys{kCtrlV} << "7  ";
        QTest::newRow("paste replaces the selection")
            << "filterDecimalKey"
            << "999" << 0 << "4.5" << Keys{kShiftRight, kShiftRight, kShiftRight, kCtrlV} << "4,5";
    }
    void keys()
    {
        QFETCH(QString, filter);
        QFETCH(QString, start);
        QFETCH(int, cursor);
        QFETCH(QString, clipboard);
        QFETCH(Keys, keys);
        QFETCH(QString, result);

        // Every row sets the clipboard, even to empty text, so one row's paste text never carries
        // into the next.
        QGuiApplication::clipboard()->setText(clipboard);
        QLineEdit edit(start);
        KeyFilter::install(&edit, filterNamed(filter));
        edit.setCursorPosition(cursor);
        for (const Key &key : keys)
            QTest::sendKeyEvent(QTest::Click, &edit, key.key, key.text, key.modifiers);
        QCOMPARE(edit.text(), result);
    }

    // The field's pop-up menu pastes through the filter too.
    void contextMenuPaste()
    {
        QGuiApplication::clipboard()->setText(QStringLiteral("1.5 кг"));
        QLineEdit edit;
        KeyFilter::install(&edit, &filterDecimalKey);
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), edit.mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(&edit, &event);
        // The standard line edit menu opens as the active pop-up and is found there rather than
        // through the edit.
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QAction *paste = nullptr;
        for (QAction *action : menu->actions()) {
            // The paste entry is picked by its text, which starts with the mnemonic "&Paste".
            if (action->text().startsWith(QLatin1String("&Paste")))
                paste = action;
        }
        QVERIFY(paste);
        paste->trigger();
        menu->close();
        // From "1.5 кг" the point turns into a comma, and the space and both letters each become a
        // blank.
        QCOMPARE(edit.text(), QStringLiteral("1,5   "));
    }

    // Text dropped on the field, and text an input method commits, pass the filter.
    void dropAndInputMethod()
    {
        QLineEdit edit(QStringLiteral("7"));
        KeyFilter::install(&edit, &filterWholeKey);
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));

        QMimeData data;
        data.setText(QStringLiteral("2.5x"));
        // A point near the right edge makes the drop land after the existing 7.
        const QPointF end(edit.width() - 4, edit.height() / 2);
        // The drag-enter comes first, as in a real drag, before the drop itself is sent.
        QDragEnterEvent enter(end.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&edit, &enter);
        QDropEvent drop(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&edit, &drop);
        QVERIFY(drop.isAccepted());
        // "2.5x" through the whole-number filter: the point and the x become blanks after the 7,
        // giving "72 5 ".
        QCOMPARE(edit.text(), QStringLiteral("72 5 "));

        edit.setText(QStringLiteral("1"));
        edit.setCursorPosition(1);
        QInputMethodEvent input;
        input.setCommitString(QStringLiteral(",0ж"));
        QCoreApplication::sendEvent(&edit, &input);
        // The committed ",0ж" has its comma and its letter blanked and is appended after the 1.
        QCOMPARE(edit.text(), QStringLiteral("1 0 "));
    }

    // Text put into a field by the program is left as it is.
    void programTextUnfiltered()
    {
        QLineEdit edit;
        KeyFilter::install(&edit, &filterDecimalKey);
        // setText bypasses the key filter, so the point and the letter survive.
        edit.setText(QStringLiteral("12.5 м"));
        QCOMPARE(edit.text(), QStringLiteral("12.5 м"));
    }
};

QTEST_MAIN(TestKeyFilter)
#include "tst_keyfilter.moc"
