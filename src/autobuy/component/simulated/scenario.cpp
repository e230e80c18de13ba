#include "autobuy/component/simulated/scenario.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <initializer_list>
#include <tuple>
#include <utility>
#include <sstream>

using nlohmann::json;

namespace {

constexpr long firstDefaultHandle = 1001;

// Far deeper than the form nests. Copying a value recurses once per level, so a file nested
// without end would overflow the stack while it is read; it is refused instead.
constexpr int deepestNesting = 512;

[[noreturn]] void fail(const std::string& what)
{
    throw ScenarioError("模拟游戏的脚本无法使用 (scenario: " + what + ")");
}

void expectOnly(const json& object, std::initializer_list<const char*> keys, const std::string& where)
{
    if (!object.is_object())
        fail(where + " must be an object");
    for (const auto& [key, value] : object.items()) {
        bool known = false;
        for (const char* allowed : keys)
            known = known || key == allowed;
        if (!known)
            fail(where + " has an unknown member \"" + key + "\"");
    }
}

// Longer than any simulation runs, and short enough that times, and sums of a time and the
// present, stay far inside the clock's range.
constexpr double longestTimeSeconds = 365.0 * 24 * 60 * 60;

Clock::Duration seconds(const json& value, const std::string& where)
{
    if (!value.is_number() || value.get<double>() < 0 || value.get<double>() > longestTimeSeconds)
        fail(where + " must be a number of seconds, not negative, at most a year");
    return std::chrono::duration_cast<Clock::Duration>(
        std::chrono::round<std::chrono::milliseconds>(std::chrono::duration<double>(value.get<double>())));
}

long positive(const json& value, const std::string& where)
{
    if (!value.is_number_integer() || value.get<long>() <= 0)
        fail(where + " must be a positive whole number");
    return value.get<long>();
}

std::string text(const json& value, const std::string& where)
{
    if (!value.is_string() || value.get<std::string>().empty())
        fail(where + " must be a text that is not empty");
    return value.get<std::string>();
}

bool flag(const json& object, const char* key, bool fallback, const std::string& where)
{
    if (!object.contains(key))
        return fallback;
    if (!object[key].is_boolean())
        fail(where + "." + key + " must be true or false");
    return object[key].get<bool>();
}

std::optional<ShopCard> card(const json& value, const std::string& where)
{
    if (value.is_null())
        return std::nullopt;
    ShopCard card;
    if (value.is_string()) {
        card.name = text(value, where);
        card.ocrName = card.name;
        return card;
    }
    expectOnly(value, {"name", "ocr", "chosen", "affordable"}, where);
    if (!value.contains("name"))
        fail(where + " has no name");
    card.name = text(value["name"], where + ".name");
    card.ocrName = value.contains("ocr") ? text(value["ocr"], where + ".ocr") : card.name;
    card.chosen = flag(value, "chosen", false, where);
    card.affordable = flag(value, "affordable", true, where);
    return card;
}

Shop shop(const json& value, const std::string& where)
{
    expectOnly(value, {"cards", "roll"}, where);
    const json& cards = value.contains("cards") ? value["cards"] : json();
    Shop shop;
    if (!cards.is_array() || cards.size() != shop.cards.size())
        fail(where + ".cards must list five slots");
    for (size_t slot = 0; slot < shop.cards.size(); ++slot)
        shop.cards[slot] = card(cards[slot], where + ".cards[" + std::to_string(slot) + "]");
    if (value.contains("roll")) {
        const json& roll = value["roll"];
        if (roll == "emptied") {
            shop.roll = Roll::WhenEmptied;
        } else {
            shop.roll = Roll::After;
            shop.rollAfter = seconds(roll, where + ".roll");
            if (shop.rollAfter <= Clock::Duration::zero())
                fail(where + ".roll must be \"emptied\" or a time after 0");
        }
    }
    return shop;
}

// Far beyond any screen, and small enough that scaled coordinates stay plain integers.
constexpr long largestClientSide = 16384;

std::pair<long, long> clientSize(const json& value, const std::string& where)
{
    expectOnly(value, {"width", "height"}, where);
    if (!value.contains("width") || !value.contains("height"))
        fail(where + " needs width and height");
    const long width = positive(value["width"], where + ".width");
    const long height = positive(value["height"], where + ".height");
    if (width > largestClientSide || height > largestClientSide)
        fail(where + " is larger than " + std::to_string(largestClientSide) + " pixels on a side");
    return {width, height};
}

GameWindow window(const json& value, size_t index, const std::string& where)
{
    expectOnly(value, {"handle", "appears", "goes", "client", "resized"}, where);
    GameWindow window;
    window.handle = value.contains("handle") ? positive(value["handle"], where + ".handle")
                                             : firstDefaultHandle + static_cast<long>(index);
    if (!value.contains("appears"))
        fail(where + " has no appears");
    window.appears = seconds(value["appears"], where + ".appears");
    if (value.contains("goes")) {
        window.goes = seconds(value["goes"], where + ".goes");
        if (*window.goes <= window.appears)
            fail(where + " goes before it appears");
    }
    if (value.contains("client")) {
        const auto [width, height] = clientSize(value["client"], where + ".client");
        window.clientWidth = width;
        window.clientHeight = height;
    }
    if (value.contains("resized")) {
        const json& resized = value["resized"];
        if (!resized.is_array())
            fail(where + ".resized must be a list");
        for (size_t i = 0; i < resized.size(); ++i) {
            const std::string at = where + ".resized[" + std::to_string(i) + "]";
            expectOnly(resized[i], {"at", "width", "height"}, at);
            if (!resized[i].contains("at"))
                fail(at + " has no at");
            const Clock::Duration when = seconds(resized[i]["at"], at + ".at");
            if (!window.resized.empty() && when < window.resized.back().at)
                fail(at + " comes before the change before it");
            json size = resized[i];
            size.erase("at");
            const auto [width, height] = clientSize(size, at);
            window.resized.push_back({when, width, height});
        }
    }
    return window;
}

} // namespace

