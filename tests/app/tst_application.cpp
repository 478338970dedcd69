#include "main/application.h"
#include "main/fontcharacters.h"
#include "appfixture.h"
#include "widgets/formparts.h"
#include "testsupport/files.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRawFont>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>

namespace {

// The widest run of blank pixel columns between the first and the last inked
// column of a text drawn in a font: the gap between two letters at its worst.
int widestGap(const QFont &font, const QString &text)
{
    QImage image(200, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(10, 28, text);
    }
    QList<bool> inked;
    for (int x = 0; x < image.width(); ++x) {
        bool any = false;
        for (int y = 0; y < image.height() && !any; ++y)
            any = qGray(image.pixel(x, y)) < 160;
        inked << any;
    }
    const qsizetype first = inked.indexOf(true);
    const qsizetype last = inked.lastIndexOf(true);
    int widest = 0;
    int run = 0;
    for (qsizetype x = first; x <= last; ++x) {
        run = inked[x] ? 0 : run + 1;
        widest = std::max(widest, run);
    }
    return widest;
}

// Runs a program to its end and gives its standard output without the line end.
// A program that has not ended after a few seconds is stopped and gives nothing.
QString output(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    QString text = QString::fromUtf8(process.readAllStandardOutput());
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

}  // namespace

class TestApplication : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { setUpApplication(*qApp); }

