/*
 * Implements the backup command, which takes a database file through --db and exactly one output
 * path. It hands both to backupDatabaseFile. Any DbError is turned into a message that names the
 * file, and the command exits with 2.
 */
#include "clicommand.h"

#include "db/backup.h"
#include "db/dberror.h"

#include <QCommandLineParser>

int runBackup(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Copies the database FILE into OUT with SQLite's online backup API: the copy is one "
                       "consistent state of the database even while the program has it open, and OUT is replaced "
                       "only by a complete, checked copy.\nExit codes: 0 copied; 2 bad arguments or a failed copy."));
    parser.addPositionalArgument(QStringLiteral("OUT"), QStringLiteral("The file the copy is written to."));
    const QCommandLineOption database(QStringLiteral("db"), QStringLiteral("The database file to copy."),
                                      QStringLiteral("FILE"));
    parser.addOption(database);
    // A non-negative result means help was shown or parsing failed, so that code is returned
    // without running the command.
    if (const int exit = parseCommandLine(parser, QStringLiteral("backup"), arguments); exit >= 0)
        return exit;
    const QStringList positional = parser.positionalArguments();
    // A missing --db or any count of outputs other than one is rejected before the database is
    // touched.
    if (positional.size() != 1 || !parser.isSet(database)) {
        printError(QStringLiteral("backup: укажите базу данных (--db FILE) и один файл копии"));
        return 2;
    }
    // Failures of the copy arrive as DbError, which becomes exit code 2.
    try {
        backupDatabaseFile(parser.value(database), positional.first());
    } catch (const DbError &error) {
        printError(QStringLiteral("backup: ") + databaseFailure(error, parser.value(database)));
        return 2;
    }
    return 0;
}
