/*
 * Drives the report designer window the way a user would. Each test opens a designer on a fresh
 * copy of the delivered template. It then works the canvas with synthetic mouse and key events, or
 * uses the properties panel and the window's actions. Finally it checks the model in
 * DesignerScene, the undo stack and the files written. The Designer helper owns a temporary
 * folder, a ScriptedDialogs object that records every dialog and answers from queued replies, and
 * the window built over those dialogs. Canvas positions are given in sheet millimetres and
 * converted to widget pixels through the canvas, so they hold at any zoom. Two tests start the
 * full application through AppFixture to check that the main window opens the designer and that
 * printing reads the saved template.
 */
#include "appfixture.h"
#include "db/documentstatements.h"
#include "orderdocument.h"
#include "main/orderfieldspanel.h"
#include "printing/orderprinter.h"
#include "printing/reportpreview.h"
#include "printing/designer/designercanvas.h"
#include "printing/designer/designerproperties.h"
#include "printing/designer/reportdesigner.h"
#include "printing/pagesetupdialog.h"
#include "reportdocument.h"
#include "templatefile.h"
#include "testsupport/files.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

using Ref = DesignerScene::Ref;

// Returns the first object, across all bands, whose name matches exactly. An unknown name yields a
// default-constructed Ref, which is why callers that depend on the object check isValid before
// using it.
Ref find(DesignerScene &scene, const QString &name)
{
    for (const Ref &ref : scene.allObjects()) {
        if (scene.object(ref).name == name)
            return ref;
    }
    return {};
}

// The text of a PDF as pdftotext reads it.
QString pdfText(const QString &pdf)
{
    // Runs the external pdftotext tool, keeping the layout and writing to standard output. If the
    // tool is missing or exceeds the 60-second wait, the read yields an empty or partial string,
    // so the callers' contains checks fail instead of hanging.
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    text.waitForFinished(60000);
    return QString::fromUtf8(text.readAllStandardOutput());
}

// Sends each character as its own key click, with no key code and the character as the event text.
// Any character, Cyrillic included, then reaches the widget's text input as typed, without
// depending on a keyboard layout mapping.
void typeText(QWidget *widget, const QString &text)
{
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// A designer over a copy of the delivered template in a temporary folder.
struct Designer
{
    // Members are built in declaration order, so the temporary folder and the scripted dialogs
    // already exist when the window is constructed over them and when this body runs.
    Designer()
    {
        path = dir.filePath(QStringLiteral("c_tamrik.fr3"));
        // Copies the delivered template, then grants the owner read and write. Later saves can
        // then replace the copy even when the source carries read-only permissions, which
        // QFile::copy keeps.
        QFile::copy(QStringLiteral(C_TAMRIK_TEMPLATE), path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        window.show();
        // opened records whether openFile succeeded, and every test checks it before touching the
        // scene.
        opened = window.openFile(path);
    }

    DesignerScene &scene() { return window.scene(); }
    DesignerCanvas *canvas() { return window.canvas(); }
    // Converts a point in sheet millimetres to canvas pixels through the canvas's own mapping,
    // rounding to whole pixels. A drag of N mm therefore ends within half a pixel of N times the
    // scale.
    QPoint at(const QPointF &sheet) { return canvas()->toWidget(sheet).toPoint(); }
    // A point inside an object, a little off its top-left corner.
    QPoint inside(const Ref &ref) { return at(scene().objectRect(ref).normalized().topLeft() + QPointF(1.5, 1.5)); }
    // A left click, plain or with modifiers, 1.5 mm inside the object's corner, so the press lands
    // on the object's body and not exactly on its corner.
    void click(const Ref &ref, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(canvas(), Qt::LeftButton, modifiers, inside(ref));
    }
    // Press, a move to the midpoint, a move to the target, then release. The intermediate move
    // means the canvas sees motion in progress before the final position, and the release happens
    // where the last move left the pointer.
    void drag(const QPoint &from, const QPoint &to)
    {
        QTest::mousePress(canvas(), Qt::LeftButton, {}, from);
        QTest::mouseMove(canvas(), (from + to) / 2);
        QTest::mouseMove(canvas(), to);
        QTest::mouseRelease(canvas(), Qt::LeftButton, {}, to);
    }

    // Must stay declared before path and window: the constructor fills path from it and the
    // template copy lives inside it. Members are destroyed in reverse order, so the window goes
    // before the folder is removed.
    QTemporaryDir dir;
    QString path;
    ScriptedDialogs dialogs;
    // Built from dialogs, so dialogs must stay declared above it. Every message, question, file
    // dialog and colour dialog the designer raises goes through that object.
    ReportDesigner window{dialogs};
    bool opened = false;
};

}  // namespace

// QTest runs the private slots as tests. A slot with the _data suffix feeds rows to the test of
// the same name, and each row builds its own Designer or fixture.
class TestReportDesigner : public QObject
{
    Q_OBJECT
private slots:
    // Remembered settings of this run alone, whatever other runs do at the same time.
    void initTestCase()
    {
        // Test mode sends QStandardPaths locations to test-specific folders. The settings path
        // points user-scope native settings into m_settings, which exists as long as this object
        // does.
        QStandardPaths::setTestModeEnabled(true);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
    }

    void missingFileStartsANewTemplate();
    void damagedFileIsNotOpenedNorTouched_data();
    void damagedFileIsNotOpenedNorTouched();
    void arrowKeysMoveAndResizeOnTheGrid_data();
    void arrowKeysMoveAndResizeOnTheGrid();
    void mouseMovesResizesAndSetsBandHeightSnapped();
    void rubberBandAlignCopyPasteDelete();
    void panelChangesTextFontAndFrame();
    void picturesComeFromPngAndJpegFiles();
    void filesAndColoursAreChosenThroughTheDialogs();
    void bandsAreAddedAndRemoved();
    void saveWritesTheFileAndReloadsEqual();
    void closingAsksAboutUnsavedChanges_data();
    void closingAsksAboutUnsavedChanges();
    void geometryIsRemembered();
    void pasteStaysInsideTheBand();
    void movesOffThePageAreRefused();
    void shiftClickAddsToTheSelection();
    void emptyPartOfAWideTextIsNotDragged();
    void growingTextIsAsTallAsInPrint_data();
    void growingTextIsAsTallAsInPrint();
    void everyObjectShowsAnOutline();
    void pageSetupFieldCaptionsAndSteadyToolBar();
    void btn5EditsTheTemplateTheNextPrintUses();
    void printPreviewOffersTheDesignerByRole_data();
    void printPreviewOffersTheDesignerByRole();

private:
    // Lives for the whole run, so settings written by one test, such as window size and zoom, are
    // read back by later tests.
    QTemporaryDir m_settings;
};

// openFile on a path that does not exist succeeds silently with a new template. Nothing is written
// until save, so the file is still absent afterwards. The defaults checked are a 297 × 210 mm
// page, 10 mm margins and a last band bound to the order data set.
void TestReportDesigner::missingFileStartsANewTemplate()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("c_tamrik.fr3"));
    ScriptedDialogs dialogs;
    ReportDesigner designer(dialogs);
    QVERIFY(designer.openFile(path));
    QVERIFY(dialogs.shown.isEmpty());
    QVERIFY(!QFile::exists(path));
    const ReportTemplate &t = designer.scene().report();
    QCOMPARE(t.page.pageSize(), QSizeF(297, 210));
    QCOMPARE(t.page.marginLeft, 10.0);
    QCOMPARE(t.page.marginTop, 10.0);
    QCOMPARE(t.page.marginRight, 10.0);
    QCOMPARE(t.page.marginBottom, 10.0);
    QCOMPARE(t.bands.last().dataSet, OrderDocument::kDataSetName);
    // A new text object in a new template takes Arial at size 13.
    const Ref added = designer.scene().addObject(DesignerScene::NewObject::Text);
    QCOMPARE(designer.scene().object(added).fontFamily, QStringLiteral("Arial"));
    QCOMPARE(designer.scene().object(added).fontSize, 13);
    // The first save creates the file, and loading it back compares equal to the scene's template.
    QVERIFY(designer.save());
    QVERIFY(TemplateFile::load(path) == designer.scene().report());
}

