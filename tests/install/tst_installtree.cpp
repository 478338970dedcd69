/*
 * Installs the project once into a temporary prefix, then checks the tree it leaves there. The
 * checks cover the exact set of files, each file's permission bits and the folders' modes. They
 * also cover the content of the delivered template, demo database, desktop entry, icons, AppStream
 * metadata and manual pages. initTestCase must succeed first, because every other slot reads files
 * under m_prefix. Installed programs, gzip and the two validators are started through run(), and
 * the validator checks are skipped when their tool is not on PATH.
 */
#include "installtree.h"
#include "db/backup.h"
#include "db/dberror.h"
#include "testsupport/files.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

namespace {

// Paths are relative to the prefix; both file names carry the application id that
// appstreamMetadata expects in the metainfo's id and launchable entries.
const QString kDesktop = QStringLiteral("share/applications/ru.c_tamrik.c_tamrik.desktop");
const QString kMetainfo = QStringLiteral("share/metainfo/ru.c_tamrik.c_tamrik.metainfo.xml");
// One PNG per size is expected under share/icons/hicolor/NxN/apps, both in the file list and in
// iconSizes.
const QList<int> kIconSizes = {16, 24, 32, 48, 64, 128, 256};

// A tool's exit code and what it printed; -1 when it did not run to its end.
struct Run
{
    int code = -1;
    QString printed;
};

Run run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    // Merging stderr into stdout lets a failure message show whatever the tool complained about.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    Run result;
    // A timeout after 60 s or a crash leaves code at -1, so a check for 0 fails; the output is
    // still read and kept for the message.
    if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit)
        result.code = process.exitCode();
    result.printed = QString::fromUtf8(process.readAll());
    return result;
}

}  // namespace

