/*
 * Drives the catalogue windows' file button and the main window's database copy button through
 * scripted dialogs. The tests export a catalogue and import it again, read the import preview
 * while it is open, confirm or cancel imports, and back up, restore and locate the database file.
 * Each test builds its own AppFixture over the demo database. File dialogs answer from
 * app.dialogs.files, the preview from onModal, and progress from onProgress or a timer that
 * watches the active modal widget. Results are checked in the boxes shown, in table counts read
 * straight from the database and in the lists' record counts.
 */
#include "appfixture.h"
#include "exchange/catalogueimportpreview.h"
#include "exchange/cataloguetransferbutton.h"
#include "exchange/databasecopybutton.h"
#include "db/backup.h"
#include "db/sqlitehandle.h"
#include "exchange/importplanmodel.h"
#include "files/xlsxbook.h"
#include "main/mainform.h"
#include "main/orderfieldspanel.h"
#include "specification/specificationpanel.h"
#include "widgets/datagrid.h"
#include "widgets/navigator.h"
#include "testsupport/files.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <sqlite3.h>

namespace {

// A materials file in CSV: a UTF-8 byte order mark, semicolons, CRLF line ends and the grid's
// titles. Against the demo data the preview shows the first row as changed (650 to 700), the
// second as new and the third as unchanged. The second row's "1 100,00", with a group blank and a
// decimal comma, shows as 1100,00.
const QByteArray kMaterials =
    "\xEF\xBB\xBFНаименование;Обозн.;Расцен. шт.;Расцен.кв.м;Расцен. п.м.;Примеч.\r\n"
    "Фанера 18 мм;ФК 1525×1525;;700;;Берёза, сорт 2/2\r\n"
    "Фанера 30 мм;ФК;;1 100,00;;новая\r\n"
    "Фанера 21 мм;ФК 1525×1525;;760;;Берёза, сорт 2/2\r\n";
// A price column holding words. Appended to kMaterials, it gives the preview its error row, and
// its import button stays disabled.
const QByteArray kFaultyRow = "Щит липа;ЛЩ;;цена по запросу;;\r\n";

// Products is handled after the switch, so that every path returns a window.
QWidget *catalogueWindow(AppFixture &app, Catalogue catalogue)
{
    switch (catalogue) {
    case Catalogue::Materials:
        return &app.windows->f_materials;
    case Catalogue::Paints:
        return &app.windows->f_paints;
    case Catalogue::Products:
        break;
    }
    return &app.windows->f_products;
}

// The button is found by object name and is null when the window has no such child; the first test
// checks this.
CatalogueTransferButton *transferButton(AppFixture &app, Catalogue catalogue)
{
    return catalogueWindow(app, catalogue)->findChild<CatalogueTransferButton *>("btnCatalogueFile");
}

// What a preview window showed, read while it was open.
struct Seen
{
    QStringList titles;  // the first three
    QStringList statuses;
    QStringList cells;  // the "Расцен.кв.м" column
    QStringList errors;
    // Stays -1 until the preview is read; after that it is the row count once the only-work filter
    // is on.
    int rowsOfWork = -1;
    QString totals;
    // Starts true, so a check that the button is disabled fails when the preview was never read.
    bool importEnabled = true;
};

// Statuses, price cells and errors come from every row before the filter box is checked. The row
// count is taken again after the box is checked, so it counts only the rows left to write.
void readPreview(QDialog &dialog, Seen &seen)
{
    // onModal receives any dialog; the cast relies on the preview being the only modal window
    // these imports show.
    auto &preview = static_cast<CatalogueImportPreview &>(dialog);
    ImportPlanModel *model = preview.model();
    // If no header reads "Расцен.кв.м", this stays -1 and every cell reads as an empty string.
    int priceColumn = -1;
    for (int c = 0; c < 3; ++c)
        seen.titles.append(model->headerData(c, Qt::Horizontal).toString());
    for (int c = 0; c < model->columnCount(); ++c) {
        if (model->headerData(c, Qt::Horizontal).toString() == "Расцен.кв.м")
            priceColumn = c;
    }
    for (int row = 0; row < model->rowCount(); ++row) {
        seen.statuses.append(model->index(row, ImportPlanModel::Status).data().toString());
        seen.cells.append(model->index(row, priceColumn).data().toString());
        seen.errors.append(model->index(row, ImportPlanModel::Error).data().toString());
    }
    preview.chbx_only_work->setChecked(true);
    seen.rowsOfWork = model->rowCount();
    seen.totals = preview.lblTotals->text();
    seen.importEnabled = preview.btnImport->isEnabled();
}

}  // namespace

