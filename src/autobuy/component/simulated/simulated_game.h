#pragma once
// A game client and screen-automation component in one, for machines without the real ones: it
// answers every operation the engine calls as the engine relies on, plays a Scenario on the given
// clock (virtual time in tests, real time in the demo), and keeps a record of what happened.

#include "autobuy/clock.h"
#include "autobuy/component/dm_component.h"
#include "autobuy/component/simulated/scenario.h"
#include "autobuy/log_sink.h"

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

// A rectangle in client pixels: left and top inside, right and bottom just outside.
struct PixelRect {
    long left = 0;
    long top = 0;
    long right = 0;
    long bottom = 0;
};

// How far the game draws one card from its place: its paddings drift by a few pixels.
struct CardShift {
    long dx = 0;
    long dy = 0;
};

// Where the simulated shop draws its five cards along the bottom of the client area, as the game
// does at any size: drawn for 1920x1080 (the names in the lowest 50 pixels, the chosen-champion
// marker near a card's top-left corner) and scaled by the height at 16:9 and wider (centred, with
// a pillar on each side), by the width when narrower (anchored at the bottom).
class ShopLayout {
public:
    ShopLayout(long clientWidth, long clientHeight);

    PixelRect card(int slot, CardShift shift = {}) const;
    PixelRect name(int slot, CardShift shift = {}) const; // OCR gives its top-left corner
    PixelRect marker(int slot, CardShift shift = {}) const; // FindPic gives its top-left corner
    double scale() const { return m_scale; }

private:
    // A rectangle given in 1080p pixels, at this size.
    PixelRect drawn(long left, long top, long right, long bottom, CardShift shift) const;

    long m_height;
    double m_scale;
    long m_pillar;
};

// One BindWindowEx call.
struct BindAttempt {
    Clock::Duration at{};
    long hwnd = 0;
    bool bound = false;
};

// One LeftClick, with the input lock's state at that moment and the champion it bought (empty when
// it bought nothing).
struct Click {
    Clock::Duration at{};
    long x = 0;
    long y = 0;
    bool inputLocked = false;
    std::string bought;
};

// What happened, in order; times are since the simulation started.
struct GameRecord {
    std::vector<BindAttempt> binds;
    std::vector<Click> clicks;
    std::vector<Clock::Duration> unbinds; // releases of a binding

    std::vector<Click> purchases() const; // the clicks that bought a card
};

// The game of one scenario. Thread-safe. Each event is also written to the log sink, when given,
// as a line that starts with "模拟游戏:".
class SimulatedGame final : public DmComponent {
public:
    SimulatedGame(Scenario scenario, Clock& clock, LogSink log = {});

    // Reads the dictionary file: one word per line (UTF-8). A missing file gives an empty
    // dictionary and 0. OCR reads only words of dictionary 0.
    long SetDict(long index, const std::string& file) override;
    long SetShowErrorMsg(long show) override;
    long FindWindowByProcess(
        const std::string& processName, const std::string& className, const std::string& title) override;
    long BindWindowEx(long hwnd, const std::string& display, const std::string& mouse, const std::string& keypad,
        const std::string& publicDesc, long mode) override;
    long SetMouseDelay(const std::string& type, long delay) override;
    ClientSize GetClientSize(long hwnd) override;
    std::string OcrEx(long x1, long y1, long x2, long y2, const std::string& colorFormat, double sim) override;
    PicMatch FindPic(long x1, long y1, long x2, long y2, const std::string& picName, const std::string& deltaColor,
        double sim, long dir) override;
    long LockInput(long lock) override;
    long MoveTo(long x, long y) override;
    long LeftClick() override;
    long UnBindWindow() override;

    GameRecord record() const;
    bool inputLocked() const;
    // Where the card in the slot of the present shop is drawn now, drift and all.
    PixelRect cardPlace(int slot) const;

private:
    Clock::Duration elapsed() const;
    ShopLayout layout() const; // at the present window's present size
    CardShift shiftOf(int slot) const; // of the card in that slot of the present shop
    void catchUp();
    void showShop(size_t index, Clock::Duration at);
    bool boundToLiveWindow() const;
    void note(const std::string& what, Clock::Duration at) const;

    const Scenario m_scenario;
    Clock& m_clock;
    const LogSink m_log;
    const Clock::TimePoint m_start;

    mutable std::mutex m_lock;
    std::map<long, std::set<std::string>> m_dictionaries;
    std::optional<size_t> m_window; // the window whose game is on, as of the last catch-up
    size_t m_shopIndex = 0; // past the last shop: an empty shop
    long m_clientWidth = 0; // the present window's client size, as of the last catch-up
    long m_clientHeight = 0;
    Clock::Duration m_shopSince{};
    std::array<std::optional<ShopCard>, 5> m_slots;
    int m_bindAttempts = 0;
    long m_boundHandle = 0;
    bool m_inputLocked = false;
    long m_mouseX = 0;
    long m_mouseY = 0;
    GameRecord m_record;
};
