#include "shell/autobuy_settings.h"

#include "common/diag.h"
#include "common/trimmed.h"

#include <array>
#include <charconv>
#include <string_view>

namespace {

// Far beyond any offset from a name to its card, and safe to add to any client coordinate.
constexpr long largestOffset = 1000;

std::optional<long> whole(std::string_view untrimmed, long low, long high)
{
    const std::string held = trimmed(untrimmed);
    std::string_view text = held;
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    long parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || parsed < low || parsed > high)
        return std::nullopt;
    return parsed;
}

std::optional<double> scale(std::string_view untrimmed)
{
    const std::string text = trimmed(untrimmed);
    double parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !(parsed >= 0.25 && parsed <= 4))
        return std::nullopt;
    return parsed;
}

// Four offsets from the click point, "left,top,right,bottom", the rectangle not empty.
std::optional<std::array<long, 4>> rectangle(std::string_view text)
{
    std::array<long, 4> corners{};
    for (size_t i = 0; i < corners.size(); ++i) {
        const size_t comma = i + 1 < corners.size() ? text.find(',') : text.size();
        if (comma == std::string_view::npos)
            return std::nullopt;
        const auto value = whole(text.substr(0, comma), -largestOffset, largestOffset);
        if (!value)
            return std::nullopt;
        corners[i] = *value;
        text.remove_prefix(std::min(text.size(), comma + 1));
    }
    if (corners[0] >= corners[2] || corners[1] >= corners[3])
        return std::nullopt;
    return corners;
}

// A file's name or path: no control characters, which no file name holds.
std::optional<std::string> fileName(std::string_view untrimmed)
{
    const std::string text = trimmed(untrimmed);
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return std::nullopt;
    }
    return text;
}

template <class Value, class Parse>
void take(const SettingLookup& lookup, const char* key, Value& target, Parse parse, const std::string& instead)
{
    const std::optional<std::string> text = lookup(std::string("autobuy.") + key);
    if (!text || trimmed(*text).empty())
        return;
    if (auto parsed = parse(*text)) {
        target = *parsed;
        return;
    }
    std::string setting = "[autobuy] ";
    setting.append(key);
    diag::log("设置无效 " + setting + "=" + *text + " 改用 " + instead);
}

} // namespace

ShopTuning parseAutobuySettings(const SettingLookup& lookup)
{
    ShopTuning tuning;
    take(
        lookup, "band_left", tuning.bandLeft, [](std::string_view t) { return whole(t, 0, 1919); }, "200");
    take(
        lookup, "band_height", tuning.bandHeight, [](std::string_view t) { return whole(t, 1, 1080); }, "50");
    take(
        lookup, "click_dx", tuning.clickDx, [](std::string_view t) { return whole(t, -largestOffset, largestOffset); },
        std::to_string(tuning.clickDx));
    take(
        lookup, "click_dy", tuning.clickDy, [](std::string_view t) { return whole(t, -largestOffset, largestOffset); },
        std::to_string(tuning.clickDy));
    std::array<long, 4> marker{tuning.markerLeft, tuning.markerTop, tuning.markerRight, tuning.markerBottom};
    take(lookup, "marker", marker, rectangle,
        std::to_string(marker[0]) + "," + std::to_string(marker[1]) + "," + std::to_string(marker[2]) + "," +
            std::to_string(marker[3]));
    tuning.markerLeft = marker[0];
    tuning.markerTop = marker[1];
    tuning.markerRight = marker[2];
    tuning.markerBottom = marker[3];
    take(lookup, "scale", tuning.scale, scale, "分辨率的缩放");
    take(lookup, "dictionary", tuning.dictionary, fileName, "每种宽度的字库");
    return tuning;
}
