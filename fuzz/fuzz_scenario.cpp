// The simulated game's scenario: the input is a scenario file. It is either refused with
// ScenarioError or read, and then played for a while (each window's appearance, its binds, a few
// shops with OCR, the marker search and a click on every card, and its going) so that whatever
// values the reading let through meet the game that uses them.

#include "autobuy/component/simulated/scenario.h"
#include "autobuy/component/simulated/simulated_game.h"

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>

namespace {

constexpr size_t playedWindows = 4;
constexpr size_t playedShops = 6;
constexpr int playedBinds = 3;

const std::string gameProcess = "League of Legends.exe";
const std::string gameWindowClass = "RiotWindowClass";

// A clock that stands still until the player moves it.
class ManualClock final : public Clock {
public:
    TimePoint now() override { return TimePoint{} + m_at; }
    void sleep(Duration d, std::stop_token) override { m_at += d; }
    void set(Duration at) { m_at = at; }
    Duration at() const { return m_at; }

private:
    Duration m_at{};
};

std::filesystem::path g_dictionary;

void removeDictionary()
{
    std::error_code ignored;
    std::filesystem::remove(g_dictionary, ignored);
}

// Every word OCR may read off the scenario's cards, one per line, as the dictionary holds them.
void writeDictionary(const Scenario& scenario)
{
    std::ofstream out(g_dictionary, std::ios::binary | std::ios::trunc);
    for (const Shop& shop : scenario.shops) {
        for (const std::optional<ShopCard>& card : shop.cards) {
            if (card)
                out << card->ocrName << '\n';
        }
    }
}

void playShop(SimulatedGame& game, const Scenario& scenario)
{
    const long width = scenario.clientWidth;
    const long height = scenario.clientHeight;
    (void)game.OcrEx(0, 0, width, height, "ffffff-060606", 0.9);
    (void)game.FindPic(0, 0, width, height, "data\\img\\tx.bmp", "050505", 0.6, 0);
    for (int slot = 0; slot < 5; ++slot) {
        const PixelRect card = ShopLayout(width, height).card(slot);
        game.LockInput(1);
        game.MoveTo(card.left + (card.right - card.left) / 2, card.top + (card.bottom - card.top) / 2);
        game.LeftClick();
        game.LockInput(0);
    }
}

void play(SimulatedGame& game, const Scenario& scenario, ManualClock& clock)
{
    for (size_t w = 0; w < std::min(scenario.windows.size(), playedWindows); ++w) {
        const GameWindow& window = scenario.windows[w];
        clock.set(window.appears);
        const long handle = game.FindWindowByProcess(gameProcess, gameWindowClass, "");
        for (int attempt = 0;
             attempt < playedBinds && game.BindWindowEx(handle, "dx2", "dx.mouse.position.lock.api|dx.mouse.api",
                                          "normal", "dx.public.active.api", 0) != 1;
             ++attempt) {}
        (void)game.GetClientSize(handle);
        for (size_t s = 0; s < std::min(scenario.shops.size(), playedShops); ++s) {
            playShop(game, scenario);
            if (scenario.shops[s].roll == Roll::After)
                clock.set(clock.at() + scenario.shops[s].rollAfter);
        }
        if (window.goes)
            clock.set(*window.goes);
        (void)game.FindWindowByProcess(gameProcess, gameWindowClass, "");
        game.UnBindWindow();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_dictionary =
        std::filesystem::temp_directory_path() / ("zandrel-fuzz-scenario-" + std::to_string(getpid()) + ".txt");
    std::atexit(removeDictionary);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Scenario scenario;
    try {
        scenario = parseScenario(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const ScenarioError&) {
        return 0;
    }
    writeDictionary(scenario);
    ManualClock clock;
    SimulatedGame game(scenario, clock);
    game.SetDict(0, g_dictionary.string());
    play(game, scenario, clock);
    return 0;
}
