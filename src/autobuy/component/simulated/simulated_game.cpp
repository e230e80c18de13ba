#include "autobuy/component/simulated/simulated_game.h"

#include "common/diag.h"
#include "common/trimmed.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>

namespace {

const std::string gameProcess = "League of Legends.exe";
const std::string gameWindowClass = "RiotWindowClass";
const std::string gameWindowTitle = "League of Legends (TM) Client";

// The shop at 1920x1080: cards 195 wide, 205 high, on the bottom edge, 200 apart.
constexpr long firstCardLeft = 475;
constexpr long cardPitch = 200;
constexpr long cardWidth = 195;
constexpr long cardHeight = 205;

bool inside(const PixelRect& box, long x1, long y1, long x2, long y2)
{
    return box.left >= x1 && box.top >= y1 && box.right - 1 <= x2 && box.bottom - 1 <= y2;
}

bool hits(const PixelRect& box, long x, long y)
{
    return x >= box.left && x < box.right && y >= box.top && y < box.bottom;
}

std::string secondsText(Clock::Duration at)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1fs", std::chrono::duration<double>(at).count());
    return text;
}

} // namespace

ShopLayout::ShopLayout(long clientWidth, long clientHeight) : m_height(clientHeight)
{
    const bool wide = clientWidth * 9 >= clientHeight * 16;
    m_scale = wide ? double(clientHeight) / 1080.0 : double(clientWidth) / 1920.0;
    m_pillar = wide ? std::lround((double(clientWidth) - 1920.0 * m_scale) / 2.0) : 0;
}

PixelRect ShopLayout::drawn(long left, long top, long right, long bottom, CardShift shift) const
{
    const auto x = [this, shift](long at) { return m_pillar + std::lround(double(at) * m_scale) + shift.dx; };
    const auto y = [this, shift](long at) { return m_height - std::lround(double(1080 - at) * m_scale) + shift.dy; };
    return {x(left), y(top), x(right), y(bottom)};
}

PixelRect ShopLayout::card(int slot, CardShift shift) const
{
    const long left = firstCardLeft + cardPitch * slot;
    return drawn(left, 1080 - cardHeight, left + cardWidth, 1080, shift);
}

PixelRect ShopLayout::name(int slot, CardShift shift) const
{
    const long left = firstCardLeft + cardPitch * slot;
    return drawn(left + 35, 1080 - 35, left + 135, 1080 - 15, shift);
}

PixelRect ShopLayout::marker(int slot, CardShift shift) const
{
    const long left = firstCardLeft + cardPitch * slot;
    const long top = 1080 - cardHeight;
    return drawn(left + 10, top + 15, left + 30, top + 35, shift);
}

std::vector<Click> GameRecord::purchases() const
{
    std::vector<Click> bought;
    std::copy_if(clicks.begin(), clicks.end(), std::back_inserter(bought),
        [](const Click& click) { return !click.bought.empty(); });
    return bought;
}

SimulatedGame::SimulatedGame(Scenario scenario, Clock& clock, LogSink log)
    : m_scenario(std::move(scenario)), m_clock(clock), m_log(std::move(log)), m_start(clock.now())
{
}

Clock::Duration SimulatedGame::elapsed() const
{
    return m_clock.now() - m_start;
}

ShopLayout SimulatedGame::layout() const
{
    return ShopLayout(m_clientWidth, m_clientHeight);
}

// Each card of each shop of each game drifts its own way, the same at every look.
CardShift SimulatedGame::shiftOf(int slot) const
{
    const long jitter = m_scenario.jitter;
    if (jitter == 0)
        return {};
    std::uint64_t h =
        (std::uint64_t(m_window.value_or(0)) << 40) ^ (std::uint64_t(m_shopIndex) << 8) ^ std::uint64_t(slot);
    h = (h ^ (h >> 33)) * 0xff51afd7ed558ccdULL;
    h = (h ^ (h >> 33)) * 0xc4ceb9fe1a85ec53ULL;
    h ^= h >> 33;
    const auto span = std::uint64_t(2 * jitter + 1);
    return {long(h % span) - jitter, long((h / span) % span) - jitter};
}

