/*
 * Drives the app's order printing through AppFixture and checks the modal ReportPreview it opens,
 * along with its exports, page setup, zoom, search and template editor. Each test builds its own
 * AppFixture, copies the c_tamrik.fr3 template into the fixture folder, chooses an order and
 * clicks the print button. printWithPreview hooks OrderPrinter::previewShown and runs the test's
 * checks inside the preview's own event loop, then rejects it so the click returns. app.dialogs
 * records every dialog shown, and answers file, progress and modal dialogs from queued names and
 * callbacks the tests set. QSettings point at one temporary folder for the whole run, so a zoom
 * remembered by one test carries into the tests after it.
 */
#include "appfixture.h"
#include "db/documentstatements.h"
#include "main/orderfieldspanel.h"
#include "orderdocument.h"
#include "printing/designer/designerproperties.h"
#include "printing/designer/reportdesigner.h"
#include "printing/orderprinter.h"
#include "printing/pagesetupdialog.h"
#include "printing/reportpagesview.h"
#include "printing/reportpreview.h"
#include "reportdocument.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPointer>
#include <QProgressBar>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QPushButton>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

// Each private slot is a Qt Test case, run in declaration order; a slot with a _data companion
// runs once per row of that table.
class OrderPrintTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void refusesWithAReason_data();
    void refusesWithAReason();
    void showsTheOrderInThePreview();
    void previewRemembersZoomAndExports();
    void exportOffersTheOrdersNameAndConfirms();
    void cancelledExportWritesNoFile_data();
    void cancelledExportWritesNoFile();
    void pageSetupPortraitThenPrintKeepsEveryColumn();
    void longOrderShowsItsFirstPageWhileTheRestIsLaidOut();
    void zoomByKeysWheelAndTypedPercent();
    void findMarksThePlacesAndGoesRound();
    void previewLaysOutAgainWhenTheEditorSaves();

private:
    // Holds the remembered settings for this run and is removed with the test object at the end of
    // the run.
    QTemporaryDir m_settings;
};

