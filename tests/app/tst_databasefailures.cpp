/*
 * Drives the application through AppFixture over a demo database that a setup callback spoils or
 * locks before the program opens it, then checks what the scripted dialogs showed and whether the
 * file changed. The helpers turn each Command into the form calls a user's click would make, and
 * fileHash digests the whole file so a test can prove that nothing was written. Each test builds
 * its own fixture and reads app.dialogs.shown and app.dialogs.messages() for what the user was
 * told, and app.count or the fixture's lists for what was stored.
 */
#include "testsupport/damage.h"
#include "appfixture.h"
#include "catalogues/cataloguemessages.h"
#include "exchange/cataloguetransferbutton.h"
#include "exchange/databasecopybutton.h"

#include <QAction>
#include <QCryptographicHash>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>

namespace {

// Tests match shown texts by their start, so kBusy is expected to be followed directly by the
// database path.
const QString kBadConnection = QStringLiteral("Некорректные данные для подключения БД!");
const QString kDamaged = QStringLiteral("База данных повреждена, изменения не сохраняются.");
const QString kBusy = QStringLiteral("База данных занята другой программой: ");

// damagedFileTakesNoChange pairs every value with each of its two spoiled tables, ten rows in all.
enum class Command {
    AddMaterial,
    AddPaint,
    AddProduct,
    AddMaterialToFilter,
    ImportMaterials
};

// Runs the command through the forms' own handlers on the fixture's windows; it checks nothing,
// leaving every result to the caller.
void run(AppFixture &app, Command command)
{
    AppWindows &w = *app.windows;
    switch (command) {
    case Command::AddMaterial:
        w.f_materials.e_material_name->setText(QStringLiteral("Дуб"));
        w.f_materials.DBNavigator1InsertClick();
        break;
    case Command::AddPaint:
        w.f_paints.DBNavigator1InsertClick();
        break;
    case Command::AddProduct:
        w.f_products.DBNavigator1InsertClick();
        break;
    case Command::AddMaterialToFilter:
        w.f_products.btn_add_matClick();
        break;
    case Command::ImportMaterials: {
        // One new material from a file, its preview confirmed.
        const QString path = app.folder() + QStringLiteral("prices.csv");
        QFile file(path);
        // If the file cannot be created the command does nothing, and the caller's check that a
        // dialog was shown then fails.
        if (!file.open(QIODevice::WriteOnly))
            return;
        // A header row and one material row, fields separated by semicolons and lines ended by CR
        // LF.
        file.write(
            "\xEF\xBB\xBFНаименование;Обозн.;Расцен. шт.;Расцен.кв.м;Расцен. п.м.;Примеч.\r\n"
            "Фанера 30 мм;ФК;;1 100,00;;новая\r\n");
        file.close();
        // Queues the path for the next file chooser and accepts every modal dialog, so the preview
        // closes as Accepted with no user present.
        app.dialogs.files.enqueue(path);
        app.dialogs.onModal = [](QDialog &) { return int(QDialog::Accepted); };
        // Triggers the import action on the materials form's transfer button, found by its object
        // name.
        w.f_materials.findChild<CatalogueTransferButton *>(QStringLiteral("btnCatalogueFile"))->actImport->trigger();
        break;
    }
    }
}

// SHA-256 of the whole content, or an empty array when the file cannot be opened.
QByteArray fileHash(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                          : QByteArray();
}

}  // namespace

// A file that cannot take a change, and the program's words for it.
class TestDatabaseFailures : public QObject
{
    Q_OBJECT
private slots:
    // A damaged file takes no change from any command, and each says so in plain
    // words with the database's own text in the details: whether start-up found
    // the damage (the orders) or the check before the first write did (the order
    // lines, which the start never reads).
    void damagedFileTakesNoChange_data()
    {
        QTest::addColumn<Command>("command");
        QTest::addColumn<QString>("table");
        for (const QString &table : {QStringLiteral("torder"), QStringLiteral("tnomenkl")}) {
            // The row name takes the table through %s, so a UTF-8 copy is kept alive for the
            // format.
            const QByteArray t = table.toUtf8();
            QTest::addRow("material, %s damaged", t.constData()) << Command::AddMaterial << table;
            QTest::addRow("paint, %s damaged", t.constData()) << Command::AddPaint << table;
            QTest::addRow("product, %s damaged", t.constData()) << Command::AddProduct << table;
            QTest::addRow("material into a product's filter, %s damaged", t.constData())
                << Command::AddMaterialToFilter << table;
            QTest::addRow("catalogue import, %s damaged", t.constData()) << Command::ImportMaterials << table;
        }
    }
    void damagedFileTakesNoChange()
    {
        QFETCH(Command, command);
        QFETCH(QString, table);
        // The callback gets the database path before the application reads it, so the damage is
        // already in place when the program starts.
        AppFixture app(AppFixture::Database::Demo, {},
                       [&](const QString &path) { QVERIFY(damage::spoilTable(path, table)); });
        // Only a spoiled torder shows the connection error at start-up; with tnomenkl spoiled,
        // start-up shows no message.
        QCOMPARE(app.dialogs.messages(), table == "torder" ? QStringList{kBadConnection} : QStringList());
        // Hashed after start-up, so only a write made by the command would change it.
        const QByteArray before = fileHash(app.dbPath());

        run(app, command);
        QVERIFY(!app.dialogs.shown.isEmpty());
        const ScriptedDialogs::Shown &shown = app.dialogs.shown.last();
        QCOMPARE(shown.kind, QStringLiteral("error"));
        QVERIFY2(shown.text.startsWith(kDamaged), qPrintable(shown.text));
        QVERIFY(shown.text.contains(app.dbPath()));
        // For torder the database's own text must name the damage; for tnomenkl the test only asks
        // that some details are given.
        if (table == "torder")
            QVERIFY2(shown.details.contains(QStringLiteral("malformed")), qPrintable(shown.details));
        else
            QVERIFY(!shown.details.isEmpty());
        // Identical bytes prove the refused change left the file untouched.
        QCOMPARE(fileHash(app.dbPath()), before);
    }

