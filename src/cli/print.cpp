/*
 * Implements the print command in three steps. parsePrintOptions turns the arguments into
 * PrintOptions or into an exit code. printOrder opens the database read-only and loads the order
 * and its lines into two List objects. Then either printVariables writes the document's variables,
 * or writeDocument builds an OrderDocument from a template and writes it with the exporter for the
 * chosen format. Every failure goes through fail, which puts "print: " before the message and
 * returns exit code 2.
 */
#include "clicommand.h"

#include "db/database.h"
#include "db/dberror.h"
#include "db/documentstatements.h"
#include "db/list.h"
#include "files/datalocation.h"
#include "odtexport.h"
#include "orderdocument.h"
#include "reporterror.h"
#include "reportrenderer.h"
#include "rtfexport.h"
#include "templatefile.h"
#include "xlsxexport.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <optional>
#include <utility>
#include <variant>

namespace {

// A file of the program's data folder, where the program itself keeps it.
QString inDataFolder(const QString &name)
{
    // Joins name directly onto the path that prepareDataFolder returns; no separator is added
    // here.
    return DataLocation::prepareDataFolder(QCoreApplication::applicationDirPath()) + name;
}

// Always returns 2, so callers can end with return fail(...). In parsePrintOptions that int
// becomes the variant's exit-code alternative.
int fail(const QString &text)
{
    printError(QStringLiteral("print: ") + text);
    return 2;
}

// What the document is written as.
enum class PrintOutput {
    Pdf,
    Xlsx,
    Odt,
    Rtf,
    Variables,  // the document's variables as "name<TAB>value" lines
};

// What one print command asks for.
struct PrintOptions
{
    QString databasePath;
    // Stays 0 unless --order parses; a missing or non-integer id makes parsePrintOptions return an
    // exit code instead.
    qint64 orderId = 0;
    PrintOutput output = PrintOutput::Variables;
    QString outputPath;                   // the file written; empty for the variables
    std::optional<QString> templatePath;  // none: the one of the data folder
};

// The options the arguments give, or the exit code where the command ends at
// them (its help, a bad argument).
std::variant<PrintOptions, int> parsePrintOptions(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Makes the order document of one order from the template and writes it as PDF, XLSX, ODT or RTF, or prints "
        "the document's variables as \"name<TAB>value\" lines.\nExit codes: 0 done; 2 bad "
        "arguments, an unknown order, a missing or damaged template, a value that cannot be "
        "computed or a file that cannot be written (no output file is left then)."));
    const QCommandLineOption database(
        QStringLiteral("db"), QStringLiteral("The database file (default: c_tamrik.db of the program's data folder)."),
        QStringLiteral("FILE"));
    const QCommandLineOption order(QStringLiteral("order"), QStringLiteral("The order's id."), QStringLiteral("ID"));
    const QCommandLineOption pdf(QStringLiteral("pdf"), QStringLiteral("Write the document as PDF."),
                                 QStringLiteral("OUT"));
    const QCommandLineOption xlsx(QStringLiteral("xlsx"), QStringLiteral("Write the document as an XLSX workbook."),
                                  QStringLiteral("OUT"));
    const QCommandLineOption odt(QStringLiteral("odt"), QStringLiteral("Write the document as an ODF text document."),
                                 QStringLiteral("OUT"));
    const QCommandLineOption rtf(QStringLiteral("rtf"), QStringLiteral("Write the document as RTF."),
                                 QStringLiteral("OUT"));
    const QCommandLineOption vars(QStringLiteral("vars"), QStringLiteral("Print the variables instead."));
    const QCommandLineOption templateFile(
        QStringLiteral("template"),
        QStringLiteral("The template (default: c_tamrik.fr3 of the program's data folder)."), QStringLiteral("FILE"));
    parser.addOptions({database, order, pdf, xlsx, odt, rtf, vars, templateFile});
    if (const int exit = parseCommandLine(parser, QStringLiteral("print"), arguments); exit >= 0)
        return exit;

    if (!parser.positionalArguments().isEmpty())
        return fail(QStringLiteral("лишние аргументы: %1").arg(parser.positionalArguments().join(QLatin1Char(' '))));
    if (!parser.isSet(order))
        return fail(QStringLiteral("укажите заказ: --order ID"));
    PrintOptions options;
    bool idOk = false;
    // toLongLong accepts only a whole integer, so a value such as "12a" or "1.5" is refused with
    // exit code 2.
    options.orderId = parser.value(order).toLongLong(&idOk);
    if (!idOk)
        return fail(QStringLiteral("id заказа должен быть целым числом: %1").arg(parser.value(order)));
    // Pairs each output option with its format. The pairs hold references to the options declared
    // above, so the array is used only inside this function.
    const std::pair<const QCommandLineOption &, PrintOutput> outputs[] = {
        {pdf, PrintOutput::Pdf}, {xlsx, PrintOutput::Xlsx},      {odt, PrintOutput::Odt},
        {rtf, PrintOutput::Rtf}, {vars, PrintOutput::Variables},
    };
    // Counts the output options given, and exactly one is accepted. For example, --pdf a.pdf
    // together with --vars counts 2 and is refused.
    int chosen = 0;
    for (const auto &[option, output] : outputs) {
        if (!parser.isSet(option))
            continue;
        ++chosen;
        options.output = output;
        // --vars takes no value, so outputPath stays empty for it.
        if (output != PrintOutput::Variables)
            options.outputPath = parser.value(option);
    }
    if (chosen != 1)
        return fail(QStringLiteral("укажите одно из --pdf OUT, --xlsx OUT, --odt OUT, --rtf OUT или --vars"));

    // The default database path is computed only when --db is absent.
    options.databasePath = parser.isSet(database) ? parser.value(database) : inDataFolder(DataLocation::kDatabaseFile);
    if (parser.isSet(templateFile))
        options.templatePath = parser.value(templateFile);
    return options;
}