// The tree `cmake --install` lays into a prefix, as a package or a hand install
// gets it: every file in its place with its mode, and nothing else.
class TestInstallTree : public QObject
{
    Q_OBJECT
private:
    // Made once for the whole test case and removed with the object, so every slot sees the same
    // installed tree.
    QTemporaryDir m_prefix;
    QString path(const QString &relative) const { return m_prefix.filePath(relative); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_prefix.isValid());
        // installInto reports failure as text and returns empty text on success; any text stops
        // the whole test case here.
        const QString failure = installInto(m_prefix.path());
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    void everyFileWithItsMode()
    {
        constexpr int program = 0755;
        constexpr int data = 0644;
        QMap<QString, int> expected = {
            {"bin/c_tamrik", program},
            {"bin/c_tamrik-cli", program},
            {"share/c_tamrik/c_tamrik.fr3", data},
            {"share/c_tamrik/demo.db", data},
            {kDesktop, data},
            {kMetainfo, data},
            {"share/icons/hicolor/scalable/apps/c_tamrik.svg", data},
            {"share/man/man1/c_tamrik.1.gz", data},
            {"share/man/man1/c_tamrik-cli.1.gz", data},
            {"share/doc/c-tamrik/copyright", data},
            {"share/doc/c-tamrik/changelog.gz", data},
        };
        for (int size : kIconSizes)
            expected.insert(QStringLiteral("share/icons/hicolor/%1x%1/apps/c_tamrik.png").arg(size), data);

        QMap<QString, int> found;
        // Hidden and System entries are listed too, so a stray dot file or special file trips the
        // unexpected-file check.
        QDirIterator it(m_prefix.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            struct stat st;
            QVERIFY(::stat(QFile::encodeName(file).constData(), &st) == 0);
            // Masking with 07777 keeps the setuid, setgid and sticky bits as well as rwx, so a
            // program installed as 04755 fails its 0755 expectation.
            found.insert(QDir(m_prefix.path()).relativeFilePath(file), int(st.st_mode & 07777));
        }
        // Checked in both directions: any extra file fails here, and any absent file fails below.
        for (auto i = found.cbegin(); i != found.cend(); ++i)
            QVERIFY2(expected.contains(i.key()), qPrintable("not expected: " + i.key()));
        for (auto i = expected.cbegin(); i != expected.cend(); ++i) {
            QVERIFY2(found.contains(i.key()), qPrintable("missing: " + i.key()));
            QVERIFY2(found.value(i.key()) == i.value(),
                     qPrintable(QStringLiteral("%1: mode %2").arg(i.key()).arg(found.value(i.key()), 0, 8)));
        }
        // Folders are open to everyone to read, as Debian wants them.
        QDirIterator folders(m_prefix.path(), QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (folders.hasNext()) {
            const QFileInfo folder(folders.next());
            // permission() with two flags is true only when both are set, so others must be able
            // to list and enter each folder.
            QVERIFY2(folder.permission(QFile::ReadOther | QFile::ExeOther), qPrintable(folder.filePath()));
        }
    }

    // The delivered files are the ones the program and its users expect.
    void deliveredFiles()
    {
        // Must be byte-for-byte the file named by C_TAMRIK_TEMPLATE.
        QCOMPARE(fileBytes(path("share/c_tamrik/c_tamrik.fr3")), fileBytes(QStringLiteral(C_TAMRIK_TEMPLATE)));
        try {
            // A DbError from the check becomes a test failure carrying its message instead of
            // escaping the slot.
            checkDatabaseFile(path("share/c_tamrik/demo.db"));
        } catch (const DbError &error) {
            QFAIL(qPrintable(error.message()));
        }
        const Run vars =
            run(path("bin/c_tamrik-cli"), {"print", "--db", path("share/c_tamrik/demo.db"), "--order", "1", "--vars"});
        QVERIFY2(vars.code == 0, qPrintable(vars.printed));
        const Run version = run(path("bin/c_tamrik"), {"--version"});
        QCOMPARE(version.code, 0);
        // The whole output must be exactly this one line.
        QCOMPARE(version.printed, QStringLiteral("c_tamrik " C_TAMRIK_VERSION "\n"));
    }

    // The menu entry starts the installed program with the icon installed beside
    // it, and says in Russian what the program is.
    void desktopEntry()
    {
        const QStringList lines = QString::fromUtf8(fileBytes(path(kDesktop))).split('\n');
        QCOMPARE(lines.first(), "[Desktop Entry]");
        QMap<QString, QString> entry;
        for (const QString &line : lines.mid(1)) {
            // Only lines with '=' past their first character count; a later line with the same key
            // replaces an earlier one in the map.
            if (const qsizetype equals = line.indexOf('='); equals > 0)
                entry.insert(line.left(equals), line.mid(equals + 1));
        }
        QCOMPARE(entry.value("Type"), "Application");
        // Exec names the bare program, which is found by PATH lookup; the next line checks that
        // the installed binary is executable.
        QCOMPARE(entry.value("Exec"), "c_tamrik");
        QVERIFY(QFileInfo(path("bin/c_tamrik")).isExecutable());
        QCOMPARE(entry.value("Icon"), "c_tamrik");
        QCOMPARE(entry.value("Categories"), "Office;Finance;");
        QVERIFY(!entry.value("Name[ru]").isEmpty());
        QVERIFY(entry.value("GenericName[ru]").startsWith("Расчёт стоимости"));
        QVERIFY(entry.value("Comment[ru]").startsWith("Расчёт стоимости"));

        const QString validate = QStandardPaths::findExecutable("desktop-file-validate");
        if (validate.isEmpty())
            QSKIP("desktop-file-validate is not installed");
        const Run checked = run(validate, {path(kDesktop)});
        // Any printed output fails the check, even with exit code 0.
        QVERIFY2(checked.code == 0 && checked.printed.trimmed().isEmpty(), qPrintable(checked.printed));
    }

    // Every picture of the icon has the size its folder names.
    void iconSizes()
    {
        for (int size : kIconSizes) {
            // A missing or unreadable file gives a null image of size 0x0, so the comparison below
            // fails for it too.
            const QImage icon(path(QStringLiteral("share/icons/hicolor/%1x%1/apps/c_tamrik.png").arg(size)));
            QCOMPARE(icon.size(), QSize(size, size));
            QVERIFY(icon.hasAlphaChannel());
        }
    }

    void appstreamMetadata()
    {
        const QString metainfo = QString::fromUtf8(fileBytes(path(kMetainfo)));
        QVERIFY(metainfo.contains("<id>ru.c_tamrik.c_tamrik</id>"));
        QVERIFY(metainfo.contains("<launchable type=\"desktop-id\">ru.c_tamrik.c_tamrik.desktop</launchable>"));
        QVERIFY(metainfo.contains("<release version=\"" C_TAMRIK_VERSION "\""));
        const QString appstreamcli = QStandardPaths::findExecutable("appstreamcli");
        if (appstreamcli.isEmpty())
            QSKIP("appstreamcli is not installed");
        // --no-net keeps validation offline; unlike the desktop check, only the exit code is
        // judged here.
        const Run checked = run(appstreamcli, {"validate", "--no-net", "--pedantic", path(kMetainfo)});
        QVERIFY2(checked.code == 0, qPrintable(checked.printed));
    }

    // The manual pages are compressed roff pages that man can show.
    void manualPages()
    {
        for (const QString name : {"c_tamrik", "c_tamrik-cli"}) {
            const QString page = path("share/man/man1/" + name + ".1.gz");
            const Run text = run("gzip", {"-dc", page});
            QCOMPARE(text.code, 0);
            // A hyphen must be escaped in roff, so for c_tamrik-cli the page has to start with
            // ".TH C_TAMRIK\-CLI 1 ".
            QVERIFY2(text.printed.startsWith(".TH " + name.toUpper().replace("-", "\\-") + " 1 "),
                     qPrintable(text.printed.left(80)));
        }
    }
};

QTEST_GUILESS_MAIN(TestInstallTree)
#include "tst_installtree.moc"
