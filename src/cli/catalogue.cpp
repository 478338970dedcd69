/*
 * Implements the catalogue command, which exports a catalogue to a file or imports a file into it.
 * It takes an action, a kind and a file as positional arguments and the database through --db. An
 * import first builds a plan against the database. Rows with errors stop it with exit code 1
 * before anything is written. Otherwise the plan is applied, except under --dry-run, which only
 * prints it. Errors from the file and from the database both end with exit code 2.
 */
#include "clicommand.h"

#include "catalogues/cataloguetransfer.h"
#include "db/database.h"
#include "db/dberror.h"
#include "db/statementrunner.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <optional>

namespace {

// Only these exact lowercase names are accepted; anything else yields nullopt, which the argument
// check below rejects.
std::optional<Catalogue> catalogueNamed(const QString &name)
{
    if (name == QStringLiteral("materials"))
        return Catalogue::Materials;
    if (name == QStringLiteral("paints"))
        return Catalogue::Paints;
    if (name == QStringLiteral("products"))
        return Catalogue::Products;
    return std::nullopt;
}

}  // namespace

int runCatalogue(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("export: writes the catalogue KIND (materials, paints or products) to FILE, a .csv or .xlsx "
                       "file, with the column titles the catalogue window shows.\n"
                       "import: reads FILE and adds its new records and changes the records it names (matched by "
                       "name), all in one transaction; with --dry-run only prints what it would do.\n"
                       "Exit codes: 0 done; 1 rows with errors (listed with their row numbers; nothing written); "
                       "2 bad arguments, an unreadable file or database."));
    parser.addPositionalArgument(QStringLiteral("ACTION"), QStringLiteral("export or import"));
    parser.addPositionalArgument(QStringLiteral("KIND"), QStringLiteral("materials, paints or products"));
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The .csv or .xlsx file."));
    const QCommandLineOption database(QStringLiteral("db"), QStringLiteral("The database file."),
                                      QStringLiteral("FILE"));
    const QCommandLineOption dryRun(
        QStringLiteral("dry-run"),
        QStringLiteral("import: print the rows as new, changed or in error; write nothing."));
    parser.addOption(database);
    parser.addOption(dryRun);
    if (const int exit = parseCommandLine(parser, QStringLiteral("catalogue"), arguments); exit >= 0)
        return exit;
    const QStringList positional = parser.positionalArguments();
    // value() returns an empty string for a missing argument, so these reads are safe before the
    // size check.
    const QString action = positional.value(0);
    const std::optional<Catalogue> catalogue = catalogueNamed(positional.value(1));
    if (positional.size() != 3 || (action != QStringLiteral("export") && action != QStringLiteral("import"))
        || !catalogue) {
        printError(
            QStringLiteral("catalogue: укажите export или import, справочник (materials, paints, products) "
                           "и файл"));
        return 2;
    }
    if (!parser.isSet(database)) {
        printError(QStringLiteral("catalogue: укажите базу данных: --db FILE"));
        return 2;
    }
    const QString dbPath = parser.value(database);
    const QString path = positional.at(2);
    // Opening a missing file would create an empty database.
    if (!QFileInfo(dbPath).isFile()) {
        printError(QStringLiteral("catalogue: нет файла базы данных %1").arg(dbPath));
        return 2;
    }
    Database db;
    try {
        // Export and a dry run only read: the file is opened so that nothing is written.
        if (action == QStringLiteral("export") || parser.isSet(dryRun))
            db.openReadOnly(dbPath);
        else
            db.open(dbPath);
        // Export returns from inside the try so its file and database errors still reach the
        // handlers below.
        if (action == QStringLiteral("export")) {
            exportCatalogue(db.connection(), *catalogue, path);
            return 0;
        }
        // The whole file is planned before anything is applied, so an error in any row leaves the
        // database untouched.
        const ImportPlan plan = planImport(db.connection(), *catalogue, readCatalogueFile(path));
        // The plan is printed both for a dry run and when it has errors, so the user sees each
        // row's status next to the row numbers reported below.
        if (parser.isSet(dryRun) || plan.hasErrors()) {
            QString text = importPlanText(plan);
            // Drops the text's last character before printOut appends its own line end.
            text.chop(1);
            printOut(text);
        }
        // Errors take precedence over --dry-run: the exit code is 1 in both cases.
        if (plan.hasErrors()) {
            QStringList rows;
            for (int row : plan.errorRows())
                rows.append(QString::number(row));
            printError(QStringLiteral("catalogue: ошибки в строках %1; ничего не записано")
                           .arg(rows.join(QStringLiteral(", "))));
            return 1;
        }
        // applyImport runs only for a real import without errors, and its result is printed as the
        // count written.
        if (!parser.isSet(dryRun))
            printOut(QStringLiteral("Записано: %1").arg(applyImport(StatementRunner(db.connection()), plan)));
    } catch (const CatalogueFileError &error) {
        printError(QStringLiteral("catalogue: ") + error.message());
        return 2;
    } catch (const DbError &error) {
        printError(QStringLiteral("catalogue: ") + databaseFailure(error, dbPath));
        return 2;
    }
    return 0;
}
