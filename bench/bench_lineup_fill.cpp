// The first fill of the lineup list on the sample's lineups, against the mirror served in-process:
// with an immediate network and with 20 ms per request, the guides fetched one at a time and 8 at
// once. The guides come on a worker thread while the event loop runs; the time is from the call
// to the last row, and a 1 ms timer on the GUI thread shows how long the event loop was kept
// from running at most (the building of the rows and their cards).
//
// Counters (per fill): requests; network_ms = requests x delay, the wait of one guide after
// another; longest_gap_ms, the longest time between two ticks of the timer (or from the call to
// the first tick).
// The first benchmark fills once with the picture cache still cold, as the program's first opening
// does; the others repeat the fill with the pictures already read.

#include "shell/build_windows.h"
#include "views/lineup_list.h"

#include "mirrored_start_up.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace {

using Clock = std::chrono::steady_clock;

// The mirror, the HTTP client and one start-up's worth of game data, shared by every fill.
MirroredStartUp& site()
{
    static MirroredStartUp instance;
    return instance;
}

// A shell as start-up leaves it: the catalogue and lineup list loaded, the list window built and
// shown with an empty table; its client fetches this many guides at once.
struct FreshShell {
    FreshShell(MirroredStartUp& s, size_t parallel)
    {
        state.data.tft =
            std::make_unique<TFT>(s.http(), s.server().baseUrl(), s.server().baseUrl(), DataSet{}, nullptr, parallel);
        state.data.catalogue = s.state().data.catalogue;
        state.data.line_list = s.state().data.line_list;
        buildToolbarStandIn(state, {500, 40});
        buildStrategyToolbar(state);
        buildLineupList(state);
        state.windows.squadList->show();
    }
    ShellState state;
};

void BM_LineupFill(benchmark::State& bench)
{
    const std::chrono::milliseconds delay(bench.range(0));
    const size_t parallel = size_t(bench.range(1));
    MirroredStartUp& s = site();
    s.server().setDelayPerRequest(delay);

    double networkSeconds = 0;
    double longestGap = 0;
    size_t requests = 0;
    for (auto _ : bench) {
        FreshShell shell(s, parallel);
        const size_t before = s.server().requests().size();
        QEventLoop loop;
        QTimer ticks;
        ticks.setInterval(1);
        auto lastTick = Clock::now();
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            const auto now = Clock::now();
            longestGap = std::max(longestGap, std::chrono::duration<double>(now - lastTick).count());
            lastTick = now;
        });
        ticks.start();
        const auto start = Clock::now();
        lastTick = start;
        bool filled = false;
        if (!loadingList(*shell.state.windows.squadList, [&] {
                filled = true;
                loop.quit();
            }))
            throw std::runtime_error("the lineup list did not start filling");
        if (!filled)
            loop.exec();
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        ticks.stop();
        const size_t made = s.server().requests().size() - before;

        bench.SetIterationTime(elapsed);
        requests += made;
        networkSeconds += double(made) * std::chrono::duration<double>(delay).count();
        benchmark::DoNotOptimize(shell.state.guides.strategyS.data());
    }
    s.server().setDelayPerRequest(std::chrono::milliseconds(0));

    const auto perFill = benchmark::Counter::kAvgIterations;
    bench.counters["requests"] = benchmark::Counter(double(requests), perFill);
    bench.counters["network_ms"] = benchmark::Counter(networkSeconds * 1000, perFill);
    bench.counters["longest_gap_ms"] = benchmark::Counter(longestGap * 1000);
}

// Registered first, so it is the process's first fill: every member picture is read from disk.
BENCHMARK(BM_LineupFill)
    ->Name("BM_LineupFill/cold_pictures")
    ->Args({0, 8})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineupFill)
    ->ArgNames({"delay_ms", "parallel"})
    ->ArgsProduct({{0, 20}, {1, 8}})
    ->Iterations(3)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

// The offscreen platform's notes on every window shown would bury the figures.
void dropQtWarnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtDebugMsg && type != QtWarningMsg && type != QtInfoMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

int main(int argc, char** argv)
{
    qInstallMessageHandler(dropQtWarnings);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