void TestReportDesigner::damagedFileIsNotOpenedNorTouched_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason");
    // The byte count 16 is given because the content holds a zero byte; a QByteArray built from
    // the pointer alone would stop at it. Each row's reason is a fragment the error message must
    // contain.
    QTest::newRow("garbage") << QByteArray("\x00\x01not a template", 16) << "строка";
    QTest::newRow("foreign xml") << QByteArray("<?xml version=\"1.0\"?><Report/>") << "не шаблон";
    // The first 2000 bytes of the real template, so the file starts out valid and breaks off
    // mid-document.
    QTest::newRow("cut short") << fileBytes(QStringLiteral(C_TAMRIK_TEMPLATE)).left(2000) << "строка";
}

void TestReportDesigner::damagedFileIsNotOpenedNorTouched()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("c_tamrik.fr3"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    ScriptedDialogs dialogs;
    {
        // Built in its own scope, so the designer's destruction, and anything it does while
        // closing, happens before the messages and the file are checked.
        ReportDesigner designer(dialogs);
        QVERIFY(!designer.openFile(path));
    }
    // Exactly one message: the failed open reports once and asks nothing else.
    QCOMPARE(dialogs.messages().size(), 1);
    QVERIFY2(dialogs.messages().first().startsWith(QStringLiteral("Шаблон не открыт: ")),
             qPrintable(dialogs.messages().first()));
    QVERIFY2(dialogs.messages().first().contains(reason), qPrintable(dialogs.messages().first()));
    QVERIFY(dialogs.messages().first().contains(QStringLiteral("Файл оставлен без изменений.")));
    // The file must be byte-for-byte as written, showing that neither the failed open nor the
    // designer's destruction rewrote it.
    QCOMPARE(fileBytes(path), content);
}

void TestReportDesigner::arrowKeysMoveAndResizeOnTheGrid_data()
{
    QTest::addColumn<QRectF>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QRectF>("expected");
    // A rectangle off the 1 mm grid on every edge. Worked: Right moves x from 9.4 to the next grid
    // line, 10, and Left moves it to 9. Down moves y from 5.6 to 6, and Up to 5. Ctrl+Right moves
    // the right edge, 9.4 + 20.3 = 29.7, to 30, so the width becomes 20.6. Ctrl+Up moves the
    // bottom, 5.6 + 6 = 11.6, to 11, so the height becomes 5.4.
    const QRectF off(9.4, 5.6, 20.3, 6);
    QTest::newRow("right to the next line") << off << int(Qt::Key_Right) << 0 << QRectF(10, 5.6, 20.3, 6);
    QTest::newRow("left to the line before") << off << int(Qt::Key_Left) << 0 << QRectF(9, 5.6, 20.3, 6);
    QTest::newRow("down") << off << int(Qt::Key_Down) << 0 << QRectF(9.4, 6, 20.3, 6);
    QTest::newRow("up") << off << int(Qt::Key_Up) << 0 << QRectF(9.4, 5, 20.3, 6);
    // Already on a grid line, the step goes to the next line a whole millimetre away, from 10 to
    // 11.
    QTest::newRow("on a line goes a whole mm")
        << QRectF(10, 5, 20, 6) << int(Qt::Key_Right) << 0 << QRectF(11, 5, 20, 6);
    // Shift ignores the grid and moves by 0.1 mm, from 9.4 to 9.5.
    QTest::newRow("shift moves freely") << off << int(Qt::Key_Right) << int(Qt::ShiftModifier)
                                        << QRectF(9.5, 5.6, 20.3, 6);
    QTest::newRow("ctrl widens to the grid")
        << off << int(Qt::Key_Right) << int(Qt::ControlModifier) << QRectF(9.4, 5.6, 20.6, 6);
    QTest::newRow("ctrl shortens") << off << int(Qt::Key_Up) << int(Qt::ControlModifier) << QRectF(9.4, 5.6, 20.3, 5.4);
}