class TestCatalogueFiles : public QObject
{
    Q_OBJECT

private slots:
    void buttonsStandClearOfTheWindowsControls_data();
    void buttonsStandClearOfTheWindowsControls();
    void exportThenImportShowsNoChange_data();
    void exportThenImportShowsNoChange();
    void previewListsNewChangedAndFaultyRows();
    void confirmedImportWritesAndReopensLists();
    void cancelledImportWritesNothing();
    void workbookReadingCanBeCancelled();
    void fileThatIsNoCatalogueIsRefused();
    void backupAndRestore();
    void restoreRefusesAnotherFile();
    void databaseFileAndItsFolder();
};

void TestCatalogueFiles::buttonsStandClearOfTheWindowsControls_data()
{
    QTest::addColumn<Catalogue>("catalogue");
    QTest::newRow("materials") << Catalogue::Materials;
    QTest::newRow("paints") << Catalogue::Paints;
    QTest::newRow("products") << Catalogue::Products;
}

// Checks three things: the menu holds exactly export then import, and the grid titles match
// catalogueColumns. At the window's own size and at 700×400, the button must lie inside the
// window, be at least as wide as its size hint and overlap neither the grid nor the navigator.
void TestCatalogueFiles::buttonsStandClearOfTheWindowsControls()
{
    QFETCH(Catalogue, catalogue);
    AppFixture app;
    QWidget *window = catalogueWindow(app, catalogue);
    window->show();
    CatalogueTransferButton *button = transferButton(app, catalogue);
    QVERIFY(button);
    QCOMPARE(button->menu()->actions(), (QList<QAction *>{button->actExport, button->actImport}));
    QCOMPARE(button->actExport->text(), "Экспорт…");
    QCOMPARE(button->actImport->text(), "Импорт…");

    // The grid shows the titles a file must carry.
    auto *grid = window->findChild<DataGrid *>();
    QVERIFY(grid);
    QStringList titles;
    for (const DataGrid::Column &column : grid->columns())
        titles.append(column.title);
    QStringList expected;
    for (const CatalogueColumn &column : catalogueColumns(catalogue))
        expected.append(column.title);
    QCOMPARE(titles, expected);

    for (const QSize &size : {window->size(), QSize(700, 400)}) {
        window->resize(size);
        // Lets the layout apply the resize before the geometries are read.
        QCoreApplication::processEvents();
        // Both rectangles are mapped into the window's coordinates so that widgets with different
        // parents compare.
        const QRect place(button->mapTo(window, QPoint()), button->size());
        QVERIFY(window->rect().contains(place));
        QVERIFY(button->width() >= button->sizeHint().width());
        for (QWidget *control :
             {static_cast<QWidget *>(grid), static_cast<QWidget *>(window->findChild<Navigator *>())}) {
            QVERIFY(control);
            const QRect other(control->mapTo(window, QPoint()), control->size());
            QVERIFY2(!place.intersects(other), qPrintable(control->objectName()));
        }
    }
}

void TestCatalogueFiles::exportThenImportShowsNoChange_data()
{
    QTest::addColumn<Catalogue>("catalogue");
    QTest::addColumn<QString>("file");
    QTest::newRow("materials, xlsx") << Catalogue::Materials << "Материалы.xlsx";
    QTest::newRow("paints, csv") << Catalogue::Paints << "краски.csv";
    QTest::newRow("products, no suffix") << Catalogue::Products << "изделия";
}