// The order's variables, one "name<TAB>value" line each.
int printVariables(const List &orders, const List &lines)
{
    // The variables come from a default ReportTemplate, so no template file is read for --vars.
    OrderDocument document(ReportTemplate(), orders, lines);
    QStringList out;
    for (const QString &name : OrderVariables::names()) {
        try {
            // A variable without a value prints as an empty text after the tab. All lines are
            // collected before anything is printed, so a VariableError leaves standard output
            // empty.
            out.append(name + QLatin1Char('\t') + document.variables().value(name).value_or(QString()));
        } catch (const VariableError &error) {
            return fail(error.message());
        }
    }
    printOut(out.join(QLatin1Char('\n')));
    return 0;
}

int writeDocument(const PrintOptions &options, const List &orders, const List &lines)
{
    // Template and report errors raised while loading, building or exporting are turned into exit
    // code 2 by the handlers below.
    try {
        // Loads the template named by --template, or the data folder's template file when
        // --template is absent.
        const QString templatePath =
            options.templatePath ? *options.templatePath : inDataFolder(DataLocation::kTemplateFile);
        OrderDocument document(TemplateFile::load(templatePath), orders, lines);
        document.build();
        switch (options.output) {
        case PrintOutput::Pdf:
            ReportRenderer::writePdf(document.document(), options.outputPath);
            break;
        case PrintOutput::Xlsx:
            XlsxExport::write(document.document(), options.outputPath);
            break;
        case PrintOutput::Odt:
            OdtExport::write(document.document(), options.outputPath);
            break;
        case PrintOutput::Rtf:
        case PrintOutput::Variables:
            RtfExport::write(document.document(), options.outputPath);
            break;
        }
    } catch (const TemplateError &error) {
        return fail(error.message());
    } catch (const ReportError &error) {
        return fail(error.message());
    }
    return 0;
}

// Writes the order's document as the options ask, or prints its variables;
// returns the exit code.
int printOrder(const PrintOptions &options)
{
    // Opening a missing file would create an empty database.
    if (!QFileInfo(options.databasePath).isFile())
        return fail(QStringLiteral("нет файла базы данных %1").arg(options.databasePath));
    // Printing only reads: the file is opened read-only, so it is never changed.
    Database db;
    try {
        // A DbError from opening becomes exit code 2, with a message that names the database path.
        db.openReadOnly(options.databasePath);
    } catch (const DbError &error) {
        return fail(databaseFailure(error, options.databasePath));
    }

    // Each list gets its statement at construction and again in setStatement, this time with the
    // order id as its one parameter. Neither list is opened before the id is bound.
    List orders(db, QStringLiteral("order"), documentstatements::kOrder);
    List lines(db, QStringLiteral("lines"), documentstatements::kLines);
    try {
        orders.setStatement(documentstatements::kOrder, {options.orderId});
        lines.setStatement(documentstatements::kLines, {options.orderId});
        orders.open();
        lines.open();
    } catch (const DbError &error) {
        return fail(databaseFailure(error, options.databasePath));
    }
    // An id that matches no order gives an empty order list. This is reported as an unknown order
    // instead of producing an empty document.
    if (orders.recordCount() == 0)
        return fail(QStringLiteral("нет заказа с id=%1").arg(options.orderId));
    // The variables need no template file, so the --vars path returns before any template is
    // loaded.
    if (options.output == PrintOutput::Variables)
        return printVariables(orders, lines);
    return writeDocument(options, orders, lines);
}

}  // namespace

int runPrint(const QStringList &arguments)
{
    const std::variant<PrintOptions, int> options = parsePrintOptions(arguments);
    // The int alternative holds the exit code of a command that ended during parsing; otherwise
    // the parsed options are printed.
    if (const int *exit = std::get_if<int>(&options))
        return *exit;
    return printOrder(std::get<PrintOptions>(options));
}
