// The program's start as the user waits for it: over a file with N orders, the
// eight windows are created (the connection and every start-up list opened, the
// orders list on its last record), the main window is shown and painted once.
// Left out: loading the executable and its libraries, and the window manager.
#include "main/application.h"
#include "main/appwindows.h"
#include "benchfixture.h"
#include "benchmain.h"
#include "benchwindows.h"
#include "db/maindata.h"
#include "main/orderspanel.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

std::map<int, std::unique_ptr<benchfixture::OrdersFile>> *g_files = nullptr;

const benchfixture::OrdersFile &ordersFile(int orders)
{
    auto &file = (*g_files)[orders];
    if (!file)
        file = std::make_unique<benchfixture::OrdersFile>(orders);
    return *file;
}

// One start of the program, kept until it is dropped.
struct Start
{
    std::unique_ptr<MainData> data = std::make_unique<MainData>();
    SilentDialogs dialogs;
    std::unique_ptr<AppWindows> windows;
    PaintCounter counter;
};

// Starts the program and paints its main window; true when it was painted with
// the cursor on the last order and no message.
bool startOnce(Start &start, const benchfixture::OrdersFile &file)
{
    start.windows = std::make_unique<AppWindows>(*start.data, start.dialogs, file.folder(), QString());
    MainForm &main = start.windows->aMainForm;
    main.orders->DBGrid1->viewport()->installEventFilter(&start.counter);
    main.show();
    for (int round = 0; round < 10 && start.counter.paints == 0; ++round)
        QApplication::processEvents();
    const List &orders = start.data->orders;
    return start.counter.paints > 0 && start.dialogs.shown == 0 && orders.recordCount() == file.orders()
           && orders.row() == file.orders() - 1;
}

void BM_StartUpToPaintedWindow(benchmark::State &state)
{
    const benchfixture::OrdersFile &file = ordersFile(int(state.range(0)));
    double heap = 0;
    double resident = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const double heapBefore = benchfixture::heapMegabytes();
        auto start = std::make_unique<Start>();
        state.ResumeTiming();
        const bool started = startOnce(*start, file);
        state.PauseTiming();
        heap = benchfixture::heapMegabytes() - heapBefore;
        resident = benchfixture::residentMegabytes();
        start.reset();
        QApplication::processEvents();
        state.ResumeTiming();
        if (!started) {
            state.SkipWithError("the main window did not start on the last order");
            break;
        }
    }
    state.counters["orders"] = double(file.orders());
    state.counters["heap_MB"] = heap;
    state.counters["rss_MB"] = resident;
}
BENCHMARK(BM_StartUpToPaintedWindow)->Arg(10000)->Arg(100000)->Arg(300000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The first change of a run, as the user waits for it: before it the whole file
// is checked once (the engine's quick check), so a file damaged where the start
// did not read is never written. The change itself rewrites one order's comment.
// Left out: the start, which the benchmark above times.
void BM_FirstWriteOfARun(benchmark::State &state)
{
    const benchfixture::OrdersFile &file = ordersFile(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto data = std::make_unique<MainData>();
        const QString failure = data->openAtStartUp(file.path());
        state.ResumeTiming();
        const int changed = failure.isEmpty()
                                ? data->runner.exec(QStringLiteral("update torder set forder_comment = ? where id = ?"),
                                                    {QStringLiteral("Монтаж в январе"), 1})
                                : 0;
        state.PauseTiming();
        data.reset();
        state.ResumeTiming();
        if (changed != 1) {
            state.SkipWithError("the order was not changed");
            break;
        }
    }
    state.counters["orders"] = double(file.orders());
}
BENCHMARK(BM_FirstWriteOfARun)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    std::map<int, std::unique_ptr<benchfixture::OrdersFile>> files;
    g_files = &files;
    return runBenchmarks(argc, argv, setUpApplication, [&] { files.clear(); });
}