namespace {

// QFile::copy does not overwrite an existing file, so this is called at most once per fixture; a
// failing QVERIFY returns only from this helper, and the caller goes on.
void installTemplate(AppFixture &app)
{
    QVERIFY(QFile::copy(QStringLiteral(C_TAMRIK_TEMPLATE), app.folder() + QStringLiteral("c_tamrik.fr3")));
}

// What a click on an order does to the lists: the order current, its lines listed.
void chooseOrder(AppFixture &app, qint64 id)
{
    // An exact match on id makes that order the current row; the helper fails if the id is not in
    // the list.
    QVERIFY(app.data.orders.locate(QStringLiteral("id"), QString::number(id), List::Match::Exact));
    List &lines = app.data.orderLines;
    // The lines list is closed before its statement changes and opened again, so it runs with the
    // chosen order's id.
    lines.close();
    lines.setStatement(documentstatements::kLines, {id});
    lines.open();
}

// Clicks "Печать документа" and runs the check on the preview while it is shown.
bool printWithPreview(AppFixture &app, const std::function<void(ReportPreview &)> &check)
{
    // Set only if the printer got as far as showing a preview; the refusal cases rely on it
    // staying false.
    bool shown = false;
    // Owning the connection ties it to this call, so a later call's click never runs a lambda
    // whose captured locals are gone.
    QObject guard;
    QObject::connect(&app.windows->orderPrinter, &OrderPrinter::previewShown, &guard, [&](ReportPreview *preview) {
        shown = true;
        // previewShown comes before the preview's modal loop starts, so the zero timer runs the
        // check once that loop is turning.
        QTimer::singleShot(0, preview, [preview, &check] {
            // Layout is finished first, so every check sees all pages;
            // longOrderShowsItsFirstPageWhileTheRestIsLaidOut connects on its own to see the
            // unfinished state.
            preview->finishLayout();
            check(*preview);
            // Closing the preview ends its modal loop, which lets the button click below return.
            preview->reject();
        });
    });
    app.main().fields->btn4->click();
    return shown;
}

// Adds lines to the demo's second order: enough of them make many pages.
void addLines(AppFixture &app, int count)
{
    // One transaction around all inserts keeps a run of 600 rows from committing one row at a
    // time.
    QVERIFY(app.exec(QStringLiteral("begin")));
    for (int i = 0; i < count; ++i)
        QVERIFY(app.exec(QStringLiteral("insert into tnomenkl (fnomenkl_product_name,fnomenkl_sum_all,fnomenkl_forder) "
                                        "values (?,?,2)"),
                         {QStringLiteral("Ступень %1").arg(i), QStringLiteral("100,00")}));
    QVERIFY(app.exec(QStringLiteral("commit")));
}

// Each character goes as its own key press that carries only its text and no key code, so Cyrillic
// input reaches the widget the same way as Latin input.
void typeText(QWidget *widget, const QString &text)
{
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// One word of a PDF page and its bounding box, as pdftotext reports it.
struct PdfWord
{
    QString text;
    QRectF box;  // points
};

// The words of a PDF with where they stand, as pdftotext reads them, and the page's size.
QList<PdfWord> pdfWords(const QString &pdf, QSizeF *page)
{
    // pdftotext must be on PATH; with -bbox it writes HTML with page and word boxes, and "-" sends
    // that HTML to standard output.
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    // Waits up to 60 seconds; if the tool is missing or fails, the output is empty.
    reader.waitForFinished(60000);
    const QString html = QString::fromUtf8(reader.readAllStandardOutput());
    // Only the first page element is matched; on empty output the captures are empty, so the size
    // comes out 0 by 0.
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\"")).match(html);
    *page = QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble());
    QList<PdfWord> words;
    const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    // Each word element yields one PdfWord, with its box running from (xMin, yMin) to (xMax,
    // yMax).
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        words.append({m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                            QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return words;
}

// What the preview of a long order shows while and after the rest is laid out.
void layoutChecks(ReportPreview &preview)
{
    // Runs while only the first page is laid out; the widgets are looked up by their object names.
    auto *progress = preview.findChild<QProgressBar *>(QStringLiteral("layoutProgress"));
    auto *count = preview.findChild<QLabel *>(QStringLiteral("pageCount"));
    QVERIFY(!preview.document().isComplete());
    QVERIFY(progress->isVisible());
    // The page count ends in an ellipsis while the count is still growing.
    QVERIFY(count->text().endsWith(QStringLiteral("… ")));
    // Keeps the event loop turning for up to 60 seconds while the remaining pages are laid out.
    QTRY_VERIFY_WITH_TIMEOUT(preview.document().isComplete(), 60000);
    QVERIFY(!progress->isVisible());
    QCOMPARE(count->text(), QStringLiteral(" из %1 ").arg(preview.document().pageCount()));
    // The order's 2 demo lines plus 600 added give 602 lines; at 4 on the first page and 7 on each
    // page after, that is 87 pages, well over 80.
    QVERIFY(preview.document().pageCount() > 80);
    // The page pictures list every page; a click on one goes there.
    auto *thumbnails = preview.findChild<QListView *>(QStringLiteral("reportThumbnails"));
    QVERIFY(thumbnails->isVisible());
    QCOMPARE(thumbnails->model()->rowCount(), preview.document().pageCount());
    // Row 4 is the fifth page; the list is scrolled to it first so its rectangle lies inside the
    // viewport, where the click can land.
    const QModelIndex fifth = thumbnails->model()->index(4, 0);
    thumbnails->scrollTo(fifth);
    QTest::mouseClick(thumbnails->viewport(), Qt::LeftButton, {}, thumbnails->visualRect(fifth).center());
    // Pages count from 0, so the click on the fifth picture shows page 4.
    QCOMPARE(preview.currentPage(), 4);
}

}  // namespace

void OrderPrintTest::initTestCase()
{
    // Remembered settings of this run alone: other runs at the same time, or one
    // stopped halfway, cannot change what the preview starts with.
    QStandardPaths::setTestModeEnabled(true);
    // With test mode on, QStandardPaths also gives test-only locations.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
}

