// Orders as the user waits for them: storing a project as a new order, clicking
// an order among 100 000 to see its 1 000-line specification, and changing or
// deleting an order among 100 000 with the list reopened on the same order.
#include "benchfixture.h"
#include "benchmain.h"
#include "benchwindows.h"
#include "db/maindata.h"
#include "db/statementrunner.h"
#include "db/transactionguard.h"
#include "main/orderfieldspanel.h"
#include "orders/orders.h"
#include "main/orderspanel.h"
#include "pricing/texttable.h"
#include "widgets/datagrid.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kOrders = 100000;
constexpr int kLines = 1000;
const QString kStamp = QStringLiteral("2026_12_02_10_15");

OrderFields someFields()
{
    OrderFields fields;
    fields.name = QStringLiteral("Иванов Сергей Петрович");
    fields.sign = QStringLiteral("№ 12 от 02.12.2026");
    fields.manager = QStringLiteral("Ольга");
    fields.design = QStringLiteral("1500");
    return fields;
}

// A priced project of `lines` lines.
TextTable pricedProject(int lines)
{
    TextTable project(lines);
    benchfixture::fillProject(project, benchfixture::catalogue());
    for (int row = 1; row <= lines; ++row) {
        project.setCell(ProjectColumn::MaterialCost, row, QStringLiteral("648,00"));
        project.setCell(ProjectColumn::Total, row, QStringLiteral("1\u00a0984,00"));
        project.setCell(ProjectColumn::PaintingCost, row, QStringLiteral("336,00"));
    }
    return project;
}

// A program folder whose database holds 100 000 orders; the first has 1 000 lines.
class OrderBook
{
public:
    OrderBook()
    {
        const QString path = m_dir.filePath(QStringLiteral("c_tamrik.db"));
        Database::createFile(path);
        Database db;
        db.open(path);
        StatementRunner runner(db.connection());
        createOrder(runner, someFields(), pricedProject(kLines), QDateTime(QDate(2026, 12, 2), QTime(10, 15)));
        TransactionGuard guard(db.connection());
        for (int i = 1; i < kOrders; ++i)
            runner.exec(QStringLiteral("insert into torder (forder_fio, forder_create, forder_price, forder_manager) "
                                       "values (?, ?, '1 984,00', 'Ольга')"),
                        {QStringLiteral("Заказчик %1").arg(i), kStamp});
        guard.commit();
    }

    QString folder() const { return m_dir.path() + QLatin1Char('/'); }

private:
    QTemporaryDir m_dir;
};

const OrderBook &orderBook()
{
    static const OrderBook book;
    return book;
}

// The main window over the order book, shown; every change confirmed.
struct Window : MainWindowFixture<ConfirmingDialogs>
{
    Window() : MainWindowFixture(orderBook().folder(), kStamp) { show(); }

    List &orders() { return data.orders; }
};

void BM_CreateOrder(benchmark::State &state)
{
    benchfixture::CatalogueFile file(0, 0);
    StatementRunner runner(file.connection());
    const TextTable project = pricedProject(int(state.range(0)));
    const OrderFields fields = someFields();
    for (auto _ : state)
        benchmark::DoNotOptimize(createOrder(runner, fields, project, QDateTime::currentDateTime()));
    state.counters["lines"] = double(state.range(0));
}
BENCHMARK(BM_CreateOrder)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// A click on the order with 1 000 lines: fields loaded, specification list
// opened, its grid shown, its columns fitted and the window repainted.
void BM_ClickOrder(benchmark::State &state)
{
    Window w;
    w.orders().first();
    for (auto _ : state) {
        w.main.DBGrid1CellClick();
        w.main.repaint();
    }
    state.counters["orders"] = kOrders;
    state.counters["lines"] = double(w.data.orderLines.recordCount());
}
BENCHMARK(BM_ClickOrder)->Unit(benchmark::kMillisecond);

// "Изменить заказ" on an order in the middle of the sorted list: confirmation,
// the change, the list reopened and back on the same order, repainted.
void BM_ChangeOrder(benchmark::State &state)
{
    Window w;
    w.main.orders->DBGrid1->sortByColumn(2);
    w.orders().setRow(kOrders / 2);
    int i = 0;
    for (auto _ : state) {
        w.main.fields->e_order_comment->setText(QStringLiteral("Изменение %1").arg(++i));
        w.main.btn3Click();
        w.main.repaint();
    }
    state.counters["orders"] = kOrders;
}
BENCHMARK(BM_ChangeOrder)->Unit(benchmark::kMillisecond);

// "Удалить заказ" on the last order: confirmation, delete, list reopened, repainted.
void BM_DeleteOrder(benchmark::State &state)
{
    Window w;
    for (auto _ : state) {
        w.orders().last();
        w.main.N7Click();
        w.main.repaint();
    }
    state.counters["orders"] = kOrders;
}
BENCHMARK(BM_DeleteOrder)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
