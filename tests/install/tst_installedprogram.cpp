#include "installtree.h"
#include "testsupport/files.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The files a running process holds open, by their paths.
QStringList openFiles(qint64 pid)
{
    QStringList paths;
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QFileInfo &fd : fds.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        paths << fd.symLinkTarget();
    return paths;
}

}  // namespace

// The program run from an install tree in a temporary prefix, for a user whose
// home and data folder are temporary too: it keeps its files in the user's data
// folder, finds them again on the next start and after a reinstall, and the
// command-line tool finds the same files.
class TestInstalledProgram : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString prefix() const { return m_dir.filePath("prefix"); }
    QString dataFolder() const { return m_dir.filePath("xdg/c_tamrik/"); }
    QString database() const { return dataFolder() + "c_tamrik.db"; }
    QString userTemplate() const { return dataFolder() + "c_tamrik.fr3"; }
    QString deliveredTemplate() const { return prefix() + "/share/c_tamrik/c_tamrik.fr3"; }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", m_dir.filePath("home"));
        environment.insert("XDG_DATA_HOME", m_dir.filePath("xdg"));
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        return environment;
    }

    // Starts the installed program, waits until it holds the database open, and
    // ends it; what it printed goes to a file shown when it fails.
    void startOnce()
    {
        QProcess program;
        program.setProcessEnvironment(environment());
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.setStandardOutputFile(m_dir.filePath("program.log"));
        program.start(prefix() + "/bin/c_tamrik", {});
        QVERIFY(program.waitForStarted());
        const auto end = qScopeGuard([&program] {
            program.kill();
            program.waitForFinished();
        });
        QTRY_VERIFY2_WITH_TIMEOUT(
            program.state() == QProcess::Running && openFiles(program.processId()).contains(database()),
            qPrintable(QStringLiteral("the program does not hold %1 open; it printed: %2")
                           .arg(database(), QString::fromUtf8(fileBytes(m_dir.filePath("program.log"))))),
            60000);
    }

    int cli(const QStringList &arguments)
    {
        QProcess tool;
        tool.setProcessEnvironment(environment());
        tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        tool.setStandardOutputFile(QProcess::nullDevice());
        tool.start(prefix() + "/bin/c_tamrik-cli", arguments);
        return tool.waitForFinished(60000) && tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir().mkpath(m_dir.filePath("home")));
        const QString failure = installInto(prefix());
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    // The first start makes the data folder with a new database and the
    // delivered template, and nothing beside the program.
    void firstStart()
    {
        QVERIFY(!QFileInfo::exists(dataFolder()));
        startOnce();
        QVERIFY(QFileInfo(database()).isFile());
        QCOMPARE(fileBytes(userTemplate()), fileBytes(deliveredTemplate()));
        QVERIFY(!QFileInfo::exists(prefix() + "/bin/c_tamrik.db"));
        QVERIFY(!QFileInfo::exists(prefix() + "/bin/c_tamrik.fr3"));
        QVERIFY(!QFileInfo::exists(m_dir.filePath("home/.local/share/c_tamrik")));
    }

    // The user's data, here the demo database restored in place of the empty
    // one, is what the next start opens and what the tool prints from without
    // being told where the database is.
    void secondStartUsesTheUserData()
    {
        QVERIFY(QFile::remove(database()));
        QVERIFY(QFile::copy(prefix() + "/share/c_tamrik/demo.db", database()));
        QVERIFY(QFile::setPermissions(database(), QFile::ReadOwner | QFile::WriteOwner));
        startOnce();
        const QString pdf = m_dir.filePath("order.pdf");
        QCOMPARE(cli({"print", "--order", "1", "--pdf", pdf}), 0);
        QVERIFY(fileBytes(pdf).startsWith("%PDF"));
    }

    // A reinstall (an upgrade) leaves the user's template and database as they
    // are, and the program starts over them.
    void reinstallKeepsTheUserFiles()
    {
        QByteArray changed = fileBytes(userTemplate());
        const QByteArray note = "Replace the seller's particulars";
        QVERIFY(changed.contains(note));
        changed.replace(note, "The seller's particulars were changed by the user");
        writeFile(userTemplate(), changed);

        const QString failure = installInto(prefix());
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(fileBytes(deliveredTemplate()) != changed);
        startOnce();
        QCOMPARE(fileBytes(userTemplate()), changed);
        QCOMPARE(cli({"print", "--order", "1", "--vars"}), 0);
    }
};

QTEST_GUILESS_MAIN(TestInstalledProgram)
#include "tst_installedprogram.moc"
