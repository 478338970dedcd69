// "Открыть подбор" as the user waits for it: over N materials and N paints the
// three shared catalogue lists are read again in name order, the selection
// window is shown, its three grids are fitted to their contents and painted.
#include "main/application.h"
#include "main/appwindows.h"
#include "benchfixture.h"
#include "benchmain.h"
#include "benchwindows.h"
#include "db/maindata.h"
#include "specification/specificationpanel.h"

#include <QApplication>
#include <QFileInfo>
#include <QPushButton>
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

// The program started over a catalogue file, its main window shown.
struct Program
{
    explicit Program(int rows)
        : catalogue(rows, rows),
          windows(data, dialogs, QFileInfo(catalogue.path()).absolutePath() + QLatin1Char('/'), QString())
    {
        windows.aMainForm.show();
        QApplication::processEvents();
        windows.f_new_card.dbgrdh2->viewport()->installEventFilter(&counter);
    }

    benchfixture::CatalogueFile catalogue;
    MainData data;
    SilentDialogs dialogs;
    AppWindows windows;
    PaintCounter counter;
};

std::map<int, std::unique_ptr<Program>> *g_programs = nullptr;

Program &program(int rows)
{
    auto &p = (*g_programs)[rows];
    if (!p)
        p = std::make_unique<Program>(rows);
    return *p;
}

void BM_OpenSelection(benchmark::State &state)
{
    Program &p = program(int(state.range(0)));
    for (auto _ : state) {
        const int paintsBefore = p.counter.paints;
        p.windows.aMainForm.specification->btn_podbor->click();
        for (int round = 0; round < 10 && p.counter.paints == paintsBefore; ++round)
            QApplication::processEvents();
        state.PauseTiming();
        const bool shown = p.counter.paints > paintsBefore && p.dialogs.shown == 0
                           && p.data.materials.recordCount() == p.catalogue.materials()
                           && p.data.paints.recordCount() == p.catalogue.paints();
        p.windows.f_new_card.hide();
        QApplication::processEvents();
        state.ResumeTiming();
        if (!shown) {
            state.SkipWithError("the selection window did not show the whole catalogues");
            break;
        }
    }
    state.counters["materials"] = double(p.catalogue.materials());
    state.counters["paints"] = double(p.catalogue.paints());
}
BENCHMARK(BM_OpenSelection)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    std::map<int, std::unique_ptr<Program>> programs;
    g_programs = &programs;
    return runBenchmarks(argc, argv, setUpApplication, [&] { programs.clear(); });
}