void TestCatalogueFiles::exportThenImportShowsNoChange()
{
    QFETCH(Catalogue, catalogue);
    QFETCH(QString, file);
    AppFixture app;
    CatalogueTransferButton *button = transferButton(app, catalogue);
    app.dialogs.files.enqueue(app.folder() + file);
    button->actExport->trigger();
    // A name without a dot gains ".xlsx": "изделия" is written as "изделия.xlsx", while
    // "краски.csv" keeps its name.
    const QString written = app.folder() + file + (file.contains('.') ? "" : ".xlsx");
    QVERIFY(QFile::exists(written));
    QCOMPARE(app.dialogs.messages(),
             QStringList{"Справочник «" + catalogueCaption(catalogue) + "» выгружен в файл " + written});

    Seen seen;
    // The preview is rejected after it is read, so the import writes nothing.
    app.dialogs.onModal = [&](QDialog &dialog) {
        readPreview(dialog, seen);
        return int(QDialog::Rejected);
    };
    app.dialogs.files.enqueue(written);
    button->actImport->trigger();
    QVERIFY(!seen.statuses.isEmpty());
    // Each exported row reads back as unchanged, so the only-work filter leaves 0 rows and import
    // stays disabled.
    QCOMPARE(seen.statuses, QStringList(seen.statuses.size(), "без изменений"));
    QCOMPARE(seen.rowsOfWork, 0);
    QVERIFY(!seen.importEnabled);
}

void TestCatalogueFiles::previewListsNewChangedAndFaultyRows()
{
    AppFixture app;
    const int before = app.count("ttype_materials");
    app.dialogs.files.enqueue(writeFile(app.folder() + "prices.csv", kMaterials + kFaultyRow));
    Seen seen;
    app.dialogs.onModal = [&](QDialog &dialog) {
        readPreview(dialog, seen);
        return int(QDialog::Accepted);  // even a confirmed preview of a faulty file writes nothing
    };
    transferButton(app, Catalogue::Materials)->actImport->trigger();

    // The reason of an error stands beside the status, not behind the wide columns.
    QCOMPARE(seen.titles, (QStringList{"Строка", "Что будет", "Ошибка"}));
    QCOMPARE(seen.statuses, (QStringList{"изменена", "новая", "без изменений", "ошибка"}));
    // The changed cell shows old and new values. The new row's value shows as 1100,00, and the
    // faulty row keeps its text as typed.
    QCOMPARE(seen.cells, (QStringList{"650 → 700", "1100,00", "760", "цена по запросу"}));
    QCOMPARE(seen.errors.last(), "«цена по запросу» в столбце «Расцен.кв.м» не число");
    // Only the unchanged row drops under the filter; the changed, new and faulty rows remain.
    QCOMPARE(seen.rowsOfWork, 3);
    QVERIFY(seen.totals.startsWith("Новых: 1, измененных: 1, без изменений: 1, с ошибками: 1"));
    QVERIFY(!seen.importEnabled);
    QCOMPARE(app.count("ttype_materials"), before);
    // Nothing was written: the count is unchanged and row 1 still holds 650.
    QCOMPARE(app.stored("ttype_materials", {"fmaterial_price_m2"}, 1), QStringList{"650"});
}

void TestCatalogueFiles::confirmedImportWritesAndReopensLists()
{
    AppFixture app;
    MaterialsForm &form = app.windows->f_materials;
    const int before = app.count("ttype_materials");
    app.dialogs.files.enqueue(writeFile(app.folder() + "prices.csv", kMaterials));
    app.dialogs.onModal = [&](QDialog &dialog) {
        auto &preview = static_cast<CatalogueImportPreview &>(dialog);
        // The click is expected to accept the dialog, and its result becomes the answer of exec.
        QTest::mouseClick(preview.btnImport, Qt::LeftButton);
        return dialog.result();
    };
    transferButton(app, Catalogue::Materials)->actImport->trigger();

    // The unchanged third row is counted neither as added nor as changed.
    QCOMPARE(app.dialogs.messages(), QStringList{"Импорт выполнен: добавлено 1, изменено 1"});
    QCOMPARE(app.count("ttype_materials"), before + 1);
    QCOMPARE(app.stored("ttype_materials", {"fmaterial_price_m2"}, 1), QStringList{"700"});
    // Both the main window's list and the window's own list show the new row, so both were
    // reopened.
    QCOMPARE(app.data.materials.recordCount(), before + 1);
    QCOMPARE(form.ZQ_type_materials.recordCount(), before + 1);
}