void OrderPrintTest::refusesWithAReason_data()
{
    // withTemplate copies the template, and a non-empty templateText then overwrites it; choose
    // picks order 1; a non-empty column is spoiled on order 1; message and details must appear in
    // the one dialog shown.
    QTest::addColumn<bool>("withTemplate");
    QTest::addColumn<QByteArray>("templateText");
    QTest::addColumn<bool>("choose");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("details");
    // A row with an empty details column sets no demand on the details, because every string
    // contains the empty string.
    const QString nothing = OrderPrinter::kNothingToPrint;
    QTest::newRow("no order chosen since start-up")
        << true << QByteArray() << false << QString() << nothing << "Заказ не выбран";
    // With no template file, the message itself names the file that is missing.
    QTest::newRow("missing template") << false << QByteArray() << true << QString() << "c_tamrik.fr3" << QString();
    // Truncated XML that the template reader cannot parse.
    QTest::newRow("damaged template") << true << QByteArray("<c_tamrik-report version=\"1\"><page") << true << QString()
                                      << nothing << "c_tamrik.fr3";
    // The cost column gets text with spaces and a currency word, which the printer cannot read as
    // a number.
    QTest::newRow("cost that is not a number")
        << true << QByteArray() << true << "forder_design" << nothing << "forder_design";
    // The total column is set to an empty string.
    QTest::newRow("empty total") << true << QByteArray() << true << "forder_price" << nothing << "forder_price";
}

