#include "benchfixture.h"
#include "benchmain.h"
#include "pricing/recalculation.h"
#include "pricing/texttable.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

// Times runs over a project of `lines` lines priced once beforehand.
static void timeRuns(benchmark::State &state, const benchfixture::CatalogueFile &catalogue, int lines)
{
    TextTable table(lines);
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
}

// A full recalculation run over a project of N lines against 10 000 materials
// and 10 000 paints; the table keeps its prices between runs, as it does when a
// run follows every cell change.
static void BM_RecalculateTextTable(benchmark::State &state)
{
    timeRuns(state, benchfixture::catalogue(), int(state.range(0)));
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RecalculateTextTable)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

static std::map<int, std::unique_ptr<benchfixture::CatalogueFile>> *g_catalogues = nullptr;

// A run over a project of L lines against C materials and C paints, for small and
// large catalogues: what a run costs should follow the lines, not the catalogues.
static void BM_RecalculateByCatalogueSize(benchmark::State &state)
{
    auto &catalogue = (*g_catalogues)[int(state.range(0))];
    if (!catalogue)
        catalogue = std::make_unique<benchfixture::CatalogueFile>(int(state.range(0)), int(state.range(0)));
    timeRuns(state, *catalogue, int(state.range(1)));
    state.counters["catalogue_rows"] = double(state.range(0));
    state.counters["lines"] = double(state.range(1));
}
BENCHMARK(BM_RecalculateByCatalogueSize)
    ->ArgNames({"catalogue", "lines"})
    ->Args({1000, 1})
    ->Args({1000, 1000})
    ->Args({100000, 1})
    ->Args({100000, 1000})
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    std::map<int, std::unique_ptr<benchfixture::CatalogueFile>> catalogues;
    g_catalogues = &catalogues;
    return runBenchmarks<QCoreApplication>(argc, argv, {}, [&] { catalogues.clear(); });
}
