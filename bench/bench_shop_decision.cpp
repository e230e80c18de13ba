// The shop watcher's decision in one scan cycle, without the component's calls: the snapshot of
// both lists from the real engine (under its lock), the split of a 5-card OCR result, the
// comparison with the remembered scan, and the decision for each entry, against a 10-name wanted
// list with one name set aside.
//
// Cases: the shop as remembered (the usual cycle: nothing changed since the last purchase), a new
// shop with no wanted card, and a new shop with two wanted cards (both decided as cards to look
// at; the marker search and the clicks that would follow are the component's).

#include "autobuy/auto_o_playing_chess.h"
#include "autobuy/platform.h"
#include "autobuy/shop_scan.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

const std::vector<std::string> wanted = {
    "安妮", "盖伦", "拉克丝", "亚索", "金克斯", "艾克", "锐雯", "波比", "德莱厄斯", "阿狸"};
const std::string setAside = "波比";

// Five cards in OCR order, "name$x$y" joined by "|", as the component returns them.
const std::string noneWanted = "卡莎$480$1040|泰隆$680$1040|薇恩$880$1040|烬$1080$1040|伊泽瑞尔$1280$1040";
const std::string twoWanted = "卡莎$480$1040|亚索$680$1040|薇恩$880$1040|阿狸$1080$1040|伊泽瑞尔$1280$1040";

// The engine as start-up makes it, with no game window; the lists filled as the user would.
class Engine {
public:
    Engine()
        : m_platform(createPlatform({})),
          m_engine(*m_platform.host, *m_platform.clock, *m_platform.warningBox, [](const std::string&) {})
    {
        for (const std::string& name : wanted)
            m_engine.chessAdd(name);
        m_engine.Chess_bn_Add(7); // 波比
    }
    AutoOPlayingChess& operator*() { return m_engine; }

private:
    Platform m_platform;
    AutoOPlayingChess m_engine;
};

Engine& engine()
{
    static Engine built;
    return built;
}

// One cycle's decision; the cards to look at are counted.
int decideCycle(AutoOPlayingChess& atpc, const std::string& ocrText, const std::vector<std::string>& remembered)
{
    const ChessSnapshot lists = atpc.chessSnapshot();
    if (lists.chess.empty())
        return 0;
    const std::vector<std::string> scan = splitScan(ocrText);
    if (scan == remembered)
        return 0;
    int cards = 0;
    for (const std::string& entry : scan) {
        const EntryDecision decision = decideEntry(entry, lists);
        if (decision.kind == EntryDecision::EndPass)
            break;
        if (decision.kind == EntryDecision::LookAtCard)
            ++cards;
        benchmark::DoNotOptimize(decision);
    }
    return cards;
}

void runCycles(
    benchmark::State& run, const std::string& ocrText, const std::vector<std::string>& remembered, int expectedCards)
{
    AutoOPlayingChess& atpc = *engine();
    int cards = 0;
    for (auto _ : run)
        benchmark::DoNotOptimize(cards = decideCycle(atpc, ocrText, remembered));
    if (cards != expectedCards)
        run.SkipWithError("the decision did not find the cards it should");
}

void BM_ShopDecision_unchanged(benchmark::State& run)
{
    runCycles(run, twoWanted, splitScan(twoWanted), 0);
}
void BM_ShopDecision_none_wanted(benchmark::State& run)
{
    runCycles(run, noneWanted, {}, 0);
}
void BM_ShopDecision_two_wanted(benchmark::State& run)
{
    runCycles(run, twoWanted, {}, 2);
}
BENCHMARK(BM_ShopDecision_unchanged)->Repetitions(10)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShopDecision_none_wanted)->Repetitions(10)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShopDecision_two_wanted)->Repetitions(10)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