// A long import into a slowed database: the progress window shows once the work
// has gone on for a second, its "Отмена" stops the import, and nothing is written.
void TestCatalogueFiles::cancelledImportWritesNothing()
{
    AppFixture app;
    const int before = app.count("ttype_materials");
    QByteArray csv = "\xEF\xBB\xBFНаименование;Обозн.;Расцен. шт.;Расцен.кв.м;Расцен. п.м.;Примеч.\r\n";
    // 3000 rows, each with only a name and a per-piece price equal to its number.
    for (int i = 1; i <= 3000; ++i)
        csv += "Материал " + QByteArray::number(i) + ";;" + QByteArray::number(i) + ";;;\r\n";
    app.dialogs.files.enqueue(writeFile(app.folder() + "long.csv", csv));
    app.dialogs.onModal = [](QDialog &) { return int(QDialog::Accepted); };
    // Every row written waits a millisecond.
    const auto slowly = [](sqlite3_context *context, int, sqlite3_value **) {
        QThread::msleep(1);
        sqlite3_result_null(context);
    };
    // The function and the temporary trigger exist only on the fixture's own SQLite connection.
    QCOMPARE(sqlite3_create_function(sqliteHandle(app.data.db.connection()), "slowly", 0, SQLITE_UTF8, nullptr, slowly,
                                     nullptr, nullptr),
             SQLITE_OK);
    QVERIFY(app.exec("create temp trigger slowed before insert on ttype_materials begin select slowly(); end"));

    // Stays -1 until the watch has seen the progress window and cancelled it once.
    int shownAt = -1;
    QTimer watch;
    watch.setInterval(20);
    // The timer fires inside the import's own event loop. That lets it find the modal progress
    // dialog, record its value and press its button, once only.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto *progress = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
        if (shownAt >= 0 || !progress || !progress->isVisible())
            return;
        QCOMPARE(progress->labelText(), "Импорт в справочник «Материалы»…");
        shownAt = progress->value();
        // findChild takes the dialog's first push button, which is expected to be its cancel
        // button.
        auto *cancel = progress->findChild<QPushButton *>();
        QCOMPARE(cancel->text(), "Отмена");
        QTest::mouseClick(cancel, Qt::LeftButton);
    });
    watch.start();
    transferButton(app, Catalogue::Materials)->actImport->trigger();
    watch.stop();

    // At 1 ms per row, about 1000 rows fit in a second, so the value at the moment of cancelling
    // must lie between 1 and 999 of the 3000.
    QVERIFY2(shownAt > 0 && shownAt < 1000, qPrintable(QString::number(shownAt)));
    QCOMPARE(app.dialogs.messages(), QStringList{"Импорт отменен, справочник не изменен."});
    QCOMPARE(app.count("ttype_materials"), before);
    // The shared list keeps its count too, so it was not left showing rows that were rolled back.
    QCOMPARE(app.data.materials.recordCount(), before);
}

