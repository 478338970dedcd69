#include "appfixture.h"
#include "db/documentstatements.h"
#include "main/orderfieldspanel.h"
#include "printing/orderprinter.h"
#include "printing/reportpagesview.h"
#include "printing/reportpreview.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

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

private:
    QTemporaryDir m_settings;
};

namespace {

void installTemplate(AppFixture &app)
{
    QVERIFY(QFile::copy(QStringLiteral(C_TAMRIK_TEMPLATE), app.folder() + QStringLiteral("c_tamrik.fr3")));
}

// What a click on an order does to the lists: the order current, its lines listed.
void chooseOrder(AppFixture &app, qint64 id)
{
    QVERIFY(app.data.orders.locate(QStringLiteral("id"), QString::number(id), List::Match::Exact));
    List &lines = app.data.orderLines;
    lines.close();
    lines.setStatement(documentstatements::kLines, {id});
    lines.open();
}

// Clicks "Печать документа" and runs the check on the preview while it is shown.
bool printWithPreview(AppFixture &app, const std::function<void(ReportPreview &)> &check)
{
    bool shown = false;
    QObject guard;
    QObject::connect(&app.windows->orderPrinter, &OrderPrinter::previewShown, &guard, [&](ReportPreview *preview) {
        shown = true;
        QTimer::singleShot(0, preview, [preview, &check] {
            check(*preview);
            preview->reject();
        });
    });
    app.main().fields->btn4->click();
    return shown;
}

}  // namespace

void OrderPrintTest::initTestCase()
{
    // Remembered settings of this run alone: other runs at the same time, or one
    // stopped halfway, cannot change what the preview starts with.
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
}

void OrderPrintTest::refusesWithAReason_data()
{
    QTest::addColumn<bool>("withTemplate");
    QTest::addColumn<QByteArray>("templateText");
    QTest::addColumn<bool>("choose");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("details");
    const QString nothing = OrderPrinter::kNothingToPrint;
    QTest::newRow("no order chosen since start-up")
        << true << QByteArray() << false << QString() << nothing << "Заказ не выбран";
    QTest::newRow("missing template") << false << QByteArray() << true << QString() << "c_tamrik.fr3" << QString();
    QTest::newRow("damaged template") << true << QByteArray("<c_tamrik-report version=\"1\"><page") << true << QString()
                                      << nothing << "c_tamrik.fr3";
    QTest::newRow("cost that is not a number")
        << true << QByteArray() << true << "forder_design" << nothing << "forder_design";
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
        QVERIFY(app.exec(QStringLiteral("update torder set %1=? where id=1").arg(column),
                         {column == QStringLiteral("forder_price") ? QString() : QStringLiteral("1 5 0 руб")}));
        app.data.orders.reopen();
    }
    if (choose)
        chooseOrder(app, 1);

    QVERIFY(!printWithPreview(app, [](ReportPreview &) {}));
    QCOMPARE(app.dialogs.shown.size(), 1);
    QVERIFY2(app.dialogs.shown.first().text.contains(message), qPrintable(app.dialogs.shown.first().text));
    QVERIFY2(app.dialogs.shown.first().details.contains(details), qPrintable(app.dialogs.shown.first().details));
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
    chooseOrder(app, 2);
    const int lines = app.data.orderLines.recordCount();
    QCOMPARE(lines, 22);

    const bool shown = printWithPreview(app, [&](ReportPreview &preview) {
        QCOMPARE(preview.objectName(), QStringLiteral("reportPreview"));
        QVERIFY(preview.isModal());
        QCOMPARE(preview.zoom(), 1.0);
        // The printer starts on the template's paper, a standard size by its name.
        QCOMPARE(preview.printer().pageLayout().pageSize().id(), QPageSize::A4);
        QCOMPARE(preview.printer().pageLayout().orientation(), QPageLayout::Landscape);
        auto *count = preview.findChild<QLabel *>();
        QVERIFY(count);
        QCOMPARE(count->text(), QStringLiteral(" из 4 "));  // 4 lines, then 7 a page
        QCOMPARE(preview.currentPage(), 0);
        preview.findChild<QAction *>(QStringLiteral("actLastPage"))->trigger();
        QCOMPARE(preview.currentPage(), 3);
        preview.findChild<QAction *>(QStringLiteral("actPriorPage"))->trigger();
        QCOMPARE(preview.currentPage(), 2);
        // Only the pages that came into view were painted.
        QCoreApplication::processEvents();
        QVERIFY(preview.findChild<ReportPagesView *>()->paintedPages() <= 3);
        // The role allows the template designer: the preview offers it.
        QVERIFY(preview.findChild<QAction *>(QStringLiteral("actEditor"))->isVisible());
    });
    QVERIFY(shown);
    QVERIFY(app.dialogs.shown.isEmpty());
    // The lists are as they were.
    QCOMPARE(app.data.orderLines.recordCount(), lines);
    QCOMPARE(app.data.orders.integer(QStringLiteral("id")), 2);
}

