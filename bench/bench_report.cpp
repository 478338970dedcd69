// The order document: layout alone, layout and PDF (also of one line whose paint
// name is one very long word), the export of a laid-out
// document to each format, the preview up to its first painted page and the rest
// of its layout in steps, for 100 to 10 000 specification lines in the delivered
// template; lines held in memory. Then "Печать документа" as the program runs it,
// with the lines read from a database.
#include "benchfixture.h"
#include "benchmain.h"
#include "db/documentstatements.h"
#include "db/maindata.h"
#include "odtexport.h"
#include "printing/orderprinter.h"
#include "reportdocument.h"
#include "printing/reportpagesview.h"
#include "printing/reportpreview.h"
#include "reportrenderer.h"
#include "rtfexport.h"
#include "silentdialogs.h"
#include "tabledataset.h"
#include "templatefile.h"
#include "xlsxexport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollArea>
#include <QTimer>
#include <map>
#include <memory>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const ReportTemplate &deliveredTemplate()
{
    static const ReportTemplate t = TemplateFile::load(QStringLiteral(C_TAMRIK_TEMPLATE));
    return t;
}

// n lines with names of varying length, every tenth long enough to wrap.
TableDataSet lines(int n, const QString &paint = QStringLiteral("Лак полиуретановый"))
{
    TableDataSet set({QStringLiteral("fnomenkl_product_name"), QStringLiteral("fnomenkl_product_sign"),
                      QStringLiteral("fnomenkl_material_name"), QStringLiteral("fnomenkl_quantity"),
                      QStringLiteral("fnomenkl_l"), QStringLiteral("fnomenkl_w"), QStringLiteral("fnomenkl_t"),
                      QStringLiteral("fnomenkl_sum_mat"), QStringLiteral("fnomenkl_paint_name"),
                      QStringLiteral("fnomenkl_paint_price_type"), QStringLiteral("fnomenkl_paint_sign"),
                      QStringLiteral("fnomenkl_sum_paint"), QStringLiteral("fnomenkl_sum_all")});
    for (int i = 0; i < n; ++i) {
        const QString name = i % 10 == 0
                                 ? QStringLiteral("Ступень забежная с подступенком и вырезом под столб %1").arg(i)
                                 : QStringLiteral("Ступень %1").arg(i);
        set.addRow({name, QStringLiteral("С-%1").arg(i), QStringLiteral("Фанера ФК 18 мм сорт 2/2"),
                    QStringLiteral("2"), QStringLiteral("1,2"), QStringLiteral("0,3"), QStringLiteral("0,018"),
                    QStringLiteral("1 500,00"), paint, QStringLiteral(" Полностью."), QStringLiteral("Л-1"),
                    QStringLiteral("500,00"), QStringLiteral("2 000,00")});
    }
    return set;
}

ExpressionEvaluator evaluator(const TableDataSet &set)
{
    return ExpressionEvaluator(
        [](const QString &name) -> std::optional<QString> {
            if (name == QStringLiteral("itogo_all_prop"))
                return QStringLiteral("два миллиона рублей 00 копеек");
            return QStringLiteral("1 000,00");
        },
        {{QStringLiteral("frxDBDataset1"), &set}});
}

void BM_ReportLayout(benchmark::State &state)
{
    const TableDataSet set = lines(int(state.range(0)));
    for (auto _ : state) {
        ReportDocument document(deliveredTemplate(), evaluator(set));
        document.build();
        benchmark::DoNotOptimize(document.pageCount());
    }
    state.SetComplexityN(state.range(0));
}

void BM_ReportLayoutAndPdf(benchmark::State &state)
{
    const TableDataSet set = lines(int(state.range(0)));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("order.pdf"));
    int pages = 0;
    for (auto _ : state) {
        ReportDocument document(deliveredTemplate(), evaluator(set));
        document.build();
        ReportRenderer::writePdf(document, path);
        pages = document.pageCount();
    }
    state.counters["pages"] = pages;
}

// One line whose paint name is a single word of n characters, laid out and
// written as PDF: the word is broken wherever its narrow cell's line is full.
void BM_LongWordLayoutAndPdf(benchmark::State &state)
{
    const TableDataSet set = lines(1, QStringLiteral("ЭмальRAL9003").repeated(int(state.range(0)) / 12));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("order.pdf"));
    int pages = 0;
    for (auto _ : state) {
        ReportDocument document(deliveredTemplate(), evaluator(set));
        document.build();
        ReportRenderer::writePdf(document, path);
        pages = document.pageCount();
    }
    state.counters["pages"] = pages;
    state.SetComplexityN(state.range(0));
}

// A laid-out document written to a file of each format, as the preview's export
// buttons do; the layout is left out (BM_ReportLayout times it).
void BM_Export(benchmark::State &state)
{
    const TableDataSet set = lines(int(state.range(1)));
    ReportDocument document(deliveredTemplate(), evaluator(set));
    document.build();
    QTemporaryDir dir;
    static const char *const formats[] = {"pdf", "xlsx", "odt", "rtf"};
    const QString format = QLatin1String(formats[state.range(0)]);
    state.SetLabel(format.toStdString());
    const QString path = dir.filePath(QStringLiteral("order.") + format);
    for (auto _ : state) {
        if (format == QStringLiteral("pdf"))
            ReportRenderer::writePdf(document, path);
        else if (format == QStringLiteral("xlsx"))
            XlsxExport::write(document, path);
        else if (format == QStringLiteral("odt"))
            OdtExport::write(document, path);
        else
            RtfExport::write(document, path);
    }
    state.counters["pages"] = document.pageCount();
}