// A long workbook: its reading moves the progress window as the sheet's rows are
// read, and "Отмена" pressed during the reading stops it before any preview.
void TestCatalogueFiles::workbookReadingCanBeCancelled()
{
    AppFixture app;
    const int before = app.count("ttype_materials");
    QList<XlsxColumn> columns;
    for (const char *title : {"Наименование", "Обозн.", "Расцен. шт.", "Расцен.кв.м", "Расцен. п.м.", "Примеч."})
        columns.append({QString::fromUtf8(title)});
    QList<QVariantList> rows;
    for (int i = 1; i <= 5000; ++i)
        rows.append(
            {QStringLiteral("Материал %1").arg(i), QString(), QString::number(i), QString(), QString(), QString()});
    const QString path = app.folder() + "long.xlsx";
    writeXlsx(path, QStringLiteral("Материалы"), columns, rows);
    app.dialogs.files.enqueue(path);
    QList<qint64> reading;
    // onProgress stands in for the progress window and counts only reports whose text starts with
    // "Чтение файла". Once three are counted, every answer is false, which cancels the import.
    app.dialogs.onProgress = [&](const QString &text, qint64 done, qint64) {
        if (text.startsWith(QStringLiteral("Чтение файла")))
            reading.append(done);
        return reading.size() < 3;
    };
    transferButton(app, Catalogue::Materials)->actImport->trigger();

    // Cancelled at the third report, still within the reading (the first half).
    QCOMPARE(reading.size(), 3);
    QVERIFY2(reading.last() > 0 && reading.last() < 500, qPrintable(QString::number(reading.last())));
    QCOMPARE(app.dialogs.messages(), QStringList{"Импорт отменен, справочник не изменен."});
    // The import ended before any preview window opened.
    for (const ScriptedDialogs::Shown &shown : app.dialogs.shown)
        QVERIFY(shown.kind != "modal");
    QCOMPARE(app.count("ttype_materials"), before);
}

void TestCatalogueFiles::fileThatIsNoCatalogueIsRefused()
{
    AppFixture app;
    // CSV bytes under an .xlsx name: the workbook reader refuses them with a single message and no
    // preview.
    app.dialogs.files.enqueue(writeFile(app.folder() + "prices.xlsx", kMaterials));
    transferButton(app, Catalogue::Materials)->actImport->trigger();
    QCOMPARE(app.dialogs.messages().size(), 1);
    QVERIFY(app.dialogs.messages().first().contains("это не zip-архив"));
    QVERIFY(app.dialogs.messages().first().endsWith("Ничего не записано."));
    for (const ScriptedDialogs::Shown &shown : app.dialogs.shown)
        QVERIFY(shown.kind != "modal");
}

void TestCatalogueFiles::backupAndRestore()
{
    AppFixture app;
    auto *button = app.main().findChild<DatabaseCopyButton *>("btnDatabaseCopy");
    QVERIFY(button);
    const int materials = app.count("ttype_materials");

    const QString copy = app.folder() + "copy.db";
    // The save dialog answers with copy.db. The name it suggested must be the folder, then
    // "c_tamrik-" and a date and time stamp.
    app.dialogs.files.enqueue(copy);
    button->actBackup->trigger();
    QCOMPARE(app.dialogs.shown.first().kind, "save");
    QVERIFY(QRegularExpression("^" + QRegularExpression::escape(app.folder())
                               + "c_tamrik-\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d\\.db$")
                .match(app.dialogs.shown.first().text)
                .hasMatch());
    checkDatabaseFile(copy);

    // Rows deleted after the backup, with both lists reopened, give the restore something to bring
    // back.
    QVERIFY(app.exec("delete from ttype_materials where id > 2"));
    app.data.materials.reopen();
    app.windows->f_materials.ZQ_type_materials.reopen();
    // An order chosen before the restore, its fields and lines shown.
    MainForm &main = app.main();
    // Choosing order 1 and clicking its cell fills the order fields and lines. The manager field
    // is set so that the test can see it survive the restore.
    QVERIFY(app.data.orders.locate("id", "1", List::Match::Exact));
    main.DBGrid1CellClick();
    main.fields->e_manager->setText("Ольга");
    QVERIFY(!main.fields->e_order_name->text().isEmpty());
    QVERIFY(app.data.orderLines.recordCount() > 0);
    app.dialogs.files.enqueue(copy);
    // true answers the confirmation question asked before the database is replaced.
    app.dialogs.answers.enqueue(true);
    button->actRestore->trigger();

    // Nothing of the former order stays shown: the fields are cleared as "Очистить
    // поля" clears them, and the orders list is on its last order, as after a start.
    for (QLineEdit *edit : {main.fields->e_order_name, main.fields->e_order_sign, main.fields->e_phone,
                            main.fields->e_addresse, main.fields->e_order_comment})
        QVERIFY(edit->text().isEmpty());
    for (QLineEdit *edit :
         {main.fields->e_podbor_paint, main.fields->e_design, main.fields->e_fitting, main.fields->e_delivery})
        QCOMPARE(edit->text(), "0");
    QCOMPARE(main.fields->e_manager->text(), "Ольга");
    QVERIFY(!app.data.orderLines.isOpen());
    QCOMPARE(main.specification->dbgrdh1->model()->rowCount(), 0);
    // The orders list stands on its last row, index count - 1.
    QCOMPARE(app.data.orders.row(), app.data.orders.recordCount() - 1);

    QCOMPARE(app.count("ttype_materials"), materials);
    QCOMPARE(app.data.materials.recordCount(), materials);
    QCOMPARE(app.windows->f_materials.ZQ_type_materials.recordCount(), materials);
    // The replaced database is kept beside it under the ".bak" suffix.
    QVERIFY(QFile::exists(app.dbPath() + ".bak"));
    QVERIFY(app.dialogs.messages().last().startsWith("База данных восстановлена из копии"));
}

