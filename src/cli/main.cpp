#include "clicommand.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace {

// Qt's own notes (a missing runtime folder, font fallbacks, the offscreen
// platform's limits) are not the tool's messages: scripts read its standard error
// for those alone. Qt's critical and fatal messages still reach it.
void keepQtNotesOffStandardError(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fputs((text + QLatin1Char('\n')).toUtf8().constData(), stderr);
}

void printUsage()
{
    QString text = QStringLiteral("Usage: c_tamrik-cli COMMAND [OPTIONS]\n\nCommands:\n");
    for (const CliCommand &command : cliCommands())
        text += QStringLiteral("  %1  %2\n").arg(command.name, -10).arg(command.summary);
    text += QStringLiteral("\nc_tamrik-cli COMMAND --help shows the options of a command.");
    printOut(text);
}

}  // namespace

int main(int argc, char *argv[])
{
    qInstallMessageHandler(keepQtNotesOffStandardError);
    // Documents need fonts, which a GUI application without a screen provides.
    const bool needsFonts = argc > 1 && std::strcmp(argv[1], "print") == 0;
    if (needsFonts && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::unique_ptr<QCoreApplication> app =
        needsFonts ? std::make_unique<QGuiApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("c_tamrik-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(C_TAMRIK_VERSION));

    QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.isEmpty()) {
        printUsage();
        return 2;
    }
    const QString name = arguments.takeFirst();
    if (name == QStringLiteral("--help") || name == QStringLiteral("-h") || name == QStringLiteral("help")) {
        printUsage();
        return 0;
    }
    for (const CliCommand &command : cliCommands()) {
        if (command.name != name)
            continue;
        int exit = 2;
        try {
            exit = command.run(arguments);
        } catch (const std::bad_alloc &) {
            // Nothing more is allocated here: the message is a literal.
            std::fputs("c_tamrik-cli: не хватает памяти\n", stderr);
            return 2;
        }
        // Output that never reached its file (a full disk, a closed pipe) is a failure.
        if (const QString failure = outputFailure(); !failure.isEmpty()) {
            printError(QStringLiteral("%1: не удалось записать результат: %2").arg(name, failure));
            return 2;
        }
        return exit;
    }
    printError(QStringLiteral("c_tamrik-cli: unknown command %1 (see --help)").arg(name));
    return 2;
}
