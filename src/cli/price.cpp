#include "clicommand.h"

#include "csv.h"
#include "db/database.h"
#include "db/dberror.h"
#include "recalculation.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {

bool readInput(const QString &input, QByteArray &data)
{
    QFile file;
    const bool opened = input == QStringLiteral("-") ? file.open(stdin, QIODevice::ReadOnly)
                                                     : (file.setFileName(input), file.open(QIODevice::ReadOnly));
    if (!opened)
        return false;
    data = file.readAll();
    return file.error() == QFileDevice::NoError;
}

}  // namespace

int runPrice(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Reads a project table as CSV (UTF-8, \";\" separated, the column titles first), prices "
                       "every line from the catalogues of the database and writes the table to standard output "
                       "in the same form.\nExit codes: 0 every line priced; 1 a line could not be priced (the "
                       "table is written as far as it was priced); 2 bad arguments, input or database."));
    parser.addPositionalArgument(QStringLiteral("INPUT"),
                                 QStringLiteral("The CSV file; \"-\" or nothing reads standard input."),
                                 QStringLiteral("[INPUT|-]"));
    const QCommandLineOption database(
        QStringLiteral("db"), QStringLiteral("The database file (default: c_tamrik.db beside the program)."),
        QStringLiteral("FILE"));
    parser.addOption(database);
    if (const int exit = parseCommandLine(parser, QStringLiteral("price"), arguments); exit >= 0)
        return exit;
    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 1) {
        printError(QStringLiteral("price: укажите не больше одного входного файла"));
        return 2;
    }
    const QString input = positional.isEmpty() ? QStringLiteral("-") : positional.first();
    const QString dbPath = parser.isSet(database)
                               ? parser.value(database)
                               : QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("c_tamrik.db"));

    QByteArray data;
    if (!readInput(input, data)) {
        printError(QStringLiteral("price: не удалось прочитать %1").arg(input == QStringLiteral("-")
                                                                          ? QStringLiteral("стандартный ввод")
                                                                          : input));
        return 2;
    }
    TextTable table;
    try {
        table = projectFromCsv(data);
    } catch (const CsvError &error) {
        printError(QStringLiteral("price: ") + error.message());
        return 2;
    }

    // Opening a missing file would create an empty database.
    if (!QFileInfo(dbPath).isFile()) {
        printError(QStringLiteral("price: нет файла базы данных %1").arg(dbPath));
        return 2;
    }
    Database db;
    try {
        db.open(dbPath);
    } catch (const DbError &error) {
        printError(QStringLiteral("price: база данных %1: %2").arg(dbPath, error.message()));
        return 2;
    }

    const RecalculationResult result = recalculateProject(table, db.connection());
    const QByteArray csv = projectToCsv(table);
    std::fwrite(csv.constData(), 1, size_t(csv.size()), stdout);
    std::fflush(stdout);
    if (!result.complete) {
        printError(QStringLiteral("price: строка %1: %2").arg(result.failedRow).arg(kRecalculationFailed));
        if (!result.databaseError.isEmpty())
            printError(QStringLiteral("price: ") + result.databaseError);
        return 1;
    }
    return 0;
}
