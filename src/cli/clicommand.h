#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// One command of c_tamrik-cli: its name, a one-line summary and its runner,
// which gets the arguments after the command name and returns the exit code.
struct CliCommand
{
    QString name;
    QString summary;
    std::function<int(const QStringList &arguments)> run;
};

// Every command of the tool, in the order --help lists them.
const QList<CliCommand> &cliCommands();

// Output helpers: UTF-8 text and a line end.
void printOut(const QString &text);
void printError(const QString &text);
// Writes bytes to standard output; false when the stream refused them.
bool writeOut(const QByteArray &bytes);
// Flushes standard output; an empty text when everything written reached it,
// otherwise the system's reason.
QString outputFailure();

// A database failure as the user reads it: the Russian text that names the file
// (path, where the failure's own text does not) and the cause, then the
// engine's own text, where there is one, on a line of its own.
class DbError;
QString databaseFailure(const DbError &error, const QString &path);

// Parses a command's arguments; on --help prints the help and returns helpExit,
// on an error prints it and returns 2; returns -1 when the command should run.
class QCommandLineParser;
int parseCommandLine(QCommandLineParser &parser, const QString &command, const QStringList &arguments);