// The database menu names the file in use and opens its folder; the name reads
// the open connection, so a file opened elsewhere than the start-up path shows.
void TestCatalogueFiles::databaseFileAndItsFolder()
{
    AppFixture app;
    auto *button = app.main().findChild<DatabaseCopyButton *>("btnDatabaseCopy");
    QVERIFY(button);
    QCOMPARE(button->actDatabaseFile->text(), "Файл базы: " + app.dbPath());
    // The entry only shows the path and cannot be triggered.
    QVERIFY(!button->actDatabaseFile->isEnabled());
    QVERIFY(button->menu()->actions().contains(button->actDatabaseFile));
    QVERIFY(button->menu()->actions().contains(button->actOpenFolder));
    QCOMPARE(button->actOpenFolder->text(), "Открыть папку базы данных");

    button->actOpenFolder->trigger();
    QCOMPARE(app.dialogs.shown.size(), 1);
    QCOMPARE(app.dialogs.shown.first().kind, "folder");
    // dir.path() has no trailing slash, unlike folder().
    QCOMPARE(app.dialogs.shown.first().text, app.dir.path());

    QTemporaryDir other;
    const QString moved = other.filePath("moved.db");
    QVERIFY(QFile::copy(app.dbPath(), moved));
    // The copy is opened from another folder. aboutToShow is emitted by hand so that the menu
    // reads the path again from the open connection.
    app.data.closeConnection();
    app.data.openAtStartUp(moved);
    emit button->menu()->aboutToShow();
    QCOMPARE(button->actDatabaseFile->text(), "Файл базы: " + moved);
    button->actOpenFolder->trigger();
    QCOMPARE(app.dialogs.shown.last().text, other.path());
}

void TestCatalogueFiles::restoreRefusesAnotherFile()
{
    AppFixture app;
    auto *button = app.main().findChild<DatabaseCopyButton *>("btnDatabaseCopy");
    const int materials = app.count("ttype_materials");
    // A CSV offered as a backup is refused after the confirmation. The database stays as it was,
    // and no .bak file is made.
    app.dialogs.files.enqueue(writeFile(app.folder() + "prices.csv", kMaterials));
    app.dialogs.answers.enqueue(true);
    button->actRestore->trigger();

    QCOMPARE(app.dialogs.messages().size(), 1);
    QVERIFY(app.dialogs.messages().first().contains("не является базой данных c_tamrik"));
    QVERIFY(app.dialogs.messages().first().endsWith("База данных не изменена."));
    QCOMPARE(app.count("ttype_materials"), materials);
    QVERIFY(!QFile::exists(app.dbPath() + ".bak"));
}

QTEST_MAIN(TestCatalogueFiles)
#include "tst_cataloguefiles.moc"