void OrderPrintTest::refusesWithAReason()
{
    QFETCH(bool, withTemplate);
    QFETCH(QByteArray, templateText);
    QFETCH(bool, choose);
    QFETCH(QString, column);
    QFETCH(QString, message);
    QFETCH(QString, details);
    AppFixture app;
    if (withTemplate)
        installTemplate(app);
    if (!templateText.isEmpty()) {
        QFile file(app.folder() + QStringLiteral("c_tamrik.fr3"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(templateText);
    }
    if (!column.isEmpty()) {
        // Only order 1 is changed: forder_price gets an empty value, and any other column gets "1
        // 5 0 руб".
        QVERIFY(app.exec(QStringLiteral("update torder set %1=? where id=1").arg(column),
                         {column == QStringLiteral("forder_price") ? QString() : QStringLiteral("1 5 0 руб")}));
        // Reopened so the orders list reads the changed row before printing.
        app.data.orders.reopen();
    }
    if (choose)
        chooseOrder(app, 1);

    // Each refusal must stop before the preview opens.
    QVERIFY(!printWithPreview(app, [](ReportPreview &) {}));
    // Exactly one message box per refusal, with no second box stacked on it.
    QCOMPARE(app.dialogs.shown.size(), 1);
    QVERIFY2(app.dialogs.shown.first().text.contains(message), qPrintable(app.dialogs.shown.first().text));
    QVERIFY2(app.dialogs.shown.first().details.contains(details), qPrintable(app.dialogs.shown.first().details));
    // Without an order the box itself says what to do, not only its details.
    if (!choose)
        QVERIFY(app.dialogs.shown.first().text.endsWith(QStringLiteral("\nВыберите заказ щелчком в таблице заказов.")));
}

void OrderPrintTest::showsTheOrderInThePreview()
{
    AppFixture app;
    installTemplate(app);
    // Enough lines for several pages, added to the demo's second order.
    for (int i = 0; i < 20; ++i)
        QVERIFY(app.exec(QStringLiteral("insert into tnomenkl (fnomenkl_product_name,fnomenkl_sum_all,fnomenkl_forder) "
                                        "values (?,?,2)"),
                         {QStringLiteral("Ступень %1").arg(i), QStringLiteral("100,00")}));
    // Order 2 had 2 lines before the 20 added, hence the 22 checked next.
    chooseOrder(app, 2);
    const int lines = app.data.orderLines.recordCount();
    QCOMPARE(lines, 22);
    // The current line is moved off the last one, so the check after printing shows that printing
    // walked the lines.
    app.data.orderLines.setRow(3);

    const bool shown = printWithPreview(app, [&](ReportPreview &preview) {
        QCOMPARE(preview.objectName(), QStringLiteral("reportPreview"));
        QVERIFY(preview.isModal());
        // A4 landscape is wider than the window: it opens at the page's width.
        QCOMPARE(preview.zoomMode(), ReportPreview::ZoomMode::FitWidth);
        QVERIFY(preview.zoom() < 1.0);
        // The printer starts on the template's paper, a standard size by its name.
        QCOMPARE(preview.printer().pageLayout().pageSize().id(), QPageSize::A4);
        QCOMPARE(preview.printer().pageLayout().orientation(), QPageLayout::Landscape);
        // Takes the first QLabel found under the preview, which must be the page-count label.
        auto *count = preview.findChild<QLabel *>();
        QVERIFY(count);
        // 22 lines as 4 on the first page and then 7, 7 and 4 make 4 pages.
        QCOMPARE(count->text(), QStringLiteral(" из 4 "));  // 4 lines, then 7 a page
        QCOMPARE(preview.currentPage(), 0);
        preview.findChild<QAction *>(QStringLiteral("actLastPage"))->trigger();
        // Pages count from 0: the last of 4 is page 3, and one back is page 2.
        QCOMPARE(preview.currentPage(), 3);
        preview.findChild<QAction *>(QStringLiteral("actPriorPage"))->trigger();
        QCOMPARE(preview.currentPage(), 2);
        // Only the pages that came into view were painted.
        QCoreApplication::processEvents();
        // Only pages 0, 3 and 2 have been in view, so no more than 3 were painted.
        QVERIFY(preview.findChild<ReportPagesView *>()->paintedPages() <= 3);
        // The role allows the template designer: the preview offers it.
        QVERIFY(preview.findChild<QAction *>(QStringLiteral("actEditor"))->isVisible());
    });
    QVERIFY(shown);
    QVERIFY(app.dialogs.shown.isEmpty());
    // The lists hold what they held; the lines' walk for their total left the
    // specification on its last line.
    QCOMPARE(app.data.orderLines.recordCount(), lines);
    // Printing leaves the current line on the last row (21 of 0–21), not on row 3 set above.
    QCOMPARE(app.data.orderLines.row(), lines - 1);
    QCOMPARE(app.data.orders.integer(QStringLiteral("id")), 2);
}

void OrderPrintTest::previewRemembersZoomAndExports()
{
    AppFixture app;
    installTemplate(app);
    chooseOrder(app, 1);
    const QString folder = app.folder();
    QVERIFY(printWithPreview(app, [&](ReportPreview &preview) {
        // Fit-width is remembered for the next preview in this run through the settings set up in
        // initTestCase.
        preview.setZoomMode(ReportPreview::ZoomMode::FitWidth);
        QVERIFY(preview.zoom() != 1.0);
        for (const QString &format :
             {QStringLiteral("pdf"), QStringLiteral("xlsx"), QStringLiteral("odt"), QStringLiteral("rtf")}) {
            const QString path = folder + QStringLiteral("out.") + format;
            const bool written = format == QStringLiteral("pdf")    ? preview.exportPdf(path)
                                 : format == QStringLiteral("xlsx") ? preview.exportXlsx(path)
                                 : format == QStringLiteral("odt")  ? preview.exportOdt(path)
                                                                    : preview.exportRtf(path);
            QVERIFY(written);
            // A written file over 1000 bytes shows that each format put real content on disk, not
            // just a header.
            QVERIFY2(QFileInfo(path).size() > 1000, qPrintable(path));
        }
        // A folder that does not exist: the reason is shown, nothing is written.
        QVERIFY(!preview.exportPdf(folder + QStringLiteral("no/such/out.pdf")));
    }));
    // The one dialog is the error from the failed export; the four good exports opened none,
    // because the paths were given directly and no action was triggered.
    QCOMPARE(app.dialogs.shown.size(), 1);
    QVERIFY(app.dialogs.shown.first().text.contains(QStringLiteral("no/such/out.pdf")));

    app.dialogs.shown.clear();
    QVERIFY(printWithPreview(app, [&](ReportPreview &preview) {
        QCOMPARE(preview.zoomMode(), ReportPreview::ZoomMode::FitWidth);
        // An explicit zoom switches the mode to Fixed, and that mode and value are remembered.
        preview.setZoom(1.5);
    }));
    QVERIFY(printWithPreview(app, [&](ReportPreview &preview) {
        QCOMPARE(preview.zoomMode(), ReportPreview::ZoomMode::Fixed);
        QCOMPARE(preview.zoom(), 1.5);
        // Leaves the remembered zoom at 1.0 for the tests that run after this one.
        preview.setZoom(1.0);
    }));
}

void OrderPrintTest::exportOffersTheOrdersNameAndConfirms()
{
    AppFixture app;
    installTemplate(app);
    chooseOrder(app, 1);
    const QString folder = app.folder() + QStringLiteral("exports");
    QVERIFY(QDir().mkpath(folder));
    // The user keeps the offered name in a folder of their own, then exports again,
    // typing a name without its extension, and at last cancels.
    app.dialogs.files.enqueue(folder + QStringLiteral("/Заказ 12 от 02.12.2026 Иванов Сергей Петрович.pdf"));
    // The second answer has no extension; the export adds ".rtf". The queue is then empty, so the
    // third export's dialog is cancelled.
    app.dialogs.files.enqueue(folder + QStringLiteral("/для заказчика"));
    QVERIFY(printWithPreview(app, [&](ReportPreview &preview) {
        preview.findChild<QAction *>(QStringLiteral("actExportPdf"))->trigger();
        preview.findChild<QAction *>(QStringLiteral("actExportRtf"))->trigger();
        preview.findChild<QAction *>(QStringLiteral("actExportXlsx"))->trigger();
    }));
    const QList<ScriptedDialogs::Shown> &shown = app.dialogs.shown;
    // Three save dialogs and two confirmations: save, saved, save, saved, and the cancelled save.
    QCOMPARE(shown.size(), 5);
    QCOMPARE(shown.at(0).kind, QStringLiteral("save"));
    QCOMPARE(QFileInfo(shown.at(0).text).fileName(),
             QStringLiteral("Заказ 12 от 02.12.2026 Иванов Сергей Петрович.pdf"));
    // The confirmation shows the path with native separators.
    QCOMPARE(shown.at(1).text, QStringLiteral("Документ сохранён в файл %1")
                                   .arg(QDir::toNativeSeparators(folder
                                                                 + QStringLiteral("/Заказ 12 от 02.12.2026 "
                                                                                  "Иванов Сергей Петрович.pdf"))));
    // The next export starts in the folder of the last one.
    QCOMPARE(shown.at(2).text, folder + QStringLiteral("/Заказ 12 от 02.12.2026 Иванов Сергей Петрович.rtf"));
    QCOMPARE(shown.at(3).text, QStringLiteral("Документ сохранён в файл %1")
                                   .arg(QDir::toNativeSeparators(folder + QStringLiteral("/для заказчика.rtf"))));
    // The last entry is the save dialog of the XLSX export, which is cancelled, so that export
    // writes nothing.
    QCOMPARE(shown.at(4).kind, QStringLiteral("save"));
    QVERIFY(QFileInfo(folder + QStringLiteral("/Заказ 12 от 02.12.2026 Иванов Сергей Петрович.pdf")).size() > 1000);
    QVERIFY(QFileInfo(folder + QStringLiteral("/для заказчика.rtf")).size() > 1000);
    // Only the two confirmed exports are in the folder; the cancelled one left no file behind.
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 2);
}

void OrderPrintTest::cancelledExportWritesNoFile_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("format");
    QTest::newRow("PDF") << "actExportPdf"
                         << "pdf";
    QTest::newRow("XLSX") << "actExportXlsx"
                          << "xlsx";
    QTest::newRow("ODT") << "actExportOdt"
                         << "odt";
    QTest::newRow("RTF") << "actExportRtf"
                         << "rtf";
}

