// c_tamrik-cli print of an order of 1 000 lines to each format: the whole run of
// the tool as a user waits for it (start, database open, template read, layout and
// the file written). Making the database is left out.
#include "benchmain.h"
#include "db/database.h"
#include "db/demodata.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kLines = 1000;
const char *const kFormats[] = {"pdf", "xlsx", "odt", "rtf"};

// The demo catalogue's second order with 1 000 lines of the kinds it holds.
struct Files
{
    Files()
    {
        database = dir.filePath(QStringLiteral("c_tamrik.db"));
        // The callback fills the new file after the demo data is loaded, so order 2 and its lines
        // exist before being copied into order 3.
        Database::createFile(database, [](const QSqlDatabase &db) {
            loadDemoData(db);
            QSqlQuery copy(db);
            // Prepared once and run once per line: it copies one line of order 2 into order 3,
            // with a number appended to the product name.
            copy.prepare(QStringLiteral(
                "insert into tnomenkl (fnomenkl_product_name, fnomenkl_product_sign, fnomenkl_sum_mat, "
                "fnomenkl_sum_paint, fnomenkl_l, fnomenkl_w, fnomenkl_t, fnomenkl_material_name, fnomenkl_paint_name, "
                "fnomenkl_paint_sign, fnomenkl_quantity, fnomenkl_sum_all, fnomenkl_paint_price_type, fnomenkl_forder) "
                "select fnomenkl_product_name || ' ' || ?, fnomenkl_product_sign, fnomenkl_sum_mat, "
                "fnomenkl_sum_paint, "
                "fnomenkl_l, fnomenkl_w, fnomenkl_t, fnomenkl_material_name, fnomenkl_paint_name, fnomenkl_paint_sign, "
                "fnomenkl_quantity, fnomenkl_sum_all, fnomenkl_paint_price_type, 3 from tnomenkl "
                "where fnomenkl_forder = 2 order by id limit 1 offset ?"));
            // The header row of order 3 is a copy of order 2's, so the tool's "--order 3" finds an
            // order with all its fields filled.
            QSqlQuery(db).exec(
                QStringLiteral("insert into torder select 3, forder_FIO, forder_price0, forder_price, forder_sign, "
                               "forder_comment, forder_create, forder_phone, forder_addresse, forder_podbor_paint, "
                               "forder_design, forder_fitting, forder_delivery, forder_date, forder_manager, "
                               "forder_price1 from torder where id = 2"));
            // For example, i = 0 binds suffix 1 and offset 0 (the first line of order 2 by id),
            // and i = 1 binds suffix 2 and offset 1 (the second line), so order 3 alternates
            // between those two lines.
            for (int i = 0; i < kLines; ++i) {
                copy.bindValue(0, i + 1);
                copy.bindValue(1, i % 2);
                copy.exec();
            }
        });
    }
    // Holds the database and every printed file; because the Files object is static, it lasts
    // until the program ends.
    QTemporaryDir dir;
    QString database;
};

struct Usage
{
    int exit = -1;
    double cpuSeconds = 0;  // user and system time, apart from other programs' load
};

// Each run writes order.<format> into the same folder, replacing the previous run's file.
Usage runPrint(const Files &files, const char *format)
{
    const QByteArray tool = C_TAMRIK_CLI;
    const QByteArray database = files.database.toLocal8Bit();
    const QByteArray option = QByteArray("--") + format;
    const QByteArray out = files.dir.filePath(QStringLiteral("order.") + QLatin1String(format)).toLocal8Bit();
    const QByteArray templatePath = C_TAMRIK_TEMPLATE;
    const pid_t pid = fork();
    if (pid == 0) {
        execl(tool.constData(), tool.constData(), "print", "--db", database.constData(), "--order", "3", "--template",
              templatePath.constData(), option.constData(), out.constData(), static_cast<char *>(nullptr));
        // execl returns only if the tool could not be started; exit code 127 then makes the
        // benchmark skip with an error.
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    // A tool ended by a signal reports -1, which counts as a failure.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

void BM_PrintThousandLines(benchmark::State &state)
{
    // Built on the first call, before the timed loop, and shared by all four formats.
    static const Files files;
    const char *format = kFormats[state.range(0)];
    state.SetLabel(format);
    double cpu = 0;
    int runs = 0;
    for (auto _ : state) {
        const Usage usage = runPrint(files, format);
        if (usage.exit != 0) {
            state.SkipWithError("c_tamrik-cli print failed");
            break;
        }
        cpu += usage.cpuSeconds;
        ++runs;
    }
    state.counters["lines"] = kLines;
    // Mean CPU time per run; it is 0 if the first run failed.
    state.counters["tool_cpu_s"] = runs > 0 ? cpu / runs : 0;
}
// Real time is measured because the work runs in the child process while this one only waits for
// it.
BENCHMARK(BM_PrintThousandLines)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char **argv)
{
    return runBenchmarks<QCoreApplication>(argc, argv);
}
