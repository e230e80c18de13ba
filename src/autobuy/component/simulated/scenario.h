#pragma once
// What the simulated game plays: when its window exists, how many binds fail, and the shops that
// come up one after another in each game.
//
// The JSON form (times in seconds since the simulation started, or since a shop came up, at most
// a year):
//   {
//     "client":  {"width": 1920, "height": 1080},                  optional, this by default
//     "jitter":  3,                                                optional: each card drawn up to this
//                                                                  many pixels off its place (0 to 5)
//     "windows": [{"handle": 1001, "appears": 2, "goes": 60,       handle optional (1001, 1002, ...),
//                  "client": {"width": 2560, "height": 1440},      goes optional (never); in time order;
//                  "resized": [{"at": 30, "width": 1280,           client optional (the scenario's);
//                               "height": 720}]}],                 resized optional, in time order
//     "failingBinds": 1,                                           the first n bind attempts fail
//     "shops": [{"cards": [card, card, card, card, card],          the five slots, left to right
//                "roll": 10 | "emptied"}]                          optional: the next shop comes after
//   }                                                              that long, or once every card is bought
//   card: null (empty slot) | "display name"
//         | {"name": "display name", "ocr": "what OCR reads", "chosen": true, "affordable": false}
// Every game (every appearance of the window) starts again with the first shop; a roll after the
// last shop leaves the shop empty.

#include "autobuy/clock.h"

#include <array>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// One card in the shop.
struct ShopCard {
    std::string name; // the champion's display name
    std::string ocrName; // the text OCR reads from the card; the display name unless misread
    bool chosen = false; // carries the chosen-champion marker
    bool affordable = true; // false: a click on it buys nothing and it stays
};

// When a shop gives way to the next one.
enum class Roll { Never, After, WhenEmptied };

// One shop of five slots, left to right; an empty optional is an empty slot.
struct Shop {
    std::array<std::optional<ShopCard>, 5> cards;
    Roll roll = Roll::Never;
    Clock::Duration rollAfter{}; // with Roll::After: how long the shop stays
};

// A change of the window's client size while it is there (the player set another resolution).
struct ClientResize {
    Clock::Duration at{};
    long width = 0;
    long height = 0;
};

// One appearance of the game client's window.
struct GameWindow {
    GameWindow(long handleOf = 0, Clock::Duration appearsAt = {}, std::optional<Clock::Duration> goesAt = {})
        : handle(handleOf), appears(appearsAt), goes(goesAt)
    {
    }

    long handle = 0;
    Clock::Duration appears{};
    std::optional<Clock::Duration> goes; // nothing: the window stays
    std::optional<long> clientWidth; // nothing: the scenario's size
    std::optional<long> clientHeight;
    std::vector<ClientResize> resized; // in time order
};

// A whole simulation.
struct Scenario {
    long clientWidth = 1920;
    long clientHeight = 1080;
    long jitter = 0; // pixels a card may be drawn off its place, each way
    std::vector<GameWindow> windows; // in time order, never overlapping
    int failingBinds = 0;
    std::vector<Shop> shops;
};

// A scenario that cannot be read or does not follow the form above.
class ScenarioError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

Scenario parseScenario(const std::string& jsonText);
Scenario loadScenario(const std::filesystem::path& file);
