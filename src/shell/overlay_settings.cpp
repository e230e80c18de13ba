#include "shell/overlay_settings.h"

#include "common/diag.h"
#include "common/trimmed.h"

#include <charconv>
#include <string_view>

namespace {

// A whole number and nothing else; from_chars ignores the locale, which the program sets for the
// saved list.
template <class Number>
std::optional<Number> number(std::string_view untrimmed)
{
    const std::string whole = trimmed(untrimmed);
    std::string_view text = whole;
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    Number parsed{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return parsed;
}

std::optional<double> inRange(std::string_view text, double low, double high)
{
    const auto parsed = number<double>(text);
    if (!parsed || !(*parsed >= low && *parsed <= high))
        return std::nullopt;
    return parsed;
}

std::optional<QPoint> position(std::string_view text)
{
    const auto comma = text.find(',');
    if (comma == std::string_view::npos)
        return std::nullopt;
    // Far beyond any desktop, and still safe to add window sizes to.
    constexpr int limit = 1'000'000;
    const auto x = number<int>(text.substr(0, comma));
    const auto y = number<int>(text.substr(comma + 1));
    if (!x || !y || *x < -limit || *x > limit || *y < -limit || *y > limit)
        return std::nullopt;
    return QPoint(*x, *y);
}

std::optional<bool> flag(std::string_view untrimmed)
{
    const std::string text = trimmed(untrimmed);
    if (text == "0")
        return false;
    if (text == "1")
        return true;
    return std::nullopt;
}

std::optional<PanelSide> panelSide(std::string_view untrimmed)
{
    const std::string text = trimmed(untrimmed);
    if (text == "right")
        return PanelSide::Right;
    if (text == "left")
        return PanelSide::Left;
    return std::nullopt;
}

// One key with its modifiers; a sequence of several keys cannot be a system-wide hot key.
std::optional<QKeySequence> singleKey(std::string_view text)
{
    const QKeySequence parsed =
        QKeySequence::fromString(QString::fromUtf8(text.data(), int(text.size())), QKeySequence::PortableText);
    if (parsed.count() != 1)
        return std::nullopt;
    const int key = parsed[0] & ~int(Qt::KeyboardModifierMask);
    if (key == 0 || key == Qt::Key_unknown || key == Qt::Key_Control || key == Qt::Key_Shift || key == Qt::Key_Alt ||
        key == Qt::Key_Meta)
        return std::nullopt;
    return parsed;
}

void logBad(
    std::vector<std::string>& refused, const std::string& setting, const std::string& text, const std::string& instead)
{
    refused.push_back("设置无效 " + setting + "=" + text + " " + instead);
    diag::log(refused.back());
}

std::string decimal(double value)
{
    return QString::number(value).toStdString();
}

// Reads one setting: absent keeps the built-in value silently, a bad text keeps it with a log line.
template <class Value, class Parse>
void take(const SettingLookup& lookup, std::vector<std::string>& refused, const char* section, const char* key,
    Value& target, Parse parse, const std::string& instead)
{
    const std::optional<std::string> text = lookup(std::string(section) + "." + key);
    if (!text)
        return;
    if (auto parsed = parse(*text)) {
        target = *parsed;
        return;
    }
    // Put together piece by piece: GCC 12 warns falsely about "[" + std::string(...).
    std::string setting = "[";
    setting.append(section).append("] ").append(key);
    logBad(refused, setting, *text, instead);
}

} // namespace

OverlaySettings parseOverlaySettings(const SettingLookup& lookup)
{
    OverlaySettings settings;
    take(lookup, settings.refused, "layout", "toolbar", settings.toolbarAt, position, "改用 默认位置");
    take(lookup, settings.refused, "layout", "strategy", settings.strategyAt, position, "改用 默认位置");
    take(lookup, settings.refused, "layout", "lock", settings.locked, flag, "改用 0");
    take(lookup, settings.refused, "layout", "panels", settings.panels, panelSide, "改用 right");
    take(
        lookup, settings.refused, "ui", "scale", settings.scale, [](std::string_view t) { return inRange(t, 0.5, 3); },
        "改用 " + decimal(settings.scale));
    take(
        lookup, settings.refused, "ui", "opacity", settings.opacity,
        [](std::string_view t) { return inRange(t, 0.2, 1); }, "改用 " + decimal(settings.opacity));
    take(lookup, settings.refused, "ui", "auto_hide", settings.autoHide, flag, "改用 1");
    take(lookup, settings.refused, "ui", "click_through", settings.clickThrough, flag, "改用 0");

    // An empty key is a slip: the built-in key. Text that names no single key: no key at all, rather
    // than grabbing one the user did not ask for.
    if (const std::optional<std::string> text = lookup("keys.toggle")) {
        if (trimmed(*text).empty()) {
            logBad(settings.refused, "[keys] toggle", *text, "改用 " + settings.toggleKey->toString().toStdString());
        } else if (auto key = singleKey(trimmed(*text))) {
            settings.toggleKey = *key;
        } else {
            logBad(settings.refused, "[keys] toggle", *text, "不用热键");
            settings.toggleKey.reset();
        }
    }
    return settings;
}
