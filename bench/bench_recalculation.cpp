#include "benchfixture.h"
#include "recalculation.h"
#include "texttable.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

// A full recalculation run over a project of N lines against 10 000 materials
// and 10 000 paints; the table keeps its prices between runs, as it does when a
// run follows every cell change.
static void BM_RecalculateTextTable(benchmark::State &state)
{
    const benchfixture::CatalogueFile &catalogue = benchfixture::catalogue();
    TextTable table(int(state.range(0)));
    benchfixture::fillProject(table, catalogue);
    const QSqlDatabase db = catalogue.connection();
    if (!recalculateProject(table, db).complete) {
        state.SkipWithError("the project did not price");
        return;
    }
    for (auto _ : state) {
        const RecalculationResult result = recalculateProject(table, db);
        benchmark::DoNotOptimize(result.complete);
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RecalculateTextTable)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