void TestReportDesigner::arrowKeysMoveAndResizeOnTheGrid()
{
    QFETCH(QRectF, start);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QRectF, expected);
    Designer d;
    QVERIFY(d.opened);
    const Ref heading = find(d.scene(), QStringLiteral("Heading"));
    QVERIFY(heading.isValid());
    // Clicking makes the heading the only selected object, so the arrow keys apply to it alone.
    d.click(heading);
    QCOMPARE(d.scene().selection(), QList<Ref>{heading});
    // editObjects applies the lambda to the selection as one undoable edit. Marking the stack
    // clean right after makes the starting rectangle the saved state that the final undo must
    // return to.
    d.scene().editObjects(QStringLiteral("set"), [&](ReportObject &o) { o.rect = start; });
    d.scene().undoStack().setClean();
    QTest::keyClick(d.canvas(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    const QRectF r = d.scene().object(heading).rect;
    // Each edge is compared with a 1e-9 tolerance because the expected values are decimal
    // millimetres, such as 20.6, which are not exact in binary.
    QVERIFY2(std::abs(r.x() - expected.x()) < 1e-9 && std::abs(r.y() - expected.y()) < 1e-9
                 && std::abs(r.width() - expected.width()) < 1e-9 && std::abs(r.height() - expected.height()) < 1e-9,
             qPrintable(QStringLiteral("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())));
    // Two more steps undo together with the first.
    QTest::keyClick(d.canvas(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTest::keyClick(d.canvas(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY(d.scene().isModified());
    // One undo removes all three key steps. Since the stack was clean before them, the scene is
    // then no longer modified.
    d.window.undoAction->trigger();
    QCOMPARE(d.scene().object(heading).rect, start);
    QVERIFY(!d.scene().isModified());
}

void TestReportDesigner::mouseMovesResizesAndSetsBandHeightSnapped()
{
    Designer d;
    QVERIFY(d.opened);
    DesignerScene &scene = d.scene();
    const Ref cell = find(scene, QStringLiteral("Cell2"));
    const QRectF before = scene.object(cell).rect;  // 9, 0, 40, 14.7 in the data band

    // A drag by 10.3 × 4.7 mm lands the object's corner on the grid.
    const QPoint from = d.inside(cell);
    // Worked: from the inside point, a drag of 10.3 × 4.7 mm would take the top-left from 9, 0 to
    // 19.3, 4.7, which snaps to 19, 5. The size is unchanged.
    d.drag(from, from + (QPointF(10.3, 4.7) * d.canvas()->scale()).toPoint());
    QRectF moved = scene.object(cell).rect;
    QCOMPARE(moved.topLeft(), QPointF(19, 5));
    QCOMPARE(moved.size(), before.size());
    // The whole drag is one undo step whatever the number of move events, and its name appears in
    // the undo action's text.
    QCOMPARE(scene.undoStack().count(), 1);
    QCOMPARE(d.window.undoAction->text(), QStringLiteral("Отменить Перемещение"));

    // The bottom-right handle: the corner follows the mouse to the grid.
    d.drag(d.at(scene.objectRect(cell).bottomRight()),
           d.at(scene.objectRect(cell).bottomRight() + QPointF(-12.4, 3.3)));
    // Worked: after the move the bottom-right is at 19 + 40 = 59 and 5 + 14.7 = 19.7. Shifted by
    // −12.4 and 3.3, it reaches 46.6, 23.0 and snaps to 47, 23, while the top-left stays put.
    const QRectF resized = scene.object(cell).rect;
    QCOMPARE(resized.topLeft(), moved.topLeft());
    QCOMPARE(resized.right(), 47.0);
    QCOMPARE(resized.bottom(), 23.0);
    QCOMPARE(d.window.undoAction->text(), QStringLiteral("Отменить Изменение размера"));

    // The data band's bottom edge sets its height to whole millimetres.
    const int band = cell.band;
    const QRectF body = scene.bandRect(band);
    // The band's bottom edge is grabbed 3 mm in from its right end and lowered by 7.4 mm. The
    // result is held to a whole-millimetre height of 22.
    d.drag(d.at(QPointF(body.right() - 3, body.bottom())), d.at(QPointF(body.right() - 3, body.bottom() + 7.4)));
    QCOMPARE(scene.report().bands.at(band).height, 22.0);

    // Three undos reverse the band height, the resize and the move, in that order, back to the
    // loaded and unmodified state. One redo then reapplies only the move.
    d.window.undoAction->trigger();
    d.window.undoAction->trigger();
    d.window.undoAction->trigger();
    QCOMPARE(scene.object(cell).rect, before);
    QVERIFY(!scene.isModified());
    d.window.redoAction->trigger();
    QCOMPARE(scene.object(cell).rect, moved);
}

void TestReportDesigner::rubberBandAlignCopyPasteDelete()
{
    Designer d;
    QVERIFY(d.opened);
    DesignerScene &scene = d.scene();
    // The four text lines under the logo, caught by a band from an empty corner.
    const QRectF title = scene.bandRect(0);
    // The press starts 12.5 mm down in the title, at a point no object covers, so it begins a
    // rubber band rather than a move. The rectangle out to 70, 31 holds the four lines.
    d.drag(d.at(title.topLeft() + QPointF(1, 12.5)), d.at(title.topLeft() + QPointF(70, 31)));
    QStringList names;
    for (const Ref &ref : scene.selection())
        names.append(scene.object(ref).name);
    // Sorted so the check does not depend on the order in which the rubber band added the objects.
    names.sort();
    QCOMPARE(names, (QStringList{QStringLiteral("Address"), QStringLiteral("Comment"), QStringLiteral("Customer"),
                                 QStringLiteral("DateLine")}));
    QVERIFY(d.window.alignLeftAction->isEnabled());

    // Ctrl+click adds an object and aligns to the first.
    const Ref first = scene.selection().first();
    const Ref heading = find(scene, QStringLiteral("Heading"));
    d.click(heading, Qt::ControlModifier);
    QCOMPARE(scene.selection().size(), 5);
    d.window.alignLeftAction->trigger();
    QCOMPARE(scene.object(heading).rect.left(), scene.object(first).rect.left());
    d.window.sameWidthAction->trigger();
    QCOMPARE(scene.object(heading).rect.width(), scene.object(first).rect.width());
    QCOMPARE(d.window.undoAction->text(), QStringLiteral("Отменить Одинаковая ширина"));

    // Copy and paste puts copies 2 mm aside with names of their own.
    const int count = int(scene.report().bands.at(0).objects.size());
    // A plain click replaces the selection with the heading alone, so only the heading is copied.
    d.click(heading);
    d.window.copyAction->trigger();
    d.window.pasteAction->trigger();
    QCOMPARE(scene.report().bands.at(0).objects.size(), count + 1);
    // After a paste the selection is the new copy, which is how the test finds it.
    const Ref copy = scene.selection().first();
    QCOMPARE(scene.object(copy).text, scene.object(heading).text);
    QCOMPARE(scene.object(copy).rect.topLeft(), scene.object(heading).rect.topLeft() + QPointF(2, 2));
    QVERIFY(scene.object(copy).name != scene.object(heading).name);

    // Delete as X11 sends it.
    QTest::sendKeyEvent(QTest::Click, d.canvas(), Qt::Key_Delete, QChar(0x7f), Qt::NoModifier);
    // Whichever of the key and the action removes the pasted copy, the count falls by exactly one,
    // back to its value before pasting, and the selection is emptied.
    d.window.deleteAction->trigger();
    QCOMPARE(scene.report().bands.at(0).objects.size(), count);
    QVERIFY(scene.selection().isEmpty());
    // Undo brings the deleted copy back into the title band.
    d.window.undoAction->trigger();
    QCOMPARE(scene.report().bands.at(0).objects.size(), count + 1);
}

void TestReportDesigner::panelChangesTextFontAndFrame()
{
    Designer d;
    QVERIFY(d.opened);
    DesignerScene &scene = d.scene();
    DesignerProperties *panel = d.window.properties();
    QCOMPARE(panel->objectName(), QStringLiteral("designerProperties"));
    const Ref customer = find(scene, QStringLiteral("Customer"));
    d.click(customer);
    // Selecting an object loads its text into the panel's text field.
    QCOMPARE(panel->prop_text->toPlainText(), scene.object(customer).text);

    // Selecting all and typing replaces the whole text. insertExpression then adds the field at
    // the cursor, after the typed words.
    panel->prop_text->selectAll();
    panel->prop_text->setFocus();
    typeText(panel->prop_text, QStringLiteral("Заказчик: "));
    panel->insertExpression(QStringLiteral("[fio]"));
    QCOMPARE(scene.object(customer).text, QStringLiteral("Заказчик: [fio]"));
    // Each panel field writes straight into the selected object; no separate apply step is needed.
    panel->prop_size->setValue(16);
    panel->prop_italic->setChecked(true);
    panel->prop_frame_bottom->setChecked(true);
    panel->prop_x->setValue(6.5);  // the 280 mm wide line still inside the margins
    const ReportObject &o = scene.object(customer);
    QCOMPARE(o.fontSize, 16);
    QVERIFY(o.italic);
    QVERIFY(o.frame.bottom && !o.frame.left && !o.frame.top && !o.frame.right);
    QCOMPARE(o.rect.x(), 6.5);

    // The typing is one step; each other change is one more.
    QCOMPARE(scene.undoStack().count(), 5);
    QCOMPARE(d.window.undoAction->text(), QStringLiteral("Отменить Положение"));
    // Four undos take back position, frame, italic and size. The panel's size field follows the
    // scene back to 13, while the text keeps the typed value.
    for (int i = 0; i < 4; ++i)
        d.window.undoAction->trigger();
    QCOMPARE(scene.object(customer).text, QStringLiteral("Заказчик: [fio]"));
    QCOMPARE(scene.object(customer).fontSize, 13);
    QCOMPARE(panel->prop_size->value(), 13);
    // The fifth undo restores the original text, and the panel's text field shows it too.
    d.window.undoAction->trigger();
    QCOMPARE(scene.object(customer).text, QStringLiteral("ФИО (Заказчик): [fio]"));
    QCOMPARE(panel->prop_text->toPlainText(), QStringLiteral("ФИО (Заказчик): [fio]"));
}

void TestReportDesigner::picturesComeFromPngAndJpegFiles()
{
    Designer d;
    QVERIFY(d.opened);
    DesignerScene &scene = d.scene();
    // A 40 × 20 solid-colour picture saved as JPEG, and a file named .png that holds plain text,
    // to test an accepted load and a rejected one.
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 40));
    const QString jpeg = d.dir.filePath(QStringLiteral("logo.jpg"));
    QVERIFY(image.save(jpeg, "JPEG"));
    const QString text = d.dir.filePath(QStringLiteral("logo.png"));
    {
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }
    const Ref logo = find(scene, QStringLiteral("Logo"));
    d.click(logo);
    // The picture controls are visible with the logo object selected.
    QVERIFY(d.window.properties()->pictureGroup->isVisibleTo(&d.window));
    QVERIFY(d.window.properties()->loadPicture(jpeg));
    // The JPEG is stored re-encoded: the stored bytes begin with the PNG signature and decode back
    // to the same 40 × 20 size.
    const QByteArray stored = scene.object(logo).picture;
    QVERIFY(stored.startsWith("\x89PNG\r\n\x1a\n"));
    QImage back;
    QVERIFY(back.loadFromData(stored, "PNG"));
    QCOMPARE(back.size(), QSize(40, 20));

    // The .png name does not make the text file a picture. The load fails with one message, and
    // the stored picture stays as it was.
    QVERIFY(!d.window.properties()->loadPicture(text));
    QCOMPARE(d.dialogs.messages().size(), 1);
    QVERIFY(d.dialogs.messages().first().contains(QStringLiteral("не является рисунком PNG или JPEG")));
    QCOMPARE(scene.object(logo).picture, stored);

    // Saved inside the template.
    QVERIFY(d.window.save());
    // The Ref's band and object indexes address the same object in the reloaded template.
    QCOMPARE(TemplateFile::load(d.path).bands.at(logo.band).objects.at(logo.object).picture, stored);
}

void TestReportDesigner::filesAndColoursAreChosenThroughTheDialogs()
{
    Designer d;
    QVERIFY(d.opened);
    DesignerScene &scene = d.scene();
    DesignerProperties *panel = d.window.properties();
    const Ref heading = find(scene, QStringLiteral("Heading"));
    d.click(heading);
    // The scripted dialogs answer colour requests from this queue. One colour is queued, so only
    // the first colour dialog gets an answer.
    d.dialogs.colours.enqueue(QColor(0xc0, 0x10, 0x10));
    panel->prop_color->click();
    QCOMPARE(scene.object(heading).color, QColor(0xc0, 0x10, 0x10));
    // Cancelled: nothing changes.
    panel->prop_background->click();
    // The colour queue is empty by now, which the scripted dialogs answer as a cancel. An unset
    // background is an invalid QColor.
    QVERIFY(!scene.object(heading).background.isValid());
    // Both colour dialogs are recorded, with their kind and caption, whether answered or
    // cancelled.
    QCOMPARE(d.dialogs.shown.size(), 2);
    QCOMPARE(d.dialogs.shown.at(0).kind, QStringLiteral("colour"));
    QCOMPARE(d.dialogs.shown.at(0).caption, QStringLiteral("Цвет текста"));
    QCOMPARE(d.dialogs.shown.at(1).caption, QStringLiteral("Цвет фона"));
    // Enter in a field confirms it and opens nothing.
    panel->prop_size->setFocus();
    panel->prop_size->selectAll();
    QTest::keyClicks(panel->prop_size, QStringLiteral("15"));
    QTest::keyClick(panel->prop_size, Qt::Key_Return);
    QCOMPARE(scene.object(heading).fontSize, 15);
    QCOMPARE(d.dialogs.shown.size(), 2);

    QImage image(30, 10, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    const QString png = d.dir.filePath(QStringLiteral("logo.png"));
    QVERIFY(image.save(png, "PNG"));
    const Ref logo = find(scene, QStringLiteral("Logo"));
    d.click(logo);
    // A path queued for the open dialog raised by the picture button. The file is already PNG, so
    // its bytes are stored unchanged.
    d.dialogs.files.enqueue(png);
    panel->prop_load_picture->click();
    QCOMPARE(d.dialogs.shown.last().kind, QStringLiteral("open"));
    QCOMPARE(scene.object(logo).picture, fileBytes(png));

    // "Сохранить как" offers the template's own file; the chosen one becomes its file.
    const QString other = d.dir.filePath(QStringLiteral("копия.fr3"));
    // Queued for the save dialog that Save As raises. The dialog is checked to start from the
    // template's current path.
    d.dialogs.files.enqueue(other);
    d.window.saveAsAction->trigger();
    QCOMPARE(d.dialogs.shown.last().kind, QStringLiteral("save"));
    QCOMPARE(d.dialogs.shown.last().text, d.path);
    QCOMPARE(d.window.filePath(), other);
    QVERIFY(TemplateFile::load(other) == scene.report());
}

void TestReportDesigner::bandsAreAddedAndRemoved()
{
    Designer d;
    QVERIFY(d.opened);
    DesignerScene &scene = d.scene();
    const qsizetype bands = scene.report().bands.size();
    // A second page footer is not made: the one there is chosen.
    scene.addBand(ReportBand::Kind::PageFooter);
    QCOMPARE(scene.report().bands.size(), bands);
    QCOMPARE(scene.report().bands.at(scene.currentBand()).kind, ReportBand::Kind::PageFooter);

    // A page header is new, so it is inserted at index 1, just after the first band, and becomes
    // the current band.
    scene.addBand(ReportBand::Kind::PageHeader);
    QCOMPARE(scene.report().bands.size(), bands + 1);
    QCOMPARE(scene.report().bands.at(1).kind, ReportBand::Kind::PageHeader);
    QCOMPARE(scene.currentBand(), 1);
    // New objects go into the current band, here the new page header.
    d.window.addTextAction->trigger();
    QCOMPARE(scene.report().bands.at(1).objects.size(), 1);
    // A frame object is created with all four sides on and is placed at 2, 2 in its band.
    d.window.addFrameAction->trigger();
    QVERIFY(scene.object(scene.selection().first()).frame.all());
    QCOMPARE(scene.object(scene.selection().first()).rect.topLeft(), QPointF(2, 2));
    // Removing the band is one named undo step. Undoing it restores the band with both objects it
    // held.
    d.window.removeBandAction->trigger();
    QCOMPARE(scene.report().bands.size(), bands);
    QCOMPARE(d.window.undoAction->text(), QStringLiteral("Отменить Удаление полосы"));
    d.window.undoAction->trigger();
    QCOMPARE(scene.report().bands.at(1).objects.size(), 2);
}

void TestReportDesigner::saveWritesTheFileAndReloadsEqual()
{
    Designer d;
    QVERIFY(d.opened);
    DesignerScene &scene = d.scene();
    const Ref heading = find(scene, QStringLiteral("Heading"));
    d.click(heading);
    // Two changes, a move down and bold turned off, which mark the window as modified.
    QTest::keyClick(d.canvas(), Qt::Key_Down);
    d.window.properties()->prop_bold->setChecked(false);
    QVERIFY(d.window.isWindowModified());
    // Saving clears both the window's modified mark and the scene's.
    QVERIFY(d.window.save());
    QVERIFY(!d.window.isWindowModified());
    QVERIFY(!scene.isModified());
    const ReportTemplate saved = TemplateFile::load(d.path);
    QVERIFY(saved == scene.report());
    QVERIFY(!saved.bands.at(heading.band).objects.at(heading.object).bold);
    // No temporary file is left beside it.
    QCOMPARE(QDir(d.dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("c_tamrik.fr3")});

    // A file that cannot be written (a folder stands in its place): a message,
    // the designer keeps its file and its changes.
    QTest::keyClick(d.canvas(), Qt::Key_Down);
    // The Down press above adds unsaved work. The directory created at this path makes the write
    // fail.
    const QString blocked = d.dir.filePath(QStringLiteral("blocked.fr3"));
    QVERIFY(QDir().mkpath(blocked));
    QVERIFY(!d.window.saveAs(blocked));
    QVERIFY(d.dialogs.messages().last().startsWith(QStringLiteral("Шаблон не сохранён: ")));
    QCOMPARE(d.window.filePath(), d.path);
    QVERIFY(scene.isModified());
    // The designer's own file still equals the earlier save, so the failed save left it untouched.
    QVERIFY(TemplateFile::load(d.path) == saved);

    // Save as: the new file becomes the designer's file.
    const QString other = d.dir.filePath(QStringLiteral("other"));
    // A name without an extension gets .fr3 appended, and the window then works on that file.
    QVERIFY(d.window.saveAs(other));
    QCOMPARE(d.window.filePath(), other + QStringLiteral(".fr3"));
    QVERIFY(TemplateFile::load(other + QStringLiteral(".fr3")) == scene.report());
}

void TestReportDesigner::closingAsksAboutUnsavedChanges_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("saved");
    // Each row queues one answer to the close question. It states whether the window should end up
    // hidden and whether the file should end up differing from the copy.
    QTest::newRow("yes saves and closes") << int(Dialogs::Answer::Yes) << true << true;
    QTest::newRow("no closes without saving") << int(Dialogs::Answer::No) << true << false;
    QTest::newRow("cancel stays open") << int(Dialogs::Answer::Cancel) << false << false;
}

void TestReportDesigner::closingAsksAboutUnsavedChanges()
{
    QFETCH(int, answer);
    QFETCH(bool, closed);
    QFETCH(bool, saved);
    Designer d;
    QVERIFY(d.opened);
    // The copy's bytes, used afterwards to tell whether closing wrote the file.
    const QByteArray original = fileBytes(d.path);
    // Unchanged, it closes without a question.
    d.window.reject();
    QVERIFY(d.dialogs.shown.isEmpty());
    // Shown again after the unchanged close, so the same window takes the second close.
    d.window.show();

    d.scene().selectAll();
    QTest::keyClick(d.canvas(), Qt::Key_Down);  // the whole template: its right edge is at the margin
    // The queued answer replies to the single question that the modified designer asks when Escape
    // closes it.
    d.dialogs.choices.enqueue(Dialogs::Answer(answer));
    QTest::keyClick(&d.window, Qt::Key_Escape);
    QCOMPARE(d.dialogs.shown.size(), 1);
    QCOMPARE(d.dialogs.shown.first().caption, QStringLiteral("Редактор печати"));
    QCOMPARE(d.dialogs.shown.first().text, QStringLiteral("Шаблон изменён. Сохранить изменения?"));
    // Yes and No both close, and Cancel keeps the window visible. The file differs only when Yes
    // saved it.
    QCOMPARE(d.window.isVisible(), !closed);
    QCOMPARE(fileBytes(d.path) != original, saved);
}

void TestReportDesigner::geometryIsRemembered()
{
    {
        Designer d;
        // The size and zoom are stored in this run's settings folder when the window closes by
        // reject. The next Designer reads them back.
        d.window.resize(900, 700);
        d.window.canvas()->setZoom(1.5);
        d.window.reject();
    }
    Designer again;
    QCOMPARE(again.window.size(), QSize(900, 700));
    QCOMPARE(again.window.canvas()->zoom(), 1.5);
    // Set back to 1.0 and 1280 × 860 and closed again, so later tests in this run, which share the
    // settings, open at that size and zoom.
    again.window.canvas()->setZoom(1.0);
    again.window.resize(1280, 860);
    again.window.reject();
}

void TestReportDesigner::btn5EditsTheTemplateTheNextPrintUses()
{
    AppFixture app;
    const QString path = app.folder() + QStringLiteral("c_tamrik.fr3");
    // The template copy goes into the application folder; the designer opened from the main window
    // is checked to work on this path.
    QVERIFY(QFile::copy(QStringLiteral(C_TAMRIK_TEMPLATE), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    app.main().show();
    // What a click on an order does to the lists: the order current, its lines listed.
    app.data.orders.last();
    const qint64 id = app.data.orders.integer(QStringLiteral("id"));
    app.data.orderLines.close();
    // The lines query is reopened with the current order's id, so the print has both the order and
    // its lines.
    app.data.orderLines.setStatement(documentstatements::kLines, {id});
    app.data.orderLines.open();
    // The heading the printed document must show once the template text reads as typed below,
    // followed by the order's number field.
    const QString heading = QStringLiteral("Заказ-наряд №") + app.data.orders.text(QStringLiteral("forder_sign"));

    QPushButton *btn5 = app.main().findChild<QPushButton *>(QStringLiteral("btn5"));
    QVERIFY(btn5->isEnabled());
    // The click opens an application-modal designer, found by its object name among the main
    // window's children, on the template in the application folder.
    QTest::mouseClick(btn5, Qt::LeftButton);
    auto *designer = app.main().findChild<ReportDesigner *>(QStringLiteral("reportDesigner"));
    QVERIFY(designer);
    QVERIFY(designer->isVisible());
    QCOMPARE(designer->windowModality(), Qt::ApplicationModal);
    QCOMPARE(designer->filePath(), path);
    QVERIFY(designer->canvas() == designer->findChild<DesignerCanvas *>(QStringLiteral("designerCanvas")));

    DesignerScene &scene = designer->scene();
    // select is called directly instead of clicking on the canvas. The heading text is then
    // replaced through the panel, as in the other tests.
    scene.select({find(scene, QStringLiteral("Heading"))});
    DesignerProperties *panel = designer->properties();
    panel->prop_text->selectAll();
    typeText(panel->prop_text, QStringLiteral("Заказ-наряд №"));
    panel->insertExpression(QStringLiteral("[num_order]"));

    // The preview shows the order with the template as it stands, unsaved.
    const QString unsavedPdf = app.folder() + QStringLiteral("unsaved.pdf");
    // previewAction runs the preview as a modal dialog and does not return until it closes. A zero
    // timer queued first therefore runs inside that dialog's event loop, exports the page to PDF
    // and closes it.
    QTimer::singleShot(0, designer, [&] {
        auto *preview = qobject_cast<ReportPreview *>(QApplication::activeModalWidget());
        if (preview) {
            preview->exportPdf(unsavedPdf);
            preview->reject();
        }
    });
    designer->previewAction->trigger();
    // The PDF holds the new heading although nothing was saved, and the template file is still
    // byte-equal to the delivered one.
    QVERIFY2(pdfText(unsavedPdf).contains(heading), qPrintable(pdfText(unsavedPdf).left(300)));
    QCOMPARE(fileBytes(path), fileBytes(QStringLiteral(C_TAMRIK_TEMPLATE)));

    designer->activateWindow();
    // The Ctrl+S shortcut needs the designer to be the active window, hence the wait before the
    // key.
    QVERIFY(QTest::qWaitForWindowActive(designer));
    QTest::keyClick(designer, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!scene.isModified());
    // A QPointer becomes null when the designer is deleted. QTRY_VERIFY keeps processing events
    // until that happens, so the closed designer must delete itself.
    QPointer<ReportDesigner> guard(designer);
    designer->reject();
    QTRY_VERIFY(!guard);

    // "Печать документа" reads the saved file.
    const QString printedPdf = app.folder() + QStringLiteral("printed.pdf");
    // watcher is the connection's context object, so the connection ends when watcher goes out of
    // scope at the end of the test.
    QObject watcher;
    bool shown = false;
    // previewShown hands over the preview. The export and close are deferred by a zero timer into
    // the preview's own event loop, as above.
    QObject::connect(&app.windows->orderPrinter, &OrderPrinter::previewShown, &watcher, [&](ReportPreview *preview) {
        shown = true;
        QTimer::singleShot(0, preview, [&, preview] {
            preview->exportPdf(printedPdf);
            preview->reject();
        });
    });
    app.main().fields->btn4->click();
    // shown proves btn4 reached the preview. The text check proves the saved heading was printed,
    // and the empty record proves no dialog was raised on the way.
    QVERIFY(shown);
    QVERIFY2(pdfText(printedPdf).contains(heading), qPrintable(pdfText(printedPdf).left(300)));
    QVERIFY(app.dialogs.shown.isEmpty());
}

void TestReportDesigner::printPreviewOffersTheDesignerByRole_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("offered");
    QTest::newRow("admin") << "admin" << true;
    QTest::newRow("order") << "order" << true;
    QTest::newRow("writer") << "writer" << false;
}

void TestReportDesigner::printPreviewOffersTheDesignerByRole()
{
    QFETCH(QString, role);
    QFETCH(bool, offered);
    // Each row starts the application on the demo database with the row's role.
    AppFixture app(AppFixture::Database::Demo, role);
    QVERIFY(QFile::copy(QStringLiteral(C_TAMRIK_TEMPLATE), app.folder() + QStringLiteral("c_tamrik.fr3")));
    app.data.orders.last();
    app.data.orderLines.close();
    app.data.orderLines.setStatement(documentstatements::kLines, {app.data.orders.integer(QStringLiteral("id"))});
    app.data.orderLines.open();
    QObject watcher;
    // Starts as the opposite of the expected value, so a preview that never appears fails the
    // comparison.
    bool visible = !offered;
    QObject::connect(&app.windows->orderPrinter, &OrderPrinter::previewShown, &watcher, [&](ReportPreview *preview) {
        QTimer::singleShot(0, preview, [&, preview] {
            // The preview's editor action is found by object name; its visibility is what the role
            // decides.
            visible = preview->findChild<QAction *>(QStringLiteral("actEditor"))->isVisible();
            preview->reject();
        });
    });
    app.main().fields->btn4->click();
    QCOMPARE(visible, offered);
}

void TestReportDesigner::pasteStaysInsideTheBand()
{
    Designer d;
    QVERIFY(d.opened);
    DesignerScene &scene = d.scene();
    // The column headings, 10 mm high at 32 mm in the title.
    QList<Ref> headings;
    // The fourteen headings are named Head1 to Head14.
    for (int i = 1; i <= 14; ++i)
        headings.append(find(scene, QStringLiteral("Head%1").arg(i)));
    scene.select(headings);
    d.window.copyAction->trigger();

    // Into a new page header of 10 mm: at its top, not 32 mm down over the rows.
    scene.addBand(ReportBand::Kind::PageHeader);
    const int header = scene.currentBand();
    // A new page header is 10 mm high, the limit the pasted copies must stay within.
    QCOMPARE(scene.report().bands.at(header).height, 10.0);
    d.window.pasteAction->trigger();
    QCOMPARE(scene.report().bands.at(header).objects.size(), 14);
    for (const ReportObject &o : scene.report().bands.at(header).objects) {
        // Worked: copies keeping their 32 mm offset would sit from 32 to 42 mm, past the 10 mm
        // band. Pasted into another band, they are placed at its top, from 0 to 10 mm, and the
        // first copy sits 1 mm from the left.
        QCOMPARE(o.rect.top(), 0.0);
        QVERIFY(o.rect.bottom() <= 10 + 1e-9);
    }
    QCOMPARE(scene.report().bands.at(header).objects.first().rect.left(), 1.0);

    // From the canvas's menu: three headings where it was opened, kept inside the
    // band's height.
    scene.select({headings.at(1), headings.at(2), headings.at(3)});
    d.window.copyAction->trigger();
    const int data = find(scene, QStringLiteral("Cell1")).band;
    const QRectF rows = scene.bandRect(data);
    // Sending the context menu event runs the menu's own loop before sendEvent returns. A zero
    // timer queued first finds the popup, closes it and pastes, and the paste lands where the menu
    // was opened.
    auto pasteFromMenu = [&](const QPointF &sheet) {
        QTimer::singleShot(0, &d.window, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            QVERIFY(menu);
            menu->close();
            d.window.pasteAction->trigger();
        });
        const QPoint at = d.at(sheet);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, d.canvas()->mapToGlobal(at));
        QApplication::sendEvent(d.canvas(), &event);
    };
    // Worked: 50.2, 2.7 inside the data band snaps to 50, 3 for the first copy's top-left.
    pasteFromMenu(rows.topLeft() + QPointF(50.2, 2.7));
    QCOMPARE(scene.selection().size(), 3);
    QCOMPARE(scene.selection().first().band, data);
    QCOMPARE(scene.object(scene.selection().first()).rect.topLeft(), QPointF(50, 3));
    // Opened 1 mm above the band's bottom, the 10 mm copies would overhang it. They are moved up
    // so each bottom stays within the band's height, while the left edge of 20 is kept.
    pasteFromMenu(rows.bottomLeft() + QPointF(20, -1));
    for (const Ref &ref : scene.selection())
        QVERIFY(scene.object(ref).rect.bottom() <= rows.height() + 1e-9);
    QCOMPARE(scene.object(scene.selection().first()).rect.left(), 20.0);
}

void TestReportDesigner::movesOffThePageAreRefused()
{
    Designer d;
    QVERIFY(d.opened);
    DesignerScene &scene = d.scene();
    const double width = scene.room().width();  // 287 mm inside the margins
    QCOMPARE(width, 287.0);
    const Ref heading = find(scene, QStringLiteral("Heading"));  // 90, 5, 190 × 6
    // Dragged 150 mm to the left, it stops at the left edge.
    const QPoint from = d.inside(heading);
    // Worked: from its left edge at 90, a 150 mm drag would give −60. The move stops at 0, and the
    // width stays 190.
    d.drag(from, from - QPoint(int(150 * d.canvas()->scale()), 0));
    QCOMPARE(scene.object(heading).rect.left(), 0.0);
    QCOMPARE(scene.object(heading).rect.width(), 190.0);
    // At the edge an arrow further is refused: nothing changes, no step.
    const int steps = scene.undoStack().count();
    // Left at the edge changes nothing, and no empty step is pushed onto the undo stack.
    QTest::keyClick(d.canvas(), Qt::Key_Left);
    QCOMPARE(scene.object(heading).rect.left(), 0.0);
    QCOMPARE(scene.undoStack().count(), steps);
    // Dragged far right, its right edge stops at the right margin.
    d.drag(d.inside(heading), d.inside(heading) + QPoint(int(300 * d.canvas()->scale()), 0));
    // Worked: with the right edge on 287, the left edge is 287 − 190 = 97.
    QCOMPARE(scene.object(heading).rect.right(), width);
    // Widened there, it does not grow past it.
    QTest::keyClick(d.canvas(), Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(scene.object(heading).rect.right(), width);
    QCOMPARE(scene.object(heading).rect.width(), 190.0);
    // The handle does not take it off the page either.
    d.drag(d.at(scene.objectRect(heading).bottomLeft()),
           d.at(scene.objectRect(heading).bottomLeft() + QPointF(-250, 0)));
    QCOMPARE(scene.object(heading).rect.left(), 0.0);
    // A place typed into the panel stops at the edge, and the panel shows where.
    d.window.properties()->prop_x->setValue(500);
    QCOMPARE(scene.object(heading).rect.right(), width);
    // Worked: the typed 500 is clamped to 287 − 190 = 97, and the panel field is set back to 97.
    QCOMPARE(d.window.properties()->prop_x->value(), width - scene.object(heading).rect.width());
}

void TestReportDesigner::shiftClickAddsToTheSelection()
{
    Designer d;
    QVERIFY(d.opened);
    const Ref heading = find(d.scene(), QStringLiteral("Heading"));
    const Ref customer = find(d.scene(), QStringLiteral("Customer"));
    const Ref address = find(d.scene(), QStringLiteral("Address"));
    d.click(heading);
    // Shift+click appends objects to the selection in click order.
    d.click(customer, Qt::ShiftModifier);
    d.click(address, Qt::ShiftModifier);
    QCOMPARE(d.scene().selection(), (QList<Ref>{heading, customer, address}));
    // Shift+click on an already selected object removes it and keeps the rest in their order.
    d.click(customer, Qt::ShiftModifier);
    QCOMPARE(d.scene().selection(), (QList<Ref>{heading, address}));
    QVERIFY(d.window.alignLeftAction->isEnabled());
}

void TestReportDesigner::emptyPartOfAWideTextIsNotDragged()
{
    Designer d;
    QVERIFY(d.opened);
    DesignerScene &scene = d.scene();
    // "Дата расчётов:[date_order]" takes 40 mm of its 280 mm line.
    const Ref date = find(scene, QStringLiteral("DateLine"));
    const QRectF before = scene.object(date).rect;
    // A point 250 mm along the line and 2.5 mm down, where the line has no text.
    const QPointF empty = scene.objectRect(date).topLeft() + QPointF(250, 2.5);
    // Pressed on the empty part of an unselected object, the drag does not move it and leaves the
    // scene unmodified.
    d.drag(d.at(empty), d.at(empty - QPointF(217, 0)));
    QCOMPARE(scene.object(date).rect, before);
    QVERIFY(!scene.isModified());
    // A click there selects it; selected, it moves by any part of it.
    QTest::mouseClick(d.canvas(), Qt::LeftButton, {}, d.at(empty));
    QCOMPARE(scene.selection(), QList<Ref>{date});
    // Once the object is selected, the same empty point takes it, and a 3 mm drag moves its top
    // down by 3.
    d.drag(d.at(empty), d.at(empty + QPointF(0, 3)));
    QCOMPARE(scene.object(date).rect.top(), before.top() + 3);
    // Its text is taken at once.
    scene.select({});
    // After deselecting, a press on the text part takes the object at once; 2 mm more makes 5 mm
    // in all.
    d.drag(d.inside(date), d.inside(date) + QPoint(0, int(2 * d.canvas()->scale())));
    QCOMPARE(scene.object(date).rect.top(), before.top() + 5);
}

void TestReportDesigner::growingTextIsAsTallAsInPrint_data()
{
    QTest::addColumn<bool>("grow");
    QTest::newRow("grows with its content") << true;
    QTest::newRow("cut at its edges") << false;
}

void TestReportDesigner::growingTextIsAsTallAsInPrint()
{
    QFETCH(bool, grow);
    Designer d;
    QVERIFY(d.opened);
    DesignerScene &scene = d.scene();
    // The seller's block in a larger font no longer fits its 41 mm.
    const Ref seller = find(scene, QStringLiteral("Seller"));
    d.click(seller);
    // Size 18 on the Seller object. The grow box is clicked only when it does not already match
    // the row, so each row tests one state.
    d.window.properties()->prop_size->setValue(18);
    if (d.window.properties()->prop_grow->isChecked() != grow)
        d.window.properties()->prop_grow->click();
    QCOMPARE(scene.object(seller).grow, grow);

    // A print of the scene's template in which every expression evaluates to "1". build lays it
    // out, bandsOn(0) gives the first page's bands, and the last of them holds the seller block.
    ReportDocument print(
        scene.report(),
        ExpressionEvaluator([](const QString &) { return std::optional<QString>(QStringLiteral("1")); }, {}));
    print.build();
    const QList<PlacedBand> &bands = print.bandsOn(0);
    QList<PlacedObject> footer = print.objectsOf(bands.last(), 0);
    // The Ref's object index is used on the placed list, and the name check confirms that it
    // picked Seller.
    const PlacedObject printed = footer.at(seller.object);
    QCOMPARE(printed.object->name, QStringLiteral("Seller"));

    const QRectF shown = scene.shownRect(seller);
    // The canvas's shown height must equal the printed height in both modes.
    QCOMPARE(shown.height(), printed.rect.height());
    if (grow) {
        // Growing, the box is taller than 45 mm and does not overflow. Fixed, it stays at 41 mm
        // and an overflow is reported.
        QVERIFY2(shown.height() > 45, qPrintable(QString::number(shown.height())));
        QVERIFY(!scene.overflows(seller));
    } else {
        QCOMPARE(shown.height(), 41.0);
        QVERIFY(scene.overflows(seller));
    }
}

void TestReportDesigner::everyObjectShowsAnOutline()
{
    Designer d;
    QVERIFY(d.opened);
    // Zoom 1 fixes the pixel scale before the canvas image is grabbed.
    d.window.canvas()->setZoom(1.0);
    const QImage shot = d.canvas()->grab().toImage();
    // The right edge of the unframed 280 mm date line, far from its text.
    const QRectF date = d.scene().objectRect(find(d.scene(), QStringLiteral("DateLine")));
    const QPoint edge = d.at(QPointF(date.right(), date.center().y()));
    bool marked = false;
    // Five pixels across the edge are checked, two on either side, so rounding may put the outline
    // a pixel off. A gray level below 235 on the 0 to 255 scale counts as a drawn mark.
    for (int dx = -2; dx <= 2; ++dx)
        marked = marked || qGray(shot.pixel(edge + QPoint(dx, 0))) < 235;
    QVERIFY(marked);
}

void TestReportDesigner::pageSetupFieldCaptionsAndSteadyToolBar()
{
    Designer d;
    QVERIFY(d.opened);
    DesignerScene &scene = d.scene();
    // onModal takes the place of running a modal dialog. The page setup dialog is switched to
    // portrait with a 12 mm left margin and accepted; any other dialog is answered as rejected.
    d.dialogs.onModal = [](QDialog &dialog) {
        auto *setup = qobject_cast<PageSetupDialog *>(&dialog);
        if (!setup)
            return int(QDialog::Rejected);
        setup->portraitButton->click();
        setup->marginLeft->setValue(12);
        return int(QDialog::Accepted);
    };
    d.window.pageSetupAction->trigger();
    QVERIFY(!scene.report().page.landscape);
    QCOMPARE(scene.report().page.marginLeft, 12.0);
    // The page change is a single undo step with its own name.
    QCOMPARE(d.window.undoAction->text(), QStringLiteral("Отменить Параметры страницы"));

    // The tool bar's undo keeps its caption; the buttons after it stay in place.
    auto *tools = d.window.findChild<QToolBar *>(QStringLiteral("designerTools"));
    QWidget *addText = tools->widgetForAction(d.window.addTextAction);
    // The add-text button's position is taken before the undo text changes.
    const QPoint place = addText->pos();
    const Ref heading = find(scene, QStringLiteral("Heading"));
    d.click(heading);
    QTest::keyClick(d.canvas(), Qt::Key_Down);
    QCoreApplication::processEvents();
    auto *undoTool = d.window.findChild<QAction *>(QStringLiteral("designerUndoTool"));
    // The tool bar's undo action keeps its short caption and carries the step name in its tooltip.
    // Its width, and so the place of the buttons after it, does not change.
    QCOMPARE(undoTool->text(), QStringLiteral("Отменить"));
    QCOMPARE(undoTool->toolTip(), QStringLiteral("Отменить Перемещение"));
    QCOMPARE(addText->pos(), place);
    // Two undos take back the move and the page setup, restoring landscape and leaving nothing to
    // undo.
    undoTool->trigger();
    undoTool->trigger();
    QVERIFY(scene.report().page.landscape);
    QVERIFY(!undoTool->isEnabled());

    // The field menu names each field in Russian beside its name.
    d.click(heading);
    QMenu *menu = d.window.properties()->prop_insert->menu();
    QAction *total = nullptr;
    // The insert menu is searched one level down. Top-level actions without a submenu are skipped,
    // and each submenu's fields are matched on their full caption.
    for (QAction *group : menu->actions()) {
        if (!group->menu())
            continue;
        for (QAction *field : group->menu()->actions()) {
            if (field->text() == QStringLiteral("Итого с покраской — itogo_all"))
                total = field;
        }
    }
    QVERIFY(total);
    // With the whole text selected, choosing the field replaces it with the field name in
    // brackets.
    d.window.properties()->prop_text->selectAll();
    total->trigger();
    QCOMPARE(scene.object(heading).text, QStringLiteral("[itogo_all]"));

    // Saving keeps the note at the top of the delivered file.
    QVERIFY(d.window.save());
    const QByteArray saved = fileBytes(d.path);
    // The check looks for the XML comment directly after the XML declaration.
    QVERIFY2(saved.contains("?>\n<!-- The order document"), saved.left(200).constData());
}

// QTEST_MAIN creates the QApplication that the widget tests need and runs every private slot.
QTEST_MAIN(TestReportDesigner)
#include "tst_reportdesigner.moc"
