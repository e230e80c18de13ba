// How long the windows built from records take to build: each kind of guide panel over the
// sample's guides (one guide per iteration, in turn), and the item combination grid over the
// sample's items. Built: the constructor alone, as start-up builds the grid and as the strategy
// toolbar builds a panel before it places it; shown: the constructor, then show() and the posted
// events (style, layout, the first paint), as the panel appears on the screen.
//
// The game data and the picture cache come from the sample mirror, served in-process, into a
// temporary working directory; the pictures are read once and then come from the cache.

#include "views/item_grid.h"
#include "views/panels/early_transition_panel.h"
#include "views/panels/item_analysis_panel.h"
#include "views/panels/positioning_board.h"
#include "views/panels/rhythm_panel.h"

#include "mirrored_start_up.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// One start-up's game data and every lineup's guide, from the mirror.
class SampleData {
public:
    SampleData()
    {
        for (const LineSummary& line : m_startUp.state().data.line_list)
            m_guides.push_back(m_startUp.state().data.tft->get_strategy(std::string(line.line_id())));
        m_startUp.server().stop();
        if (m_guides.empty())
            throw std::runtime_error("the sample has no lineups");
    }

    const Catalogue& catalogue() const { return m_startUp.state().data.catalogue; }
    const std::vector<Strategy>& guides() const { return m_guides; }

private:
    MirroredStartUp m_startUp;
    std::vector<Strategy> m_guides;
};

std::unique_ptr<SampleData>& builtGameData()
{
    static std::unique_ptr<SampleData> built;
    return built;
}

const SampleData& gameData()
{
    return *builtGameData();
}

std::string guides()
{
    return std::to_string(gameData().guides().size()) + " guides";
}

using Build = std::function<std::unique_ptr<QDialog>(const Strategy&, const Catalogue&)>;

bool shown(const benchmark::State& run)
{
    return run.range(0) == 1;
}

// Builds one window per iteration, over the guides in turn; the window goes outside the timing.
// The label says what the window is built from.
void runBuilds(benchmark::State& run, const std::string& from, const Build& build)
{
    const SampleData& data = gameData();
    size_t next = 0;
    for (auto _ : run) {
        std::unique_ptr<QDialog> window = build(data.guides()[next++ % data.guides().size()], data.catalogue());
        if (shown(run)) {
            window->show();
            QCoreApplication::sendPostedEvents();
        }
        run.PauseTiming();
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        run.ResumeTiming();
    }
    run.SetLabel(from + (shown(run) ? ", shown" : ", built"));
}

void BM_ZhaoQiGD(benchmark::State& run)
{
    runBuilds(run, guides(),
        [](const Strategy& guide, const Catalogue& catalogue) { return std::make_unique<ZhaoQiGD>(guide, catalogue); });
}
void BM_SoPaiJieZou(benchmark::State& run)
{
    runBuilds(
        run, guides(), [](const Strategy& guide, const Catalogue&) { return std::make_unique<SoPaiJieZou>(guide); });
}
void BM_ZhengRongZW(benchmark::State& run)
{
    runBuilds(run, guides(), [](const Strategy& guide, const Catalogue& catalogue) {
        return std::make_unique<ZhengRongZW>(guide, catalogue);
    });
}
void BM_ZhuangGeiFX(benchmark::State& run)
{
    runBuilds(run, guides(), [](const Strategy& guide, const Catalogue& catalogue) {
        return std::make_unique<ZhuangGeiFX>(guide, catalogue);
    });
}
void BM_ui_zb(benchmark::State& run)
{
    const std::string items = std::to_string(gameData().catalogue().equip.size()) + " items";
    runBuilds(run, items,
        [](const Strategy&, const Catalogue& catalogue) { return std::make_unique<ui_zb>(catalogue.equip); });
}

void windowRuns(benchmark::internal::Benchmark* runs)
{
    runs->ArgName("shown")->Arg(0)->Arg(1)->Repetitions(10)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_ZhaoQiGD)->Apply(windowRuns);
BENCHMARK(BM_SoPaiJieZou)->Apply(windowRuns);
BENCHMARK(BM_ZhengRongZW)->Apply(windowRuns);
BENCHMARK(BM_ZhuangGeiFX)->Apply(windowRuns);
BENCHMARK(BM_ui_zb)->Apply(windowRuns);

// The offscreen platform's notes on every window shown would bury the figures.
void dropQtNotes(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtDebugMsg && type != QtWarningMsg && type != QtInfoMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

int main(int argc, char** argv)
{
    qInstallMessageHandler(dropQtNotes);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    builtGameData() = std::make_unique<SampleData>();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    builtGameData().reset();
    return 0;
}