    // Another program's lock is a lock, not damage: reading goes on where the lock
    // lets it, a refused change says who holds the file, and once the file is free
    // changes are made again.
    void lockedFile_data()
    {
        QTest::addColumn<QString>("lock");
        QTest::addColumn<bool>("readable");
        // The test expects other readers to pass the first lock but not the second.
        QTest::newRow("write lock") << "begin immediate" << true;
        QTest::newRow("exclusive lock") << "begin exclusive" << false;
    }
    void lockedFile()
    {
        QFETCH(QString, lock);
        QFETCH(bool, readable);
        ::Database holder;
        AppFixture app(AppFixture::Database::Demo, {}, [&](const QString &path) {
            holder.open(path);
            QVERIFY(QSqlQuery(holder.connection()).exec(lock));
        });
        const QStringList messages = app.dialogs.messages();
        QVERIFY(!messages.contains(kBadConnection));
        // Under the exclusive lock the materials cannot open, and that failed read has already
        // shown the busy error checked below; under the write lock nothing is shown until a change
        // is tried.
        QCOMPARE(app.data.materials.isOpen(), readable);
        if (readable) {
            QVERIFY(app.data.materials.recordCount() > 0);
            QVERIFY(app.dialogs.shown.isEmpty());
            // The write attempted while the lock is held.
            run(app, Command::AddMaterialToFilter);
        }
        const ScriptedDialogs::Shown &shown = app.dialogs.shown.last();
        QCOMPARE(shown.kind, QStringLiteral("error"));
        QVERIFY2(shown.text.startsWith(kBusy + app.dbPath()), qPrintable(shown.text));
        QVERIFY2(shown.details.contains(QStringLiteral("locked")), qPrintable(shown.details));
        // The lock error must come instead of the kNoProduct message.
        QVERIFY(!app.dialogs.messages().contains(catalogue_messages::kNoProduct));

        // Rolling back ends the holder's transaction and frees the file; the next insert must then
        // add one row and show no dialog.
        QVERIFY(QSqlQuery(holder.connection()).exec(QStringLiteral("rollback")));
        const int materials = app.count(QStringLiteral("ttype_materials"));
        const qsizetype shownBefore = app.dialogs.shown.size();
        run(app, Command::AddMaterial);
        QCOMPARE(app.dialogs.shown.size(), shownBefore);
        QCOMPARE(app.count(QStringLiteral("ttype_materials")), materials + 1);
    }

    // A copy restored over a file found damaged mends it: the program takes changes
    // again at once, without a restart.
    void restoreOverADamagedFile()
    {
        AppFixture app(AppFixture::Database::Demo, {}, [](const QString &path) {
            // The copy is taken before spoiling, so copy.db holds the undamaged demo content the
            // restore brings back.
            QVERIFY(QFile::copy(path, QFileInfo(path).dir().filePath(QStringLiteral("copy.db"))));
            QVERIFY(damage::spoilTable(path, QStringLiteral("torder")));
        });
        QCOMPARE(app.dialogs.messages(), QStringList{kBadConnection});
        auto *button = app.main().findChild<DatabaseCopyButton *>(QStringLiteral("btnDatabaseCopy"));
        // Scripts the restore: the copy's path for the file chooser and a yes for its one
        // confirmation question.
        app.dialogs.files.enqueue(app.folder() + QStringLiteral("copy.db"));
        app.dialogs.answers.enqueue(true);
        button->actRestore->trigger();
        QVERIFY2(app.dialogs.messages().last().startsWith(QStringLiteral("База данных восстановлена из копии")),
                 qPrintable(app.dialogs.messages().join(QLatin1Char('|'))));
        // Both demo orders are read back from the restored file without a restart.
        QCOMPARE(app.data.orders.recordCount(), 2);
        // The damaged content is kept beside the file as it was.
        QVERIFY(QFileInfo(app.dbPath() + QStringLiteral(".bak")).size() > 0);

        // After the restore a change must add one row and show nothing.
        const qsizetype shown = app.dialogs.shown.size();
        const int materials = app.count(QStringLiteral("ttype_materials"));
        run(app, Command::AddMaterial);
        QCOMPARE(app.dialogs.shown.size(), shown);
        QCOMPARE(app.count(QStringLiteral("ttype_materials")), materials + 1);
    }
};

QTEST_MAIN(TestDatabaseFailures)
#include "tst_databasefailures.moc"