// The scenario is played lazily: each call first brings the window and the shop up to the present.
void SimulatedGame::catchUp()
{
    const Clock::Duration now = elapsed();
    std::optional<size_t> window;
    for (size_t i = 0; i < m_scenario.windows.size(); ++i) {
        const GameWindow& w = m_scenario.windows[i];
        if (w.appears <= now && (!w.goes || now < *w.goes))
            window = i;
    }
    if (window != m_window) {
        if (m_window) {
            const GameWindow& gone = m_scenario.windows[*m_window];
            note("窗口关闭 " + std::to_string(gone.handle), *gone.goes);
        }
        m_window = window;
        if (m_window) {
            const GameWindow& appeared = m_scenario.windows[*m_window];
            note("窗口出现 " + std::to_string(appeared.handle), appeared.appears);
            showShop(0, appeared.appears);
        }
    }
    if (!m_window)
        return;
    const GameWindow& present = m_scenario.windows[*m_window];
    m_clientWidth = present.clientWidth.value_or(m_scenario.clientWidth);
    m_clientHeight = present.clientHeight.value_or(m_scenario.clientHeight);
    for (const ClientResize& resize : present.resized) {
        if (resize.at <= now) {
            m_clientWidth = resize.width;
            m_clientHeight = resize.height;
        }
    }
    while (m_shopIndex < m_scenario.shops.size()) {
        const Shop& shop = m_scenario.shops[m_shopIndex];
        if (shop.roll != Roll::After || now < m_shopSince + shop.rollAfter)
            break;
        showShop(m_shopIndex + 1, m_shopSince + shop.rollAfter);
    }
}

void SimulatedGame::showShop(size_t index, Clock::Duration at)
{
    m_shopIndex = index;
    m_shopSince = at;
    m_slots = index < m_scenario.shops.size() ? m_scenario.shops[index].cards : decltype(m_slots){};
    std::vector<std::string> cards;
    for (const std::optional<ShopCard>& card : m_slots)
        cards.push_back(!card ? "空" : card->chosen ? card->name + "(天选)" : card->name);
    note("商店 " + std::to_string(index + 1) + " " + diag::names(cards), at);
}

bool SimulatedGame::boundToLiveWindow() const
{
    return m_boundHandle != 0 && m_window && m_scenario.windows[*m_window].handle == m_boundHandle;
}

void SimulatedGame::note(const std::string& what, Clock::Duration at) const
{
    if (m_log)
        m_log("模拟游戏: " + what + " " + secondsText(at));
}

long SimulatedGame::SetDict(long index, const std::string& file)
{
    std::lock_guard<std::mutex> hold(m_lock);
    std::set<std::string>& words = m_dictionaries[index];
    words.clear();
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return 0;
    for (std::string line; std::getline(in, line);) {
        if (std::string word = trimmed(line); !word.empty())
            words.insert(std::move(word));
    }
    return 1;
}

long SimulatedGame::SetShowErrorMsg(long)
{
    return 1;
}

long SimulatedGame::FindWindowByProcess(
    const std::string& processName, const std::string& className, const std::string& title)
{
    std::lock_guard<std::mutex> hold(m_lock);
    catchUp();
    const bool matches =
        processName == gameProcess && className == gameWindowClass && gameWindowTitle.find(title) != std::string::npos;
    return matches && m_window ? m_scenario.windows[*m_window].handle : 0;
}

long SimulatedGame::BindWindowEx(
    long hwnd, const std::string&, const std::string&, const std::string&, const std::string&, long)
{
    std::lock_guard<std::mutex> hold(m_lock);
    catchUp();
    const Clock::Duration now = elapsed();
    ++m_bindAttempts;
    const bool bound =
        m_bindAttempts > m_scenario.failingBinds && m_window && m_scenario.windows[*m_window].handle == hwnd;
    if (bound)
        m_boundHandle = hwnd;
    m_record.binds.push_back({now, hwnd, bound});
    note((bound ? "绑定成功 " : "绑定失败 ") + std::to_string(hwnd), now);
    return bound ? 1 : 0;
}

long SimulatedGame::SetMouseDelay(const std::string&, long)
{
    return 1;
}

