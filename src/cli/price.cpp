/*
 * Implements the price command. It opens the CSV input (a named file or standard input) and opens
 * the database read-only. runPrice's batch loop then takes rows from ProjectCsvReader, prices each
 * batch in a TextTable with recalculateProject against the database connection, and sends the rows
 * to standard output with csvLine and writeOut. Argument, input, database and write failures end
 * with exit code 2. A row that could not be priced gives exit code 1, after the whole table has
 * been written.
 */
#include "clicommand.h"

#include "files/csv.h"
#include "files/datalocation.h"
#include "db/database.h"
#include "db/dberror.h"
#include "pricing/projectcolumns.h"
#include "pricing/recalculation.h"
#include "pricing/texttable.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <optional>

namespace {

QString inputName(const QString &input)
{
    // When the input is "-", error messages name standard input; any other value is shown as the
    // path given.
    return input == QStringLiteral("-") ? QStringLiteral("стандартный ввод") : input;
}

// Rows priced together: their names are looked up in one statement per catalogue.
constexpr int kBatchRows = 1000;

}  // namespace

// Reads, prices and writes the table in batches of rows, so that memory stays the
// same however long the input is, and the catalogues are read once per batch
// rather than once per row: a file without the name indexes then costs one scan
// of each catalogue for a thousand rows. The title line goes out with the
// first row (or at the end of a table without rows): input refused at its first
// line leaves the output empty.
int runPrice(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Reads a project table as CSV (UTF-8, \";\" separated, the column titles first), prices "
                       "every line from the catalogues of the database and writes the table to standard output "
                       "in the same form, row by row.\nExit codes: 0 every line priced; 1 a line could not be "
                       "priced (the lines after it are written unpriced); 2 bad arguments, input or database, "
                       "or output that cannot be written (the output stops before the row concerned)."));
    parser.addPositionalArgument(QStringLiteral("INPUT"),
                                 QStringLiteral("The CSV file; \"-\" or nothing reads standard input."),
                                 QStringLiteral("[INPUT|-]"));
    const QCommandLineOption database(
        QStringLiteral("db"), QStringLiteral("The database file (default: c_tamrik.db of the program's data folder)."),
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
    const QString dbPath = parser.isSet(database) ? parser.value(database)
                                                  : DataLocation::dataFolder(QCoreApplication::applicationDirPath())
                                                        + DataLocation::kDatabaseFile;

    QFile in;
    // Standard input is wrapped in the QFile rather than opened by name. Either way, a failed open
    // ends with exit code 2 before the database is looked at.
    const bool opened = input == QStringLiteral("-") ? in.open(stdin, QIODevice::ReadOnly)
                                                     : (in.setFileName(input), in.open(QIODevice::ReadOnly));
    if (!opened) {
        printError(QStringLiteral("price: не удалось прочитать %1").arg(inputName(input)));
        return 2;
    }

    if (!QFileInfo(dbPath).isFile()) {
        printError(QStringLiteral("price: нет файла базы данных %1").arg(dbPath));
        return 2;
    }
    const auto databaseFailed = [&dbPath](const DbError &error) {
        printError(QStringLiteral("price: ") + databaseFailure(error, dbPath));
        return 2;
    };
    Database db;
    try {
        db.openReadOnly(dbPath);
    } catch (const DbError &error) {
        return databaseFailed(error);
    }

    // Standard output is fully buffered in blocks of 1 << 16 = 65536 bytes, so rows go out in
    // large writes rather than one by one.
    std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
    const auto writeFailed = [] {
        printError(QStringLiteral("price: не удалось записать результат: %1").arg(outputFailure()));
        return 2;
    };
    // Holds the input row number of the first row that could not be priced, and stays 0 while
    // every row so far has been priced.
    int failedRow = 0;
    try {
        ProjectCsvReader reader(in);
        reader.readTitles();
        bool titlesWritten = false;
        // Only rows from 1 on hold input rows: the row count is reset to 1 before each refill, and
        // the writing loop starts at row 1.
        TextTable batch(0);
        int batchStart = 1;  // the input's row number of the batch's first row
        QStringList cells;
        std::optional<CsvError> inputError;
        for (bool more = true; more;) {
            batch.setRowCount(1);
            try {
                // Reading stops at kBatchRows input rows (rowCount reaches 1001) or at the end of
                // the input. When the batch is full, readRow is not called, so more keeps its true
                // value and another batch follows.
                while (batch.rowCount() <= kBatchRows && (more = reader.readRow(cells)))
                    batch.appendRow(cells);
            } catch (const CsvError &error) {
                // A bad row ends the reading, but the rows read before it are still priced and
                // written; the error is raised again after the loop.
                inputError = error;
                more = false;
            }
            // Once a row has failed, later batches are not recalculated and go out as they were
            // read.
            if (failedRow == 0) {
                const RecalculationResult result = recalculateProject(batch, db.connection());
                if (!result.databaseError.isEmpty())
                    throw DbError(result.databaseError);
                if (!result.complete)
                    failedRow = batchStart + result.failedRow - 1;
            }
            for (int row = 1; row < batch.rowCount(); ++row) {
                // Writing stops at the first row that cannot be written, with exit code 2; the
                // rows after it are left out.
                if (!titlesWritten && !writeOut(csvLine(kProjectColumnTitles)))
                    return writeFailed();
                titlesWritten = true;
                if (!writeOut(csvLine(batch.row(row))))
                    return writeFailed();
            }
            // Advances by the number of input rows in this batch (rowCount minus row 0), e.g. from
            // 1 to 1001 after a full batch.
            batchStart += batch.rowCount() - 1;
        }
        if (inputError)
            throw *inputError;
        if (!titlesWritten && !writeOut(csvLine(kProjectColumnTitles)))
            return writeFailed();
    } catch (const CsvError &error) {
        printError(QStringLiteral("price: ") + error.message());
        return 2;
    } catch (const DbError &error) {
        return databaseFailed(error);
    }
    // This is reported only after all output has been written, so the rows before and after the
    // failure still reach standard output.
    if (failedRow > 0) {
        printError(QStringLiteral("price: строка %1: %2").arg(failedRow).arg(kRecalculationFailed));
        return 1;
    }
    return 0;
}