Scenario parseScenario(const std::string& jsonText)
{
    const auto limitNesting = [](int depth, json::parse_event_t, json&) {
        if (depth > deepestNesting)
            fail("nested deeper than " + std::to_string(deepestNesting) + " levels");
        return true;
    };
    json document;
    try {
        document = json::parse(jsonText, limitNesting);
    } catch (const json::exception& error) {
        // A syntax error, or a number too large for a double (out_of_range, no parse_error).
        fail(std::string("not JSON: ") + error.what());
    }
    expectOnly(document, {"client", "jitter", "windows", "failingBinds", "shops"}, "the scenario");

    Scenario scenario;
    if (document.contains("client"))
        std::tie(scenario.clientWidth, scenario.clientHeight) = clientSize(document["client"], "client");
    if (document.contains("jitter")) {
        const json& jitter = document["jitter"];
        if (!jitter.is_number_integer() || jitter.get<long>() < 0 || jitter.get<long>() > 5)
            fail("jitter must be a whole number of pixels from 0 to 5");
        scenario.jitter = jitter.get<long>();
    }
    if (document.contains("windows")) {
        const json& windows = document["windows"];
        if (!windows.is_array())
            fail("windows must be a list");
        for (size_t i = 0; i < windows.size(); ++i) {
            GameWindow next = window(windows[i], i, "windows[" + std::to_string(i) + "]");
            if (!scenario.windows.empty()) {
                const GameWindow& last = scenario.windows.back();
                if (!last.goes || next.appears < *last.goes)
                    fail("windows[" + std::to_string(i) + "] appears before the window before it has gone");
            }
            scenario.windows.push_back(next);
        }
    }
    if (document.contains("failingBinds")) {
        const json& failing = document["failingBinds"];
        if (!failing.is_number_integer() || failing.get<int>() < 0)
            fail("failingBinds must be a whole number, not negative");
        scenario.failingBinds = failing.get<int>();
    }
    if (document.contains("shops")) {
        const json& shops = document["shops"];
        if (!shops.is_array())
            fail("shops must be a list");
        for (size_t i = 0; i < shops.size(); ++i)
            scenario.shops.push_back(shop(shops[i], "shops[" + std::to_string(i) + "]"));
    }
    return scenario;
}

Scenario loadScenario(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        fail("cannot read " + file.string());
    std::ostringstream content;
    content << in.rdbuf();
    return parseScenario(content.str());
}
