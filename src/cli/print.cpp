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

namespace {

// A file of the program's data folder, where the program itself keeps it.
QString inDataFolder(const QString &name)
{
    return DataLocation::prepareDataFolder(QCoreApplication::applicationDirPath()) + name;
}

}  // namespace

int runPrint(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Makes the order document of one order from the template and writes it as PDF, XLSX, ODT or RTF, or prints "
        "the document's variables as \"name<TAB>value\" lines.\nExit codes: 0 done; 2 bad "
        "arguments, an unknown order, a missing or damaged template, a value that cannot be "
        "computed or a file that cannot be written (no output file is left then)."));
    const QCommandLineOption database(QStringLiteral("db"),
                                      QStringLiteral("The database file (default: c_tamrik.db of the program's data folder)."),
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
    const QCommandLineOption templateFile(QStringLiteral("template"),
                                          QStringLiteral("The template (default: c_tamrik.fr3 of the program's data folder)."),
                                          QStringLiteral("FILE"));
    parser.addOptions({database, order, pdf, xlsx, odt, rtf, vars, templateFile});
    if (const int exit = parseCommandLine(parser, QStringLiteral("print"), arguments); exit >= 0)
        return exit;

    const auto fail = [](const QString &text) {
        printError(QStringLiteral("print: ") + text);
        return 2;
    };
    if (!parser.positionalArguments().isEmpty())
        return fail(QStringLiteral("лишние аргументы: %1").arg(parser.positionalArguments().join(QLatin1Char(' '))));
    if (!parser.isSet(order))
        return fail(QStringLiteral("укажите заказ: --order ID"));
    bool idOk = false;
    const qint64 id = parser.value(order).toLongLong(&idOk);
    if (!idOk)
        return fail(QStringLiteral("id заказа должен быть целым числом: %1").arg(parser.value(order)));
    const int outputs = int(parser.isSet(pdf)) + int(parser.isSet(xlsx)) + int(parser.isSet(odt))
                        + int(parser.isSet(rtf)) + int(parser.isSet(vars));
    if (outputs != 1)
        return fail(QStringLiteral("укажите одно из --pdf OUT, --xlsx OUT, --odt OUT, --rtf OUT или --vars"));

    const QString dbPath =
        parser.isSet(database) ? parser.value(database) : inDataFolder(DataLocation::kDatabaseFile);
    // Opening a missing file would create an empty database.
    if (!QFileInfo(dbPath).isFile())
        return fail(QStringLiteral("нет файла базы данных %1").arg(dbPath));
    // Printing only reads: the file is opened read-only, so it is never changed.
    Database db;
    try {
        db.openReadOnly(dbPath);
    } catch (const DbError &error) {
        return fail(databaseFailure(error, dbPath));
    }

    List orders(db, QStringLiteral("order"), documentstatements::kOrder);
    List lines(db, QStringLiteral("lines"), documentstatements::kLines);
    try {
        orders.setStatement(documentstatements::kOrder, {id});
        lines.setStatement(documentstatements::kLines, {id});
        orders.open();
        lines.open();
    } catch (const DbError &error) {
        return fail(databaseFailure(error, dbPath));
    }
    if (orders.recordCount() == 0)
        return fail(QStringLiteral("нет заказа с id=%1").arg(id));

    if (parser.isSet(vars)) {
        OrderDocument document(ReportTemplate(), orders, lines);
        QStringList out;
        for (const QString &name : OrderVariables::names()) {
            try {
                out.append(name + QLatin1Char('\t') + document.variables().value(name).value_or(QString()));
            } catch (const VariableError &error) {
                return fail(error.message());
            }
        }
        printOut(out.join(QLatin1Char('\n')));
        return 0;
    }

    const QString templatePath =
        parser.isSet(templateFile) ? parser.value(templateFile) : inDataFolder(DataLocation::kTemplateFile);
    try {
        OrderDocument document(TemplateFile::load(templatePath), orders, lines);
        document.build();
        if (parser.isSet(pdf))
            ReportRenderer::writePdf(document.document(), parser.value(pdf));
        else if (parser.isSet(xlsx))
            XlsxExport::write(document.document(), parser.value(xlsx));
        else if (parser.isSet(odt))
            OdtExport::write(document.document(), parser.value(odt));
        else
            RtfExport::write(document.document(), parser.value(rtf));
    } catch (const TemplateError &error) {
        return fail(error.message());
    } catch (const ReportError &error) {
        return fail(error.message());
    }
    return 0;
}
