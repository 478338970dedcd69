// The orders list alone: opened over 100 000 orders and moved to its last
// record, as the main window's start does (the window itself is timed in
// bench_startup), with the memory its records take; and the type-ahead search
// of the lists alone, a prefix located among 10 000 names.
#include "benchfixture.h"
#include "benchmain.h"
#include "db/database.h"
#include "db/list.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct Files
{
    std::unique_ptr<benchfixture::OrdersFile> orders;
    std::unique_ptr<Database> ordersDb;
};
Files *g_files = nullptr;

Database &ordersDatabase()
{
    if (!g_files->orders) {
        g_files->orders = std::make_unique<benchfixture::OrdersFile>(100000);
        g_files->ordersDb = std::make_unique<Database>();
        g_files->ordersDb->open(g_files->orders->path());
    }
    return *g_files->ordersDb;
}

// Argument 0: the list held whole and reopened, so that it makes room for what
// it held before; 1: held by its ids, as the program holds the orders, the last
// window of orders fetched; 2: held whole, opened for the first time with no
// size to go on.
void BM_OrdersOpenAndLast(benchmark::State &state)
{
    Database &db = ordersDatabase();
    std::unique_ptr<List> orders;
    const auto makeList = [&] {
        orders = std::make_unique<List>(db, QStringLiteral("ZQ_order"), QStringLiteral("select * from torder"));
        if (state.range(0) == 1)
            orders->setFetchByKey(QStringLiteral("id"));
    };
    makeList();
    double heap = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (state.range(0) == 2)
            makeList();
        const double before = benchfixture::heapMegabytes();
        state.ResumeTiming();
        orders->open();
        orders->last();
        benchmark::DoNotOptimize(orders->text(QStringLiteral("forder_FIO")));
        state.PauseTiming();
        heap = benchfixture::heapMegabytes() - before;
        orders->close();
        state.ResumeTiming();
    }
    const int records = g_files->orders->orders();
    state.counters["records"] = records;
    state.counters["bytes_per_order"] = heap * 1024.0 * 1024.0 / records;
}
BENCHMARK(BM_OrdersOpenAndLast)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The first key of a type-ahead search in the orders list held by its ids, which
// reads the searched column of every order, and each following key.
void BM_OrdersSearchByIds(benchmark::State &state)
{
    Database &db = ordersDatabase();
    List orders(db, QStringLiteral("ZQ_order"), QStringLiteral("select * from torder"));
    orders.setFetchByKey(QStringLiteral("id"));
    const bool firstKey = state.range(0) == 0;
    const QString typed = QStringLiteral("Заказчик 99999");
    orders.open();
    for (auto _ : state) {
        if (firstKey) {
            state.PauseTiming();
            orders.reopen();
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(orders.locate(QStringLiteral("forder_FIO"), typed, List::Match::Prefix));
    }
    if (orders.row() != orders.recordCount() - 1)
        state.SkipWithError("the search did not find the last order");
}
BENCHMARK(BM_OrdersSearchByIds)->ArgName("following_key")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One key of a type-ahead search without the grid: the first of 10 000 names,
// in name order, that begins with the typed text, found near the end.
void BM_LocatePrefix(benchmark::State &state)
{
    const benchfixture::CatalogueFile &catalogue = benchfixture::catalogue();
    Database db;
    db.open(catalogue.path());
    List materials(db, QStringLiteral("ZQ_type_materials"),
                   QStringLiteral("select * from ttype_materials order by fmaterial_name"));
    materials.open();
    const QString name = materials.text(catalogue.materials() - 2, QStringLiteral("fmaterial_name"));
    const QString typed = name.left(name.size() - 1);
    for (auto _ : state) {
        materials.first();
        benchmark::DoNotOptimize(materials.locate(QStringLiteral("fmaterial_name"), typed, List::Match::Prefix));
    }
    if (materials.row() < catalogue.materials() - 12)
        state.SkipWithError("the search did not find the name");
    state.counters["records"] = materials.recordCount();
}
BENCHMARK(BM_LocatePrefix)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char **argv)
{
    Files files;
    g_files = &files;
    return runBenchmarks<QCoreApplication>(argc, argv, {}, [&] {
        files.ordersDb.reset();
        files.orders.reset();
    });
}
