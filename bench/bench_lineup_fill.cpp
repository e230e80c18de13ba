// The first fill of the lineup list on the sample's lineups, against the mirror served in-process:
// once with an immediate network and once with 20 ms per request. The fill waits for every guide
// in turn, so the network's share is requests x delay; what lies beyond it is the program's own
// cost (HTTP client, cutting and parsing the guides, building the rows and their cards).
//
// Counters (per fill): requests, network_ms = requests x delay, own_ms = fill time - network_ms.
// The first benchmark fills once with the picture cache still cold, as the program's first opening
// does; the others repeat the fill with the pictures already read.

#include "shell/build_windows.h"
#include "views/lineup_list.h"

#include "mirrored_start_up.h"

#include <QApplication>

#include <benchmark/benchmark.h>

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
// shown with an empty table.
struct FreshShell {
    explicit FreshShell(MirroredStartUp& s)
    {
        state.data.tft = std::make_unique<TFT>(s.http(), s.server().baseUrl(), s.server().baseUrl());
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
    MirroredStartUp& s = site();
    s.server().setDelayPerRequest(delay);

    double ownSeconds = 0;
    double networkSeconds = 0;
    size_t requests = 0;
    for (auto _ : bench) {
        FreshShell shell(s);
        const size_t before = s.server().requests().size();
        const auto start = Clock::now();
        loadingList(*shell.state.windows.squadList);
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        const size_t made = s.server().requests().size() - before;

        bench.SetIterationTime(elapsed);
        requests += made;
        const double network = double(made) * std::chrono::duration<double>(delay).count();
        networkSeconds += network;
        ownSeconds += elapsed - network;
        benchmark::DoNotOptimize(shell.state.guides.strategyS.data());
    }
    s.server().setDelayPerRequest(std::chrono::milliseconds(0));

    const auto perFill = benchmark::Counter::kAvgIterations;
    bench.counters["requests"] = benchmark::Counter(double(requests), perFill);
    bench.counters["network_ms"] = benchmark::Counter(networkSeconds * 1000, perFill);
    bench.counters["own_ms"] = benchmark::Counter(ownSeconds * 1000, perFill);
}

// Registered first, so it is the process's first fill: every member picture is read from disk.
BENCHMARK(BM_LineupFill)->Name("BM_LineupFill/cold_pictures")->Arg(0)->Iterations(1)->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineupFill)->ArgName("delay_ms")->Arg(0)->Arg(20)->Iterations(3)->Repetitions(7)
    ->ReportAggregatesOnly(true)->UseManualTime()->Unit(benchmark::kMillisecond);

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
