// The order document: layout alone, layout and PDF, the export of a laid-out
// document to each format, and the preview up to its first painted page, for 100
// to 10 000 specification lines in the delivered template. Lines are held in memory; reading them from the database is
// left out (the lists' own benchmark times that).
#include "benchmain.h"
#include "odtexport.h"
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
#include <QScrollArea>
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
TableDataSet lines(int n)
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
                    QStringLiteral("1 500,00"), QStringLiteral("Лак полиуретановый"), QStringLiteral(" Полностью."),
                    QStringLiteral("Л-1"), QStringLiteral("500,00"), QStringLiteral("2 000,00")});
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

// From the built lines to the preview shown with its first page painted.
void BM_PreviewFirstPage(benchmark::State &state)
{
    const TableDataSet set = lines(int(state.range(0)));
    SilentDialogs dialogs;
    int painted = 0, pages = 0;
    for (auto _ : state) {
        ReportDocument document(deliveredTemplate(), evaluator(set));
        document.build();
        ReportPreview preview(document, dialogs);
        preview.show();
        QApplication::processEvents();
        // Painting what the window shows, as the screen would.
        benchmark::DoNotOptimize(preview.findChild<QScrollArea *>()->viewport()->grab());
        painted = preview.findChild<ReportPagesView *>()->paintedPages();
        pages = document.pageCount();
    }
    state.counters["pages"] = pages;
    state.counters["pages_painted"] = painted;
}

}  // namespace

BENCHMARK(BM_ReportLayout)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_ReportLayoutAndPdf)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Export)->ArgsProduct({{0, 1, 2, 3}, {1000}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewFirstPage)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv, [](QApplication &) { QStandardPaths::setTestModeEnabled(true); });
}