// From the lines to the preview shown with its first page painted: the first
// page laid out, the preview made and shown, what it shows painted. The rest of
// the layout, which the preview does in steps afterwards, is left out.
void BM_PreviewFirstPage(benchmark::State &state)
{
    const TableDataSet set = lines(int(state.range(0)));
    SilentDialogs dialogs;
    int painted = 0;
    for (auto _ : state) {
        auto document = std::make_shared<ReportDocument>(deliveredTemplate(), evaluator(set));
        document->start();
        ReportPreview preview(document, dialogs);
        preview.show();
        // Painting what the window shows, as the screen would.
        benchmark::DoNotOptimize(preview.findChild<QScrollArea *>()->viewport()->grab());
        painted = preview.findChild<ReportPagesView *>()->paintedPages();
        state.PauseTiming();
        preview.finishLayout();
        state.counters["pages"] = document->pageCount();
        state.ResumeTiming();
    }
    state.counters["pages_painted"] = painted;
}

// The whole layout as the preview runs it after the first page: in slices of
// 30 ms between the user's events.
void BM_PreviewRestInSteps(benchmark::State &state)
{
    const TableDataSet set = lines(int(state.range(0)));
    for (auto _ : state) {
        ReportDocument document(deliveredTemplate(), evaluator(set));
        document.start();
        int slices = 0;
        while (!document.continueLayout(std::chrono::milliseconds(30)))
            ++slices;
        state.counters["slices"] = slices;
    }
}

// A program folder with the delivered template and one order of n specification
// lines in its database, made once per size.
class PrintFolder
{
public:
    explicit PrintFolder(int n) : m_orders(1)
    {
        QFile::copy(QStringLiteral(C_TAMRIK_TEMPLATE), m_orders.folder() + QStringLiteral("c_tamrik.fr3"));
        Database database;
        database.open(m_orders.path());
        QSqlDatabase db = database.connection();
        db.transaction();
        QSqlQuery query(db);
        query.prepare(QStringLiteral(
            "insert into tnomenkl (fnomenkl_product_name, fnomenkl_product_sign, fnomenkl_material_name, "
            "fnomenkl_quantity, fnomenkl_l, fnomenkl_w, fnomenkl_t, fnomenkl_sum_mat, fnomenkl_paint_name, "
            "fnomenkl_paint_price_type, fnomenkl_paint_sign, fnomenkl_sum_paint, fnomenkl_sum_all, fnomenkl_forder) "
            "values (?, ?, 'Фанера ФК 18 мм сорт 2/2', '2', '1,2', '0,3', '0,018', '1 500,00', "
            "'Лак полиуретановый', ' Полностью.', 'Л-1', '500,00', '2 000,00', 1)"));
        for (int i = 0; i < n; ++i) {
            query.bindValue(0, i % 10 == 0
                                   ? QStringLiteral("Ступень забежная с подступенком и вырезом под столб %1").arg(i)
                                   : QStringLiteral("Ступень %1").arg(i));
            query.bindValue(1, QStringLiteral("С-%1").arg(i));
            query.exec();
        }
        db.commit();
    }
    QString path() const { return m_orders.path(); }
    QString folder() const { return m_orders.folder(); }

private:
    benchfixture::OrdersFile m_orders;
};

std::map<int, std::unique_ptr<PrintFolder>> &printFolders()
{
    static std::map<int, std::unique_ptr<PrintFolder>> folders;
    return folders;
}

// "Печать документа" on an order of n lines, as the program runs it: the order
// clicked before (its lines listed), then from the click to the preview's pages
// painted as the window first shows them. The time counts to the first paint;
// closing the preview is left out.
void BM_PrintOrderFirstPage(benchmark::State &state)
{
    const int n = int(state.range(0));
    auto &folder = printFolders()[n];
    if (!folder)
        folder = std::make_unique<PrintFolder>(n);
    MainData data;
    data.openAtStartUp(folder->path());
    data.orders.first();
    data.orderLines.setStatement(documentstatements::kLines, {data.orders.integer(QStringLiteral("id"))});
    data.orderLines.open();
    SilentDialogs dialogs;
    OrderPrinter printer(data, dialogs, folder->folder(), nullptr);
    QElapsedTimer clock;
    double seconds = 0;
    int pages = 0;
    QObject::connect(&printer, &OrderPrinter::previewShown, [&](ReportPreview *preview) {
        QTimer::singleShot(0, preview, [&, preview] {
            benchmark::DoNotOptimize(preview->findChild<QScrollArea *>()->viewport()->grab());
            seconds = clock.nsecsElapsed() / 1e9;
            pages = preview->findChild<ReportPagesView *>()->paintedPages();
            preview->reject();
        });
    });
    for (auto _ : state) {
        clock.start();
        printer.btn4Click();
        state.SetIterationTime(seconds);
    }
    state.counters["lines"] = data.orderLines.recordCount();
    state.counters["pages_painted"] = pages;
    data.closeConnection();
}

}  // namespace

BENCHMARK(BM_ReportLayout)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_ReportLayoutAndPdf)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongWordLayoutAndPdf)
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(100000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_Export)->ArgsProduct({{0, 1, 2, 3}, {1000}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewFirstPage)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewRestInSteps)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintOrderFirstPage)->Arg(100)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runBenchmarks(
        argc, argv, [](QApplication &) { QStandardPaths::setTestModeEnabled(true); }, [] { printFolders().clear(); });
}
