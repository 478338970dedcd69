#include "files/datalocation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QByteArray kDelivered = "<?xml version=\"1.0\"?><TfrxReport delivered/>";

void writeFile(const QString &path, const QByteArray &bytes)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

}  // namespace

// The rule runs in a temporary tree: a prefix with bin/ and, for an installed
// program, share/c_tamrik/, and a home with its own data folder.
class TestDataLocation : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString root() const { return m_dir.path(); }
    QString bin() const { return root() + "/usr/bin"; }
    QString share() const { return root() + "/usr/share/c_tamrik"; }
    QString userData() const { return root() + "/xdg/c_tamrik/"; }

    void install() { writeFile(share() + "/c_tamrik.fr3", kDelivered); }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir(root()).removeRecursively());
        QVERIFY(QDir().mkpath(bin()));
        qputenv("HOME", QFile::encodeName(root() + "/home"));
        qputenv("XDG_DATA_HOME", QFile::encodeName(root() + "/xdg"));
    }

    // Only the delivered folder beside the bin folder makes the install layout.
    void layout_data()
    {
        QTest::addColumn<QString>("delivered");  // what lies at ../share/c_tamrik, relative to the root
        QTest::addColumn<bool>("installed");
        QTest::newRow("a build or copied folder") << QString() << false;
        QTest::newRow("share without the program's folder") << "usr/share/other/x" << false;
        QTest::newRow("a file in the folder's place") << "usr/share/c_tamrik" << false;
        QTest::newRow("installed") << "usr/share/c_tamrik/c_tamrik.fr3" << true;
        QTest::newRow("installed without a template") << "usr/share/c_tamrik/demo.sql" << true;
    }
    void layout()
    {
        QFETCH(QString, delivered);
        QFETCH(bool, installed);
        if (!delivered.isEmpty())
            writeFile(root() + "/" + delivered, kDelivered);
        QCOMPARE(DataLocation::deliveredFolder(bin()), installed ? share() : QString());
        QCOMPARE(DataLocation::dataFolder(bin()), installed ? userData() : bin() + "/");
        // The bin folder given with a trailing separator, as the windows keep it.
        QCOMPARE(DataLocation::dataFolder(bin() + "/"), installed ? userData() : bin() + "/");
    }

    // A program outside the install layout keeps its files beside itself and
    // copies nothing there.
    void programFolderIsLeftAsItIs()
    {
        QCOMPARE(DataLocation::prepareDataFolder(bin()), bin() + "/");
        QCOMPARE(QDir(bin()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
        QVERIFY(!QFileInfo::exists(root() + "/xdg"));
    }

    // The first start of an installed program makes the user's data folder and
    // gives it the delivered template, a file the user may change.
    void firstStartCopiesTheTemplate_data()
    {
        QTest::addColumn<bool>("xdgSet");
        QTest::addColumn<QString>("expected");
        QTest::newRow("XDG_DATA_HOME") << true << "/xdg/c_tamrik/";
        QTest::newRow("no XDG_DATA_HOME: ~/.local/share") << false << "/home/.local/share/c_tamrik/";
    }
    void firstStartCopiesTheTemplate()
    {
        QFETCH(bool, xdgSet);
        QFETCH(QString, expected);
        if (!xdgSet)
            qunsetenv("XDG_DATA_HOME");
        install();
        const QString folder = DataLocation::prepareDataFolder(bin());
        QCOMPARE(folder, root() + expected);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"c_tamrik.fr3"});
        QCOMPARE(readFile(folder + "c_tamrik.fr3"), kDelivered);
        QVERIFY(QFileInfo(folder + "c_tamrik.fr3").permissions().testFlag(QFileDevice::WriteOwner));
        // The delivered file stays where it was.
        QCOMPARE(readFile(share() + "/c_tamrik.fr3"), kDelivered);
    }

    // Later starts and upgrades never replace what the user has, and a template
    // the user removed comes back from the delivered one.
    void userFilesSurviveLaterStarts()
    {
        install();
        const QString folder = DataLocation::prepareDataFolder(bin());
        writeFile(folder + "c_tamrik.fr3", "changed by the user");
        writeFile(folder + "c_tamrik.db", "the user's orders");
        writeFile(share() + "/c_tamrik.fr3", "a newer delivered template");

        QCOMPARE(DataLocation::prepareDataFolder(bin()), folder);
        QCOMPARE(readFile(folder + "c_tamrik.fr3"), "changed by the user");
        QCOMPARE(readFile(folder + "c_tamrik.db"), "the user's orders");
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 2);

        QVERIFY(QFile::remove(folder + "c_tamrik.fr3"));
        DataLocation::prepareDataFolder(bin());
        QCOMPARE(readFile(folder + "c_tamrik.fr3"), "a newer delivered template");
    }

    // Without a delivered template the folder is still made and the program
    // starts; it says what is missing when asked to print.
    void noDeliveredTemplate()
    {
        writeFile(share() + "/demo.sql", "-- demo");
        const QString folder = DataLocation::prepareDataFolder(bin());
        QVERIFY(QFileInfo(folder).isDir());
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestDataLocation)
#include "tst_datalocation.moc"
