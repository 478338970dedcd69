/*
 * Implements the init-db command. It checks that exactly one non-blank file path is given, then
 * has Database::createFile make the new database there, filling it with demo data when --demo is
 * set. Any failure prints a message to standard error and returns exit code 2; success returns 0.
 */
#include "clicommand.h"

#include "db/database.h"
#include "db/dberror.h"
#include "db/demodata.h"

#include <QCommandLineParser>
#include <QFile>

int runInitDb(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Creates FILE as a new database with the empty schema."));
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("The database file to create; must not exist."));
    const QCommandLineOption demo(QStringLiteral("demo"),
                                  QStringLiteral("Fill the catalogues with demo data and add two sample orders."));
    parser.addOption(demo);
    // A non-negative result is the exit code to end with at once; only a negative result lets the
    // command go on.
    if (const int exit = parseCommandLine(parser, QStringLiteral("init-db"), arguments); exit >= 0)
        return exit;
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 1) {
        printError(QStringLiteral("init-db: укажите один файл базы данных"));
        return 2;
    }
    const QString path = positional.first();
    // An empty name would make the database a temporary one that vanishes on exit.
    if (path.trimmed().isEmpty()) {
        printError(QStringLiteral("init-db: пустое имя файла базы данных"));
        return 2;
    }
    try {
        // With --demo, loadDemoData is passed as the fill; otherwise a default-constructed Fill is
        // passed. A DbError raised during creation becomes a message that names the path.
        Database::createFile(path, parser.isSet(demo) ? Database::Fill(loadDemoData) : Database::Fill());
    } catch (const DbError &error) {
        printError(QStringLiteral("init-db: ") + databaseFailure(error, path));
        return 2;
    }
    return 0;
}