// A long document's export cancelled from its progress window half-way through:
// no file, not even a part of one, and the user is told so. The same export run
// to its end then writes the file.
void OrderPrintTest::cancelledExportWritesNoFile()
{
    QFETCH(QString, action);
    QFETCH(QString, format);
    AppFixture app;
    installTemplate(app);
    addLines(app, 600);
    chooseOrder(app, 2);
    const QString folder = app.folder() + QStringLiteral("exports");
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/заказ.") + format;
    // Queued twice, for the cancelled export and then the finished one.
    app.dialogs.files.enqueue(path);
    app.dialogs.files.enqueue(path);
    QList<std::pair<qint64, qint64>> steps;
    QSet<QString> texts;
    bool cancel = true;
    // Returning false stops the export; while cancel is set, that happens as soon as half the work
    // is done. For example, with a total of 1000 it stops at 500.
    app.dialogs.onProgress = [&](const QString &text, qint64 done, qint64 total) {
        texts.insert(text);
        steps.append({done, total});
        return !(cancel && done >= total / 2);
    };
    qint64 pages = 0;
    QVERIFY(printWithPreview(app, [&](ReportPreview &preview) {
        pages = preview.document().pageCount();
        preview.findChild<QAction *>(action)->trigger();
        // Checked right after the cancelled run returns, before the second one starts.
        QVERIFY(!QFileInfo::exists(path));
        cancel = false;
        preview.findChild<QAction *>(action)->trigger();
    }));
    // 602 lines make far more than 10 pages, enough for the progress to pass through many steps.
    QVERIFY2(pages > 10, qPrintable(QString::number(pages)));
    // Both runs report under one progress text.
    QCOMPARE(texts, QSet<QString>{QStringLiteral("Вывод документа…")});
    // The first report comes before the end, so cancelling half-way is possible at all.
    QVERIFY2(steps.first().first < steps.first().second, "the progress starts before the end");
    QCOMPARE(app.dialogs.messages(),
             (QStringList{QStringLiteral("Экспорт отменен, файл %1 не записан.").arg(QDir::toNativeSeparators(path)),
                          QStringLiteral("Документ сохранён в файл %1").arg(QDir::toNativeSeparators(path))}));
    QVERIFY(QFileInfo(path).size() > 1000);
    // Hidden files are listed too, so no leftover temporary or partial file can pass.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(path).fileName()});
}

