// The order specification commands as the main window runs them, with the
// confirmation answered at once: entering a project of N priced lines into an
// order, deleting one line of an N-line specification, and deleting a batch of N
// ticked lines, each with the order's totals, the lists read again and the
// windows repainted. The database holds 1 000 orders. Not timed: the user's
// reading of the boxes, and for the batch the filling and ticking of its list.
#include "benchmain.h"
#include "benchwindows.h"
#include "db/database.h"
#include "db/maindata.h"
#include "db/orderstatements.h"
#include "specification/packetdelform.h"
#include "specification/specificationpanel.h"
#include "widgets/projectgrid.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const QString kStamp = QStringLiteral("2026_12_12_10_00");
constexpr qint64 kOrder = 500;
constexpr int kOrders = 1000;

// A priced line as the project and the stored specification hold it.
QStringList lineCells(int i)
{
    return {QStringLiteral("Ступень %1").arg(i),
            QStringLiteral("СТ-%1").arg(i),
            QString::number(1 + i % 12),
            QStringLiteral("1,2"),
            QStringLiteral("0,3"),
            QStringLiteral("0,04"),
            QStringLiteral("0,72"),
            QStringLiteral("1\u00A0%1,00").arg(i % 1000, 3, 10, QChar('0')),
            QStringLiteral("1\u00A0984,50"),
            QStringLiteral("Фанера 40 мм"),
            QStringLiteral("ФСФ"),
            QStringLiteral("за кв.м"),
            QStringLiteral("900,00"),
            QStringLiteral("Лак паркетный"),
            QStringLiteral("ЛП"),
            QStringLiteral("200"),
            QStringLiteral("1,68"),
            QStringLiteral(" Полностью."),
            QStringLiteral("336,%1").arg(i % 100, 2, 10, QChar('0'))};
}

// The main window and the batch window over a database of 1 000 orders, shown.
// The program folder, made before the windows over it and removed after them.
struct TemporaryFolder
{
    QTemporaryDir dir;
};

class Windows : private TemporaryFolder, public MainWindowFixture<ConfirmingDialogs>
{
public:
    Windows() : MainWindowFixture(dir.path() + QLatin1Char('/'), kStamp), batch(context)
    {
        QObject::connect(main.specification, &SpecificationPanel::batchDeletionRequested, &batch, &PacketDelForm::fill);
        QSqlQuery query(data.db.connection());
        data.db.connection().transaction();
        query.prepare(
            QStringLiteral("insert into torder (id,forder_fio,forder_create,forder_price0,forder_price,"
                           "forder_price1) values (?,?,?,'','','')"));
        for (int id = 1; id <= kOrders; ++id) {
            query.bindValue(0, id);
            query.bindValue(1, QStringLiteral("Заказчик %1").arg(id));
            query.bindValue(2, kStamp);
            query.exec();
        }
        data.db.connection().commit();
        data.orders.reopen();
        data.orders.locate(QStringLiteral("id"), QString::number(kOrder), List::Match::Exact);
        show();
    }

    SpecificationPanel &panel() { return *main.specification; }

    // Stores n lines into the order behind the windows.
    void storeLines(int n)
    {
        QSqlDatabase db = data.db.connection();
        db.transaction();
        QSqlQuery query(db);
        query.prepare(orderstatements::kInsertLine);
        for (int i = 0; i < n; ++i) {
            const QStringList cells = lineCells(i);
            for (int c = 0; c < cells.size(); ++c)
                query.bindValue(c, cells.at(c));
            query.bindValue(cells.size(), kOrder);
            query.exec();
        }
        db.commit();
    }

    void removeLines()
    {
        QSqlQuery query(data.db.connection());
        query.prepare(QStringLiteral("delete from tnomenkl"));
        query.exec();
    }

    void check(benchmark::State &state)
    {
        if (!dialogs.failure.isEmpty())
            state.SkipWithError(dialogs.failure.toStdString().c_str());
    }

    PacketDelForm batch;
};

void BM_EnterAllLinesIntoOrder(benchmark::State &state)
{
    const int lines = int(state.range(0));
    Windows w;
    // The order's specification was shown once, so its list is open.
    w.panel().BitBtn1->click();
    w.panel().BitBtn7->click();
    ProjectGrid &grid = *w.panel().hyprgrd1;
    grid.setRowCount(lines + 1);
    for (int row = 1; row <= lines; ++row) {
        const QStringList cells = lineCells(row);
        for (int c = 0; c < cells.size(); ++c)
            grid.setCell(c, row, cells.at(c));
    }
    w.panel().btn_add_order->setEnabled(true);
    QApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        w.removeLines();
        state.ResumeTiming();
        w.panel().btn_add_order->click();
        QApplication::processEvents();
    }
    w.check(state);
    if (w.data.orderLines.recordCount() != lines)
        state.SkipWithError("the lines were not stored");
    state.SetItemsProcessed(state.iterations() * lines);
}

void BM_DeleteOneLineOfSpecification(benchmark::State &state)
{
    const int lines = int(state.range(0));
    Windows w;
    w.storeLines(lines);
    w.panel().BitBtn1->click();
    QApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        // Back to N lines, the middle one current.
        w.storeLines(lines - w.data.orderLines.recordCount());
        w.data.orderLines.reopen();
        w.data.orderLines.setRow(lines / 2);
        QApplication::processEvents();
        state.ResumeTiming();
        w.panel().N11->trigger();
        QApplication::processEvents();
    }
    w.check(state);
    if (w.data.orderLines.recordCount() != lines - 1)
        state.SkipWithError("the line was not deleted");
}

void BM_BatchDeleteTickedLines(benchmark::State &state)
{
    const int lines = int(state.range(0));
    Windows w;
    w.panel().BitBtn1->click();
    for (auto _ : state) {
        state.PauseTiming();
        w.storeLines(lines);
        w.data.orderLines.reopen();
        w.panel().N9->trigger();
        for (int i = 0; i < w.batch.chklst1->count(); ++i)
            w.batch.chklst1->item(i)->setCheckState(Qt::Checked);
        QApplication::processEvents();
        state.ResumeTiming();
        w.batch.btn1->click();
        QApplication::processEvents();
    }
    w.check(state);
    if (w.data.orderLines.recordCount() != 0)
        state.SkipWithError("the lines were not deleted");
    state.SetItemsProcessed(state.iterations() * lines);
}

}  // namespace

BENCHMARK(BM_EnterAllLinesIntoOrder)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteOneLineOfSpecification)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BatchDeleteTickedLines)->Arg(1000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
