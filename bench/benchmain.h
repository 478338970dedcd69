#pragma once

#include <QApplication>
#include <benchmark/benchmark.h>

#include <functional>
#include <type_traits>

// The main() of every benchmark program: the application (offscreen for one
// with widgets), Google Benchmark's own arguments (an unknown one ends the
// program with 1), then the benchmarks the command line names. setUp runs once
// the application exists; dropKept runs after the last benchmark while the
// application is still there, for what the benchmarks keep between runs
// (windows and files made once per size).
template <class Application = QApplication>
int runBenchmarks(int argc, char **argv, const std::type_identity_t<std::function<void(Application &)>> &setUp = {},
                  const std::function<void()> &dropKept = {})
{
    if constexpr (std::is_base_of_v<QGuiApplication, Application>)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    if (setUp)
        setUp(app);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (dropKept)
        dropKept();
    return 0;
}