void OrderPrintTest::previewRemembersZoomAndExports()
{
    AppFixture app;
    installTemplate(app);
    chooseOrder(app, 1);
    const QString folder = app.folder();
    QVERIFY(printWithPreview(app, [&](ReportPreview &preview) {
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
            QVERIFY2(QFileInfo(path).size() > 1000, qPrintable(path));
        }
        // A folder that does not exist: the reason is shown, nothing is written.
        QVERIFY(!preview.exportPdf(folder + QStringLiteral("no/such/out.pdf")));
    }));
    QCOMPARE(app.dialogs.shown.size(), 1);
    QVERIFY(app.dialogs.shown.first().text.contains(QStringLiteral("no/such/out.pdf")));

    app.dialogs.shown.clear();
    QVERIFY(printWithPreview(app, [&](ReportPreview &preview) {
        QCOMPARE(preview.zoomMode(), ReportPreview::ZoomMode::FitWidth);
        preview.setZoom(1.5);
    }));
    QVERIFY(printWithPreview(app, [&](ReportPreview &preview) {
        QCOMPARE(preview.zoomMode(), ReportPreview::ZoomMode::Fixed);
        QCOMPARE(preview.zoom(), 1.5);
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
    app.dialogs.files.enqueue(folder + QStringLiteral("/для заказчика"));
    QVERIFY(printWithPreview(app, [&](ReportPreview &preview) {
        preview.findChild<QAction *>(QStringLiteral("actExportPdf"))->trigger();
        preview.findChild<QAction *>(QStringLiteral("actExportRtf"))->trigger();
        preview.findChild<QAction *>(QStringLiteral("actExportXlsx"))->trigger();
    }));
    const QList<ScriptedDialogs::Shown> &shown = app.dialogs.shown;
    QCOMPARE(shown.size(), 5);
    QCOMPARE(shown.at(0).kind, QStringLiteral("save"));
    QCOMPARE(QFileInfo(shown.at(0).text).fileName(),
             QStringLiteral("Заказ 12 от 02.12.2026 Иванов Сергей Петрович.pdf"));
    QCOMPARE(shown.at(1).text, QStringLiteral("Документ сохранён в файл %1")
                                   .arg(QDir::toNativeSeparators(folder
                                                                 + QStringLiteral("/Заказ 12 от 02.12.2026 "
                                                                                  "Иванов Сергей Петрович.pdf"))));
    // The next export starts in the folder of the last one.
    QCOMPARE(shown.at(2).text, folder + QStringLiteral("/Заказ 12 от 02.12.2026 Иванов Сергей Петрович.rtf"));
    QCOMPARE(shown.at(3).text, QStringLiteral("Документ сохранён в файл %1")
                                   .arg(QDir::toNativeSeparators(folder + QStringLiteral("/для заказчика.rtf"))));
    QCOMPARE(shown.at(4).kind, QStringLiteral("save"));
    QVERIFY(QFileInfo(folder + QStringLiteral("/Заказ 12 от 02.12.2026 Иванов Сергей Петрович.pdf")).size() > 1000);
    QVERIFY(QFileInfo(folder + QStringLiteral("/для заказчика.rtf")).size() > 1000);
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 2);
}

QTEST_MAIN(OrderPrintTest)
#include "tst_orderprint.moc"