void OrderPrintTest::pageSetupPortraitThenPrintKeepsEveryColumn()
{
    AppFixture app;
    installTemplate(app);
    chooseOrder(app, 1);
    const QString pdf = app.folder() + QStringLiteral("printed.pdf");
    ReportPageSetup shown;
    // The page setup dialog records its page and switches to portrait; the print dialog is pointed
    // at a PDF file; any other modal dialog is rejected.
    app.dialogs.onModal = [&](QDialog &dialog) {
        if (auto *setup = qobject_cast<PageSetupDialog *>(&dialog)) {
            // The dialog shows the template's paper and margins.
            shown = setup->page();
            setup->portraitButton->click();
            return int(QDialog::Accepted);
        }
        if (auto *print = qobject_cast<QPrintDialog *>(&dialog)) {
            // The system dialog's PDF printer.
            print->printer()->setOutputFormat(QPrinter::PdfFormat);
            print->printer()->setOutputFileName(pdf);
            return int(QDialog::Accepted);
        }
        return int(QDialog::Rejected);
    };
    QVERIFY(printWithPreview(app, [&](ReportPreview &preview) {
        preview.findChild<QAction *>(QStringLiteral("actPageSetup"))->trigger();
        // The template's paper is 297 by 210 mm landscape, with 5 mm margins.
        QCOMPARE(shown.pageSize(), QSizeF(297, 210));
        QCOMPARE(shown.marginLeft, 5.0);
        QCOMPARE(shown.marginBottom, 5.0);
        // The preview shows the sheet that prints: portrait, the whole width on it.
        QCOMPARE(preview.document().pageSize(), QSizeF(210, 297));
        // The landscape width is shrunk to fit the portrait sheet; the sheet widths alone give
        // 210/297 ≈ 0.707, and the margins take it lower.
        QVERIFY(preview.document().scale() < 0.7);
        QCOMPARE(preview.printer().pageLayout().orientation(), QPageLayout::Portrait);
        auto *view = preview.findChild<ReportPagesView *>();
        // The view's pixel size follows the new portrait sheet.
        QVERIFY(view->pageSizePx().width() < view->pageSizePx().height());
        preview.findChild<QAction *>(QStringLiteral("actPrint"))->trigger();
    }));

    QSizeF page;
    const QList<PdfWord> words = pdfWords(pdf, &page);
    // Points are 1/72 inch: 210 × 297 mm comes to 595 × 842 points.
    QCOMPARE(page.toSize(), QSize(595, 842));  // A4 portrait in points
    QStringList texts;
    for (const PdfWord &w : words) {
        texts.append(w.text);
        // Every word has to lie within the page's width, so no column runs off the printed sheet.
        QVERIFY2(w.box.left() >= 0 && w.box.right() <= page.width(), qPrintable(w.text));
    }
    // The first and the last columns, headings and the line's values.
    for (const QString &word : {QStringLiteral("№"), QStringLiteral("Общая"), QStringLiteral("покраски,"),
                                QStringLiteral("Подступенок"), QStringLiteral("358,20")})
        QVERIFY2(texts.contains(word), qPrintable(word));
    // The print run raised no message at all.
    QCOMPARE(app.dialogs.messages(), QStringList());
}

