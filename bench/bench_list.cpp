// Start-up figure: the orders list opened over 100 000 orders and moved to its
// last record, as the main window does when it starts.
#include "db/database.h"
#include "db/list.h"
#include "db/statementrunner.h"
#include "db/transactionguard.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kOrders = 100000;

class OrdersFile
{
public:
    OrdersFile()
    {
        const QString path = m_dir.filePath(QStringLiteral("c_tamrik.db"));
        Database::createFile(path);
        db.open(path);
        StatementRunner exe(db.connection());
        TransactionGuard guard(db.connection());
        const QString insert = QStringLiteral(
            "insert into torder (forder_FIO, forder_price0, forder_price, forder_sign, forder_comment, forder_create, "
            "forder_phone, forder_addresse, forder_podbor_paint, forder_design, forder_fitting, forder_delivery, "
            "forder_date, forder_manager, forder_price1) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        for (int i = 0; i < kOrders; ++i) {
            const QString day = QStringLiteral("%1").arg(1 + i % 28, 2, 10, QChar('0'));
            exe.exec(insert, {QStringLiteral("Заказчик %1 Сергей Петрович").arg(i),
                              QStringLiteral("%1 928,80").arg(1 + i % 90),
                              QStringLiteral("%1 342,20").arg(1 + i % 90),
                              QStringLiteral("№ %1 от %2.12.2026").arg(i).arg(day),
                              QStringLiteral("Монтаж в январе"),
                              QStringLiteral("2026_12_%1_10_15").arg(day),
                              QStringLiteral("+7 912 345-67-89"),
                              QStringLiteral("г. Екатеринбург, ул. Лесная, д. %1").arg(i % 200),
                              QStringLiteral("0,00"),
                              QStringLiteral("1500,00"),
                              QStringLiteral("350,00"),
                              QStringLiteral("1200,00"),
                              QStringLiteral("%1.12.2026").arg(day),
                              QStringLiteral("Ольга, +7 922 111-22-33"),
                              QStringLiteral("413,40")});
        }
        guard.commit();
    }

    Database db;

private:
    QTemporaryDir m_dir;
};

void BM_OrdersOpenAndLast(benchmark::State &state)
{
    static OrdersFile file;
    List orders(file.db, QStringLiteral("ZQ_order"), QStringLiteral("select * from torder"));
    for (auto _ : state) {
        orders.open();
        orders.last();
        benchmark::DoNotOptimize(orders.row());
        state.PauseTiming();
        orders.close();
        state.ResumeTiming();
    }
    state.counters["records"] = kOrders;
}
BENCHMARK(BM_OrdersOpenAndLast)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
