/*
 * Holds the command table of the command-line tool and the output helpers every command shares. It
 * also provides the message for a database failure and the common argument parsing. A command
 * runner calls parseCommandLine first and continues only on -1. It then reports through printOut
 * or printError, which write UTF-8 lines to standard output and standard error.
 */
#include "clicommand.h"

#include "db/dberror.h"

#include <QCommandLineParser>
#include <QDir>
#include <cerrno>
#include <cstdio>
#include <cstring>

int runWords(const QStringList &arguments);
int runInitDb(const QStringList &arguments);
int runPrice(const QStringList &arguments);
int runPrint(const QStringList &arguments);
int runCatalogue(const QStringList &arguments);
int runBackup(const QStringList &arguments);

const QList<CliCommand> &cliCommands()
{
    // The static table is built on the first call and then shared by every later call.
    static const QList<CliCommand> commands = {
        {QStringLiteral("words"), QStringLiteral("prints an amount of money in Russian words"), runWords},
        {QStringLiteral("init-db"),
         QStringLiteral("creates a database file with the schema, optionally with demo data"), runInitDb},
        {QStringLiteral("price"), QStringLiteral("prices a project table given as CSV from the database's catalogues"),
         runPrice},
        {QStringLiteral("print"),
         QStringLiteral("writes an order's document as PDF, XLSX or ODT, or lists its variables"), runPrint},
        {QStringLiteral("catalogue"),
         QStringLiteral("exports a catalogue to CSV or XLSX, or imports one (--dry-run shows what would change)"),
         runCatalogue},
        {QStringLiteral("backup"), QStringLiteral("copies the database safely while it may be in use"), runBackup},
    };
    return commands;
}

void printOut(const QString &text)
{
    std::fputs((text + QChar('\n')).toUtf8().constData(), stdout);
}

void printError(const QString &text)
{
    std::fputs((text + QChar('\n')).toUtf8().constData(), stderr);
}

bool writeOut(const QByteArray &bytes)
{
    // A short write counts as failure: the full size must be accepted.
    return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size());
}

QString outputFailure()
{
    // errno is cleared so that a stale value from earlier calls is not reported as this flush's
    // reason.
    errno = 0;
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return {};
    // When the stream failed without setting errno, a fixed generic text is returned.
    return errno != 0 ? QString::fromLocal8Bit(std::strerror(errno)) : QStringLiteral("ошибка записи");
}

QString databaseFailure(const DbError &error, const QString &path)
{
    QString told = error.userMessage();
    // The error's own path is preferred; the path the caller passed is used only when the error
    // carries none.
    const QString file = QDir::toNativeSeparators(error.path().isEmpty() ? path : error.path());
    // The file is prefixed only when the message does not already contain it, so it is never named
    // twice.
    if (!told.contains(file))
        told = QStringLiteral("база данных %1: %2").arg(file, told);
    const QString details = error.details();
    return details.isEmpty() ? told : told + QChar('\n') + details;
}

int parseCommandLine(QCommandLineParser &parser, const QString &command, const QStringList &arguments)
{
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Shows this help."));
    parser.addOption(help);
    // QCommandLineParser treats the first element as the program name, so the tool and command
    // name are prepended to form it.
    if (!parser.parse(QStringList{QStringLiteral("c_tamrik-cli ") + command} + arguments)) {
        printError(parser.errorText());
        return 2;
    }
    if (parser.isSet(help)) {
        printOut(parser.helpText());
        return 0;
    }
    // -1 tells the caller to go on and run the command.
    return -1;
}