void OrderPrintTest::longOrderShowsItsFirstPageWhileTheRestIsLaidOut()
{
    AppFixture app;
    installTemplate(app);
    addLines(app, 600);
    chooseOrder(app, 2);
    bool shown = false, firstPageOnly = false;
    QObject guard;
    // Connected directly, without printWithPreview, which would finish the layout before any check
    // could see it unfinished.
    QObject::connect(&app.windows->orderPrinter, &OrderPrinter::previewShown, &guard, [&](ReportPreview *preview) {
        shown = true;
        // Before the window runs: one page is there, the rest to come.
        firstPageOnly = preview->document().finishedPages() == 1 && !preview->document().isComplete();
        // The rest is checked once the preview's loop runs, where the layout goes on in the
        // background.
        QTimer::singleShot(0, preview, [preview] {
            layoutChecks(*preview);
            preview->reject();
        });
    });
    app.main().fields->btn4->click();
    QVERIFY(shown);
    QVERIFY(firstPageOnly);
}

void OrderPrintTest::zoomByKeysWheelAndTypedPercent()
{
    AppFixture app;
    installTemplate(app);
    addLines(app, 40);
    chooseOrder(app, 2);
    QVERIFY(printWithPreview(app, [&](ReportPreview &preview) {
        // The preview must be the active window so the key presses below reach it.
        preview.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&preview));
        auto *scroll = preview.findChild<QScrollArea *>(QStringLiteral("reportScroll"));
        preview.setZoom(1.0);
        // Each zoom step multiplies or divides by 1.25: 1.0 → 1.25, then Ctrl+= also zooms in, →
        // 1.5625, and two steps out → 1.0.
        QTest::keyClick(scroll, Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(preview.zoom(), 1.25);
        QTest::keyClick(scroll, Qt::Key_Equal, Qt::ControlModifier);
        QCOMPARE(preview.zoom(), 1.5625);
        QTest::keyClick(scroll, Qt::Key_Minus, Qt::ControlModifier);
        QTest::keyClick(scroll, Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(preview.zoom(), 1.0);

        // Ctrl and the wheel zoom; the wheel alone scrolls.
        QWidget *viewport = scroll->viewport();
        const QPointF at(200, 200);
        // Builds a vertical wheel turn at a fixed point of the viewport, with no pixel delta, and
        // sends it directly.
        auto wheel = [&](int delta, Qt::KeyboardModifiers modifiers) {
            QWheelEvent event(at, viewport->mapToGlobal(at), {}, QPoint(0, delta), Qt::NoButton, modifiers,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(viewport, &event);
        };
        // One notch of 120 with Ctrl is one step in, 1.0 → 1.25; minus 240 is two steps out, 1.25
        // → 1.0 → 0.8.
        wheel(120, Qt::ControlModifier);
        QCOMPARE(preview.zoom(), 1.25);
        wheel(-240, Qt::ControlModifier);
        QCOMPARE(preview.zoom(), 0.8);
        const int top = scroll->verticalScrollBar()->value();
        // A downward turn without Ctrl moves the scroll bar down; the 40 added lines leave room to
        // scroll.
        wheel(-120, Qt::NoModifier);
        QVERIFY(scroll->verticalScrollBar()->value() > top);
        QCOMPARE(preview.zoom(), 0.8);

        // A typed percentage.
        auto *box = preview.findChild<QComboBox *>(QStringLiteral("zoomBox"));
        box->lineEdit()->selectAll();
        // The text replaces the selected contents, and Return applies it as 130 percent, zoom 1.3.
        QTest::keyClicks(box->lineEdit(), QStringLiteral("130"));
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        QCOMPARE(preview.zoom(), 1.3);
        QCOMPARE(box->currentText(), QStringLiteral("130 %"));

        // Home and End go to the first and the last page.
        scroll->setFocus();
        QTest::keyClick(scroll, Qt::Key_End);
        QCOMPARE(preview.currentPage(), preview.document().pageCount() - 1);
        QTest::keyClick(scroll, Qt::Key_Home);
        QCOMPARE(preview.currentPage(), 0);
        // Leaves the remembered zoom at 1.0 for the tests after this one.
        preview.setZoom(1.0);
    }));
}

void OrderPrintTest::findMarksThePlacesAndGoesRound()
{
    AppFixture app;
    installTemplate(app);
    addLines(app, 40);
    chooseOrder(app, 2);
    QVERIFY(printWithPreview(app, [&](ReportPreview &preview) {
        preview.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&preview));
        // Ctrl+F shows the find bar and puts the focus in its text field.
        QTest::keyClick(&preview, Qt::Key_F, Qt::ControlModifier);
        auto *text = preview.findChild<QLineEdit *>(QStringLiteral("findText"));
        QVERIFY(text->isVisible());
        QVERIFY(text->hasFocus());
        // Only the added line with that exact name matches; "Ступень 3" would match 30 to 39 as
        // well.
        typeText(text, QStringLiteral("Ступень 35"));  // a line some pages on
        QTest::keyClick(text, Qt::Key_Return);
        QVERIFY(preview.found().has_value());
        const TextHit first = *preview.found();
        QVERIFY(first.page > 2);
        // A hit is the page and the index of the placed object on that page whose text matched.
        QCOMPARE(preview.document().objectsOn(first.page).at(first.object).text, QStringLiteral("Ступень 35"));
        QCOMPARE(preview.currentPage(), first.page);
        // The status shows the page counted from 1.
        QCOMPARE(preview.findChild<QLabel *>(QStringLiteral("findStatus"))->text(),
                 QStringLiteral("Страница %1").arg(first.page + 1));
        // The only place: the next one goes round to it again.
        QTest::keyClick(text, Qt::Key_F3);
        QCOMPARE(*preview.found(), first);

        // Case does not matter; every line's name is found in turn, backwards too.
        QVERIFY(preview.find(QStringLiteral("ступень")));
        const TextHit a = *preview.found();
        QVERIFY(preview.find(QStringLiteral("ступень")));
        const TextHit b = *preview.found();
        QVERIFY(b.page > a.page || b.object > a.object);
        // The second argument searches backwards, from b back to a.
        QVERIFY(preview.find(QStringLiteral("ступень"), true));
        QCOMPARE(*preview.found(), a);

        QVERIFY(!preview.find(QStringLiteral("нет такого слова")));
        QCOMPARE(preview.findChild<QLabel *>(QStringLiteral("findStatus"))->text(), QStringLiteral("Не найдено"));
        // Esc closes the bar, not the preview.
        text->setFocus();
        QTest::keyClick(text, Qt::Key_Escape);
        QVERIFY(!text->isVisible());
        QVERIFY(preview.isVisible());
    }));
    QVERIFY(app.dialogs.shown.isEmpty());
}