    // The role is the first argument as typed, Qt's own options included.
    void roleIsTheFirstArgument_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("createsOrders");
        QTest::newRow("none") << QStringList() << "" << true;
        QTest::newRow("writer") << QStringList{"writer"} << "writer" << true;
        QTest::newRow("second argument ignored") << QStringList{"order", "admin"} << "order" << false;
        QTest::newRow("Qt's style option is an unknown role") << QStringList{"-style", "fusion"} << "-style" << false;
        QTest::newRow("Qt's option before a role") << QStringList{"-reverse", "writer"} << "-reverse" << false;
        QTest::newRow("Cyrillic text") << QStringList{"админ"} << "админ" << false;
    }
    void roleIsTheFirstArgument()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, role);
        QFETCH(bool, createsOrders);
        QList<QByteArray> bytes{"c_tamrik"};
        for (const QString &argument : arguments)
            bytes << argument.toLocal8Bit();
        QList<char *> argv;
        for (QByteArray &argument : bytes)
            argv << argument.data();
        argv << nullptr;
        QCOMPARE(commandLineRole(int(bytes.size()), argv.data()), role);
        AppFixture app(AppFixture::Database::Demo, role);
        QCOMPARE(app.main().findChild<QPushButton *>(QStringLiteral("btn2"))->isEnabled(), createsOrders);
    }

    // Only the two exact texts are answered in place of the windows; a role word,
    // a near miss and Qt's own options stay roles.
    void versionAndHelp_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("starts");  // what the answer starts with; empty: the windows start
        QTest::newRow("version") << "--version"
                                 << "c_tamrik " C_TAMRIK_VERSION "\n";
        QTest::newRow("help") << "--help"
                              << "Использование: c_tamrik [роль]\n";
        QTest::newRow("admin") << "admin"
                               << "";
        QTest::newRow("no argument") << ""
                                     << "";
        QTest::newRow("single dash") << "-version"
                                     << "";
        QTest::newRow("capitals") << "--Help"
                                  << "";
        QTest::newRow("word without dashes") << "help"
                                             << "";
        QTest::newRow("Qt's option") << "-style"
                                     << "";
    }
    void versionAndHelp()
    {
        QFETCH(QString, role);
        QFETCH(QString, starts);
        const QString answer = commandLineAnswer(role);
        QVERIFY2(starts.isEmpty() ? answer.isEmpty() : answer.startsWith(starts), qPrintable(answer));
        if (role == "--help") {
            for (const char *word : {"admin", "writer", "order", "--version", "c_tamrik-cli"})
                QVERIFY2(answer.contains(QLatin1String(word)), word);
        }
    }

    // The program answers them itself, without a window system, and ends at once.
    void versionFromTheProgram()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        QCOMPARE(output(QStringLiteral(C_TAMRIK_PROGRAM), {QStringLiteral("--version")}, environment),
                 QStringLiteral("c_tamrik " C_TAMRIK_VERSION));
    }

    // The main window's outer size, frame included (the offscreen platform gives
    // windows a frame).
    void mainWindowOuterSize()
    {
        AppFixture app;
        MainForm &main = app.main();
        showAtOuterSize(&main, QSize(1185, 798));
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QTRY_COMPARE(main.frameGeometry().size(), QSize(1185, 798));
        QVERIFY(main.size() != main.frameGeometry().size());
    }

    // Bold Tahoma keeps its letters together as the regular face does.
    void boldTahomaWithoutGaps()
    {
        if (!QFile::exists(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf")))
            QSKIP("Tahoma is not installed");
        for (int pixels : {11, 13, 16}) {
            const int regular = widestGap(tahoma(pixels), QStringLiteral("Выбрано"));
            const int bold = widestGap(tahoma(pixels, true), QStringLiteral("Выбрано"));
            QVERIFY2(
                bold <= regular,
                qPrintable(QStringLiteral("%1 px: bold gap %2, regular gap %3").arg(pixels).arg(bold).arg(regular)));
        }
    }

    // Characters taken out of a font's map are no longer the font's; every other
    // character keeps its glyph. What is not a font the map can be rewritten in
    // gives nothing.
    void fontWithoutCharactersKeepsTheRest()
    {
        QFile file(QStringLiteral("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"));
        if (!file.open(QIODevice::ReadOnly))
            QSKIP("Liberation Sans is not installed");
        const QByteArray original = file.readAll();
        const QByteArray edited = fontWithoutCharacters(original, {u'№', u'Ж'});
        QVERIFY(!edited.isEmpty());
        const QRawFont before(original, 13);
        const QRawFont after(edited, 13);
        QVERIFY(after.isValid());
        QCOMPARE(after.familyName(), before.familyName());
        QVERIFY(before.supportsCharacter(QChar(u'№')));
        QVERIFY(!after.supportsCharacter(QChar(u'№')));
        QVERIFY(!after.supportsCharacter(QChar(u'Ж')));
        const QString kept = QStringLiteral("AZaz09,.ЁЕЗИЯаяё€«»");
        QCOMPARE(after.glyphIndexesForString(kept), before.glyphIndexesForString(kept));
        QCOMPARE(after.ascent(), before.ascent());

        // The lender of one character: that character alone, its own family, its
        // line as short as asked.
        const QRawFont lender(fontOfCharacters(original, {u'№'}, QStringLiteral("Lender Sample"), 0.75, 0.16), 20);
        QVERIFY(lender.isValid());
        QCOMPARE(lender.familyName(), QStringLiteral("Lender Sample"));
        QVERIFY(lender.supportsCharacter(QChar(u'№')));
        QVERIFY(!lender.supportsCharacter(QChar(u'N')));
        QCOMPARE(lender.glyphIndexesForString(QStringLiteral("№")), before.glyphIndexesForString(QStringLiteral("№")));
        QVERIFY(qAbs(lender.ascent() - 15) < 0.1);
        QVERIFY(qAbs(lender.descent() - 3.2) < 0.1);

        QVERIFY(fontWithoutCharacters(original.left(original.size() / 3), {u'№'}).isEmpty());
        QVERIFY(fontWithoutCharacters(QByteArray("not a font"), {u'№'}).isEmpty());
    }

    // Tahoma's own "№" collapses to "N'" at the windows' 11 to 13 px: the sign is
    // drawn from the font registered for it, while every other character of the
    // text stays Tahoma's and the line keeps Tahoma's height and baseline.
    void numeroSignInTheWindowsFont()
    {
        if (!QFile::exists(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf")))
            QSKIP("Tahoma is not installed");
        const QString text = QStringLiteral("N№ и дата");
        for (int pixels : {11, 12, 13, 16}) {
            QTextLayout layout(text, tahoma(pixels));
            QTextLayout without(QStringLiteral("N и дата"), tahoma(pixels));
            for (QTextLayout *l : {&layout, &without}) {
                l->beginLayout();
                l->createLine();
                l->endLayout();
            }
            for (int i = 0; i < text.size(); ++i) {
                const QList<QGlyphRun> runs = layout.glyphRuns(i, 1);
                QCOMPARE(runs.size(), 1);
                const QString family = runs.constFirst().rawFont().familyName();
                QCOMPARE(family, text.at(i) == QChar(u'№') ? kNumeroSignFamily : QStringLiteral("Tahoma"));
            }
            QCOMPARE(layout.lineAt(0).ascent(), without.lineAt(0).ascent());
            QCOMPARE(layout.lineAt(0).descent(), without.lineAt(0).descent());
            QCOMPARE(layout.lineAt(0).height(), without.lineAt(0).height());
        }
    }

    // The title the window system shows is the caption alone, read from a real X
    // server with the program running in it.
    void titleOnTheDesktop()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        const QString xprop = QStandardPaths::findExecutable(QStringLiteral("xprop"));
        if (xvfb.isEmpty() || xdotool.isEmpty() || xprop.isEmpty())
            QSKIP("Xvfb, xdotool and xprop are needed");

        // A server on a display of its own, away from the low numbers other servers
        // take; a display already in use makes the server end at once, and the next
        // number is tried. Without -noreset the server resets whenever its last client
        // leaves, and a program connecting during the reset is refused. Its messages go
        // nowhere: a full pipe nobody reads would stop it.
        QProcess server;
        // Ended by a signal it handles, so that it takes its lock file away.
        const auto stopServer = [&server] {
            server.terminate();
            if (!server.waitForFinished(5000))
                server.kill();
            server.waitForFinished();
        };
        const auto atEnd = qScopeGuard(stopServer);
        server.setStandardOutputFile(QProcess::nullDevice());
        server.setStandardErrorFile(QProcess::nullDevice());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        const QStringList geometry = {QStringLiteral("getdisplaygeometry")};
        bool answers = false;
        for (int attempt = 0; attempt < 10 && !answers; ++attempt) {
            const QString display =
                QStringLiteral(":%1").arg(200 + (QCoreApplication::applicationPid() + attempt * 37) % 700);
            environment.insert(QStringLiteral("DISPLAY"), display);
            server.start(xvfb, {display, QStringLiteral("-noreset"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1400x1000x24")});
            QVERIFY(server.waitForStarted());
            QDeadlineTimer deadline(20000);
            while (server.state() == QProcess::Running && !deadline.hasExpired()
                   && !(answers = !output(xdotool, geometry, environment).isEmpty()))
                QTest::qWait(100);
            if (!answers)
                stopServer();
        }
        if (!answers)
            QSKIP("no X server answers here");

        // The program in a folder of its own, where it makes its database; what it
        // prints goes to a file there, shown if its window never comes.
        QTemporaryDir folder;
        const QString program = folder.filePath(QStringLiteral("c_tamrik"));
        QVERIFY(QFile::copy(QStringLiteral(C_TAMRIK_PROGRAM), program));
        QProcess running;
        running.setProcessEnvironment(environment);
        running.setProcessChannelMode(QProcess::MergedChannels);
        running.setStandardOutputFile(folder.filePath(QStringLiteral("output.txt")));
        running.start(program, {});
        QVERIFY(running.waitForStarted());

        const QStringList search = {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                    QStringLiteral("c_tamrik")};
        QTRY_VERIFY2_WITH_TIMEOUT(
            !output(xdotool, search, environment).isEmpty(),
            qPrintable(QStringLiteral("no window; the program %1; it printed: %2")
                           .arg(running.state() == QProcess::Running
                                    ? QStringLiteral("runs")
                                    : QStringLiteral("ended with %1").arg(running.exitCode()),
                                QString::fromUtf8(fileBytes(folder.filePath(QStringLiteral("output.txt")))))),
            60000);
        const QStringList windows = output(xdotool, search, environment).split(QLatin1Char('\n'));
        QCOMPARE(windows.size(), 1);
        QCOMPARE(output(xdotool, {QStringLiteral("getwindowname"), windows.first()}, environment),
                 QStringLiteral(" c_tamrik  ") + QStringLiteral(C_TAMRIK_VERSION));
        // The desktop knows the running program by the application's title.
        QCOMPARE(output(xprop, {QStringLiteral("-id"), windows.first(), QStringLiteral("WM_CLASS")}, environment),
                 QStringLiteral("WM_CLASS(STRING) = \"c_tamrik\", \"c_tamrik\""));

        running.kill();
        running.waitForFinished();
    }
};

QTEST_MAIN(TestApplication)
#include "tst_application.moc"