ClientSize SimulatedGame::GetClientSize(long hwnd)
{
    std::lock_guard<std::mutex> hold(m_lock);
    catchUp();
    if (!m_window || m_scenario.windows[*m_window].handle != hwnd)
        return {0, 0, 0};
    return {1, m_clientWidth, m_clientHeight};
}

std::string SimulatedGame::OcrEx(long x1, long y1, long x2, long y2, const std::string&, double)
{
    std::lock_guard<std::mutex> hold(m_lock);
    catchUp();
    if (!boundToLiveWindow())
        return {};
    const auto dictionary = m_dictionaries.find(0);
    const ShopLayout shop = layout();
    std::string text;
    for (int slot = 0; slot < static_cast<int>(m_slots.size()); ++slot) {
        const std::optional<ShopCard>& card = m_slots[static_cast<size_t>(slot)];
        const PixelRect name = shop.name(slot, shiftOf(slot));
        if (!card || !inside(name, x1, y1, x2, y2) || dictionary == m_dictionaries.end() ||
            !dictionary->second.contains(card->ocrName))
            continue;
        if (!text.empty())
            text += '|';
        text += card->ocrName + '$' + std::to_string(name.left) + '$' + std::to_string(name.top);
    }
    return text;
}

PicMatch SimulatedGame::FindPic(
    long x1, long y1, long x2, long y2, const std::string&, const std::string&, double, long)
{
    std::lock_guard<std::mutex> hold(m_lock);
    catchUp();
    if (!boundToLiveWindow())
        return {};
    const ShopLayout shop = layout();
    for (int slot = 0; slot < static_cast<int>(m_slots.size()); ++slot) {
        const std::optional<ShopCard>& card = m_slots[static_cast<size_t>(slot)];
        const PixelRect marker = shop.marker(slot, shiftOf(slot));
        if (card && card->chosen && inside(marker, x1, y1, x2, y2))
            return {0, marker.left, marker.top};
    }
    return {};
}

long SimulatedGame::LockInput(long lock)
{
    std::lock_guard<std::mutex> hold(m_lock);
    catchUp();
    m_inputLocked = lock != 0;
    return 1;
}

long SimulatedGame::MoveTo(long x, long y)
{
    std::lock_guard<std::mutex> hold(m_lock);
    catchUp();
    m_mouseX = x;
    m_mouseY = y;
    return 1;
}

long SimulatedGame::LeftClick()
{
    std::lock_guard<std::mutex> hold(m_lock);
    catchUp();
    const Clock::Duration now = elapsed();
    Click click{now, m_mouseX, m_mouseY, m_inputLocked, {}};
    const ShopLayout shop = layout();
    for (int slot = 0; slot < static_cast<int>(m_slots.size()); ++slot) {
        std::optional<ShopCard>& card = m_slots[static_cast<size_t>(slot)];
        if (boundToLiveWindow() && card && card->affordable &&
            hits(shop.card(slot, shiftOf(slot)), m_mouseX, m_mouseY)) {
            click.bought = card->name;
            card.reset();
        }
    }
    m_record.clicks.push_back(click);
    const std::string lock = click.inputLocked ? "输入已锁定" : "输入未锁定";
    if (click.bought.empty()) {
        note("点击 " + std::to_string(click.x) + " " + std::to_string(click.y) + " 没有买到 " + lock, now);
        return 1;
    }
    note("买下 " + click.bought + " " + lock, now);
    const bool emptied =
        std::none_of(m_slots.begin(), m_slots.end(), [](const auto& card) { return card.has_value(); });
    if (emptied && m_shopIndex < m_scenario.shops.size() && m_scenario.shops[m_shopIndex].roll == Roll::WhenEmptied)
        showShop(m_shopIndex + 1, now);
    return 1;
}

long SimulatedGame::UnBindWindow()
{
    std::lock_guard<std::mutex> hold(m_lock);
    catchUp();
    if (m_boundHandle == 0)
        return 1;
    const Clock::Duration now = elapsed();
    m_boundHandle = 0;
    m_record.unbinds.push_back(now);
    note("解除绑定", now);
    return 1;
}

GameRecord SimulatedGame::record() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_record;
}

PixelRect SimulatedGame::cardPlace(int slot) const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return layout().card(slot, shiftOf(slot));
}

bool SimulatedGame::inputLocked() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_inputLocked;
}