void OrderPrintTest::previewLaysOutAgainWhenTheEditorSaves()
{
    AppFixture app;
    installTemplate(app);
    // The designer must write the copied template, whatever permissions the copy came with.
    QFile::setPermissions(app.folder() + QStringLiteral("c_tamrik.fr3"), QFile::ReadOwner | QFile::WriteOwner);
    chooseOrder(app, 1);
    // Returns the laid-out text of the first-page object named Heading, or an empty string if page
    // 0 has none.
    auto heading = [](const ReportPreview &preview) {
        for (const PlacedObject &o : preview.document().objectsOn(0)) {
            if (o.object->name == QStringLiteral("Heading"))
                return o.text;
        }
        return QString();
    };
    QVERIFY(printWithPreview(app, [&](ReportPreview &preview) {
        QVERIFY(heading(preview).startsWith(QStringLiteral("Спецификация изделий")));
        preview.findChild<QAction *>(QStringLiteral("actEditor"))->trigger();
        // The designer opens as a child of the main window and is found by its object name.
        auto *designer = app.main().findChild<ReportDesigner *>(QStringLiteral("reportDesigner"));
        QVERIFY(designer);
        DesignerScene &scene = designer->scene();
        // Selecting the Heading object makes the properties panel edit its text.
        for (const DesignerScene::Ref &ref : scene.allObjects()) {
            if (scene.object(ref).name == QStringLiteral("Heading"))
                scene.select({ref});
        }
        designer->properties()->prop_text->setPlainText(QStringLiteral("Заказ-наряд №[num_order]"));
        // Not saved yet: the preview keeps what the file says.
        QVERIFY(heading(preview).startsWith(QStringLiteral("Спецификация изделий")));
        // Saving the file is what makes the open preview lay out the report again with the new
        // heading.
        QVERIFY(designer->save());
        QVERIFY2(heading(preview).startsWith(QStringLiteral("Заказ-наряд №")), qPrintable(heading(preview)));
        QPointer<ReportDesigner> guard(designer);
        // Closing the designer must not undo the new layout; the QPointer turns null once the
        // designer is deleted, and QTRY_VERIFY waits for that.
        designer->reject();
        QTRY_VERIFY(!guard);
        QVERIFY(heading(preview).startsWith(QStringLiteral("Заказ-наряд №")));
    }));
    QVERIFY(app.dialogs.shown.isEmpty());
}

QTEST_MAIN(OrderPrintTest)
#include "tst_orderprint.moc"
