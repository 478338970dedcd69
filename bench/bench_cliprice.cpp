// c_tamrik-cli price as a user waits for it: the whole run of the tool (start,
// database open, reading, pricing and writing every row to /dev/null), with the
// tool's peak resident memory. Making the database and the input file is left out.
//
// BM_PriceMillionRows: 1 000 000 rows against the demo catalogue, for the memory
// that must stay flat however long the input is.
// BM_PriceAgainstCatalogue/lines/catalogue/indexed: lines naming materials and
// paints spread over a catalogue of that many materials and as many paints, in a
// file with the program's indexes (1) or without them (0), as a file of an older
// program or one opened read-only has them.
#include "benchfixture.h"
#include "benchmain.h"
#include "db/database.h"
#include "db/demodata.h"
#include "files/csv.h"
#include "pricing/texttable.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <tuple>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kMillion = 1000000;

const QByteArray kTitleLine =
    "Изделия;Обозн.;Кол.(шт.);Дл.(м);Шир.(м);Тол.(м);Пл.(м2);Ц.(мат.)р.;Ц.(окр.)р.;Материал;мат.обозн.;"
    "мат.тип расц.;мат.расцен. р.;краска;краска обозн.;кр.расценка р.;краска площадь м2;Метод окр.;"
    "кр.стоимость р.\n";

// Lines of the kinds a staircase project holds, by the demo catalogue's names.
const QByteArrayList kLines = {
    "Ступень прямая;СТ-1;2;1,2;0,3;0,04;;;;Фанера 40 мм;;за кв.м;;Лак паркетный полуматовый;;;; Полностью.;\n",
    "Поручень;ПР-1;1;3,5;0,06;0,04;;;;Поручень дуб 60×40;;за пог.м;;Морилка орех;;;; Погонные метры.;\n",
    "Балясина;БЛ-1;12;0,9;0,05;0,05;;;;Балясина бук точёная;;за шт.;;Масло с твёрдым воском;;;; Штучно.;\n",
    "Тетива;ТТ-1;2;4,2;0,3;0,05;;;;Щит дуб 40 мм;;за пог.м;;Морилка орех;;;; Верх, торцы, вылеты.;\n",
};

// The demo database and a million-row project of its names.
struct DemoFiles
{
    DemoFiles()
    {
        database = dir.filePath(QStringLiteral("c_tamrik.db"));
        Database::createFile(database, loadDemoData);
        input = dir.filePath(QStringLiteral("project.csv"));
        QFile file(input);
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write(kTitleLine);
        for (int row = 0; row < kMillion; ++row)
            file.write(kLines.at(row % kLines.size()));
    }
    QTemporaryDir dir;
    QString database;
    QString input;
};

// A catalogue file and a project of `lines` lines over it.
struct CatalogueFiles
{
    CatalogueFiles(int lines, int catalogue, benchfixture::Indexes indexes)
        : file(catalogue, catalogue, indexes), input(dir.filePath(QStringLiteral("project.csv")))
    {
        TextTable table(lines);
        benchfixture::fillProject(table, file);
        QFile out(input);
        if (out.open(QIODevice::WriteOnly))
            out.write(projectToCsv(table));
    }
    benchfixture::CatalogueFile file;
    QTemporaryDir dir;
    QString input;
};

struct Usage
{
    int exit = -1;
    long peakKib = 0;       // resident memory at its highest
    double cpuSeconds = 0;  // user and system time, apart from other programs' load
};

// Runs the tool with its output on /dev/null.
Usage runPrice(const QString &databasePath, const QString &inputPath)
{
    const QByteArray tool = C_TAMRIK_CLI;
    const QByteArray database = databasePath.toLocal8Bit();
    const QByteArray input = inputPath.toLocal8Bit();
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        execl(tool.constData(), tool.constData(), "price", "--db", database.constData(), input.constData(),
              static_cast<char *>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, usage.ru_maxrss,
            seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

void measure(benchmark::State &state, const QString &database, const QString &input, int rows)
{
    Usage most;
    for (auto _ : state) {
        const Usage usage = runPrice(database, input);
        if (usage.exit != 0) {
            state.SkipWithError("c_tamrik-cli price failed");
            break;
        }
        most.peakKib = std::max(most.peakKib, usage.peakKib);
        most.cpuSeconds = std::max(most.cpuSeconds, usage.cpuSeconds);
    }
    state.counters["rows"] = rows;
    state.counters["peak_rss_MiB"] = double(most.peakKib) / 1024;
    state.counters["tool_cpu_s"] = most.cpuSeconds;
}

void BM_PriceMillionRows(benchmark::State &state)
{
    static const DemoFiles files;
    measure(state, files.database, files.input, kMillion);
}
BENCHMARK(BM_PriceMillionRows)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// The files of each size, made once and kept until the program ends.
std::map<std::tuple<int, int, bool>, std::unique_ptr<CatalogueFiles>> &keptFiles()
{
    static std::map<std::tuple<int, int, bool>, std::unique_ptr<CatalogueFiles>> files;
    return files;
}

void BM_PriceAgainstCatalogue(benchmark::State &state)
{
    const int lines = int(state.range(0));
    const int catalogue = int(state.range(1));
    const bool indexed = state.range(2) != 0;
    auto &files = keptFiles()[{lines, catalogue, indexed}];
    if (!files)
        files = std::make_unique<CatalogueFiles>(
            lines, catalogue, indexed ? benchfixture::Indexes::Kept : benchfixture::Indexes::Dropped);
    measure(state, files->file.path(), files->input, lines);
}
BENCHMARK(BM_PriceAgainstCatalogue)
    ->ArgNames({"lines", "catalogue", "indexed"})
    ->Args({10000, 10000, 0})
    ->Args({10000, 10000, 1})
    ->Args({1000, 100000, 0})
    ->Args({1000, 100000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char **argv)
{
    return runBenchmarks<QCoreApplication>(argc, argv, {}, [] { keptFiles().clear(); });
}
