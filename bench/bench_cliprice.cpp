// c_tamrik-cli price over a project table of 1 000 000 rows against the demo
// catalogue: the whole run of the tool as a user waits for it (start, database
// open, reading, pricing and writing every row to /dev/null), with the tool's
// peak resident memory. Making the input file is left out.
#include "benchmain.h"
#include "db/database.h"
#include "db/demodata.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kRows = 1000000;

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

struct Files
{
    Files()
    {
        database = dir.filePath(QStringLiteral("c_tamrik.db"));
        Database::createFile(database, loadDemoData);
        input = dir.filePath(QStringLiteral("project.csv"));
        QFile file(input);
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write(kTitleLine);
        for (int row = 0; row < kRows; ++row)
            file.write(kLines.at(row % kLines.size()));
    }
    QTemporaryDir dir;
    QString database;
    QString input;
};

struct Usage
{
    int exit = -1;
    long peakKib = 0;       // resident memory at its highest
    double cpuSeconds = 0;  // user and system time, apart from other programs' load
};

// Runs the tool with its output on /dev/null.
Usage runPrice(const Files &files)
{
    const QByteArray tool = C_TAMRIK_CLI;
    const QByteArray database = files.database.toLocal8Bit();
    const QByteArray input = files.input.toLocal8Bit();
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

void BM_PriceMillionRows(benchmark::State &state)
{
    static const Files files;
    Usage most;
    for (auto _ : state) {
        const Usage usage = runPrice(files);
        if (usage.exit != 0) {
            state.SkipWithError("c_tamrik-cli price failed");
            break;
        }
        most.peakKib = std::max(most.peakKib, usage.peakKib);
        most.cpuSeconds = std::max(most.cpuSeconds, usage.cpuSeconds);
    }
    state.counters["rows"] = kRows;
    state.counters["peak_rss_MiB"] = double(most.peakKib) / 1024;
    state.counters["tool_cpu_s"] = most.cpuSeconds;
}
BENCHMARK(BM_PriceMillionRows)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char **argv)
{
    return runBenchmarks<QCoreApplication>(argc, argv);
}
