// The recalculation as the main window runs it: over the shown project grid,
// against 10 000 materials and 10 000 paints, with the cells written into the
// grid and the grid repainted afterwards.
#include "benchfixture.h"
#include "benchmain.h"
#include "benchwindows.h"
#include "specification/specificationpanel.h"
#include "widgets/projectgrid.h"

#include <QApplication>
#include <QFileInfo>
#include <QPushButton>
#include <benchmark/benchmark.h>

namespace {

// The main window over the benchmark catalogue, shown, with the project view open
// and N lines in the project.
class Window : public MainWindowFixture<>
{
public:
    explicit Window(int lines)
        : MainWindowFixture(QFileInfo(benchfixture::catalogue().path()).absolutePath() + QLatin1Char('/'))
    {
        main.show();
        main.specification->BitBtn7->click();
        grid().setRowCount(lines + 1);
        benchfixture::fillProject(grid(), benchfixture::catalogue());
        QApplication::processEvents();
    }

    ProjectGrid &grid() { return *main.specification->hyprgrd1; }

    // Empties the result cells, so that the next run writes all of them.
    void clearResults()
    {
        const ProjectGrid::UpdateScope updating(grid());
        for (int row = 1; row < grid().rowCount(); ++row) {
            for (int column :
                 {ProjectColumn::Area, ProjectColumn::MaterialCost, ProjectColumn::Total, ProjectColumn::MaterialPrice,
                  ProjectColumn::PaintPrice, ProjectColumn::PaintedArea, ProjectColumn::PaintingCost})
                grid().setCell(column, row, QString());
        }
    }
};

void run(benchmark::State &state, Window &window)
{
    const bool complete = window.main.recalculateProjectTable();
    QApplication::processEvents();
    if (!complete)
        state.SkipWithError("the project did not price");
}

// Every result cell changes: the first run over a new project.
void BM_ProjectGridRunWritingAllCells(benchmark::State &state)
{
    Window window(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        window.clearResults();
        QApplication::processEvents();
        state.ResumeTiming();
        run(state, window);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The prices stay as they were: the run after every cell change.
void BM_ProjectGridRunAgain(benchmark::State &state)
{
    Window window(int(state.range(0)));
    run(state, window);
    for (auto _ : state)
        run(state, window);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The grid's part alone: a run's cell writes (8 per line) into the shown grid,
// held together as the run holds them, then shown.
void BM_ProjectGridCellWrites(benchmark::State &state)
{
    Window window(int(state.range(0)));
    ProjectGrid &grid = window.grid();
    const int rows = grid.rowCount();
    int pass = 0;
    for (auto _ : state) {
        const QString text = QStringLiteral("%1,00").arg(++pass % 2);
        {
            const ProjectGrid::UpdateScope updating(grid);
            for (int row = 1; row < rows; ++row) {
                for (int column : {6, 7, 8, 12, 13, 15, 16, 18})
                    grid.setCell(column, row, text);
            }
        }
        QApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_ProjectGridRunWritingAllCells)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjectGridRunAgain)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjectGridCellWrites)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
