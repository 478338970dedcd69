#include "clicommand.h"

#include <QCoreApplication>

namespace {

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
    QCoreApplication app(argc, argv);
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
        if (command.name == name)
            return command.run(arguments);
    }
    printError(QStringLiteral("c_tamrik-cli: unknown command %1 (see --help)").arg(name));
    return 2;
}
