#include "shell/settings.h"

#include "shell/autobuy_settings.h"
#include "shell/ini_file.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isHostCharacter(char c)
{
    return isDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '.' || c == '-';
}

// A name the resolver can take: no longer than DNS allows.
constexpr size_t longestHost = 253;

// "http://" or "https://", a host of letters, digits, "." and "-", then ":" and one to five digits
// or nothing. One pass over the characters, whatever the length of the value.
bool isBaseAddress(std::string_view value)
{
    if (value.starts_with("https://"))
        value.remove_prefix(8);
    else if (value.starts_with("http://"))
        value.remove_prefix(7);
    else
        return false;
    size_t host = 0;
    while (host < value.size() && isHostCharacter(value[host]))
        ++host;
    if (host == 0 || host > longestHost)
        return false;
    const std::string_view port = value.substr(host);
    if (port.empty())
        return true;
    if (port.front() != ':' || port.size() < 2 || port.size() > 6)
        return false;
    for (const char c : port.substr(1)) {
        if (!isDigit(c))
            return false;
    }
    return true;
}

void checkBaseAddress(const std::string& key, const std::string& value)
{
    if (!isBaseAddress(value))
        throw std::runtime_error(
            "zandrel.ini 中的 " + key + " 不是服务器地址,应写成 https://主机 这样 (zandrel.ini: " + key +
            " must be a base address such as https://host or http://127.0.0.1:8080, not '" + value + "')");
}

// A whole number from lowest to highest, written with at most four digits.
long wholeNumber(const std::string& key, const std::string& value, long lowest, long highest, const char* unit)
{
    long parsed = 0;
    bool digits = !value.empty() && value.size() <= 4;
    for (const char c : value) {
        digits = digits && isDigit(c);
        parsed = digits ? parsed * 10 + (c - '0') : 0;
    }
    if (!digits || parsed < lowest || parsed > highest)
        throw std::runtime_error("zandrel.ini 中的 " + key + " 应为 " + std::to_string(lowest) + " 到 " +
                                 std::to_string(highest) + " 的整数 (zandrel.ini: " + key +
                                 " must be a whole number of " + unit + " from " + std::to_string(lowest) + " to " +
                                 std::to_string(highest) + ", not '" + value + "')");
    return parsed;
}

long timeoutSeconds(const std::string& key, const std::string& value)
{
    return wholeNumber(key, value, 1, 3600, "seconds");
}

// [data] and [net] offline: which set the feeds are for, and whether a start without network may
// use the feeds kept at the last good start.
std::string pathSegment(
    const std::map<std::string, std::string>& values, const std::string& key, const std::string& builtIn)
{
    const auto it = values.find(key);
    if (it == values.end())
        return builtIn;
    const std::string& value = it->second;
    const auto refuse = [&](const std::string& why) {
        const std::string section = key.substr(0, key.find('.'));
        const std::string setting = "[" + section + "] " + key.substr(section.size() + 1);
        throw std::runtime_error("zandrel.ini 中的 " + setting + " 应为一段简单的路径,例如 " + builtIn +
                                 " (zandrel.ini: " + setting + " must be one plain segment of a path such as '" +
                                 builtIn + "', but '" + value + "' " + why + ")");
    };
    if (value.empty())
        refuse("is empty");
    if (value == "." || value.find("..") != std::string::npos)
        refuse("names a folder above or the same folder");
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\')
            refuse("holds a path separator");
        if (c == ' ' || c == '\t')
            refuse("holds a blank");
        if (byte < 0x20 || byte == 0x7F)
            refuse("holds a control character");
        if (c == '?' || c == '#' || c == '%')
            refuse("holds a character that ends or escapes a path segment in an address");
    }
    return value;
}

void readDataSettings(const std::map<std::string, std::string>& values, Settings& settings)
{
    settings.data.catalogue = pathSegment(values, "data.catalogue", settings.data.catalogue);
    settings.data.lineups = pathSegment(values, "data.lineups", settings.data.lineups);
    if (const auto it = values.find("net.offline"); it != values.end() && !it->second.empty()) {
        if (it->second != "off" && it->second != "last")
            throw std::runtime_error(
                "zandrel.ini 中的 [net] offline 只能是 off 或 last (zandrel.ini: [net] offline must be "
                "off or last, not '" +
                it->second + "')");
        settings.offlineLast = it->second == "last";
    }
}

// "section.key" -> value, for every setting of the file; a later line overrides an earlier one.
std::map<std::string, std::string> valuesOf(const ini::Document& document)
{
    std::map<std::string, std::string> values;
    for (const ini::Line& line : document.lines()) {
        if (line.setting)
            values[std::string(line.section).append(".").append(line.key)] = line.value;
    }
    return values;
}

Settings settingsOf(const ini::Document& document)
{
    Settings settings;
    const auto values = valuesOf(document);
    const auto take = [&values](const char* key, std::string& target) {
        if (auto it = values.find(key); it != values.end() && !it->second.empty())
            target = it->second;
    };
    take("hosts.asset", settings.assetHost);
    take("hosts.site", settings.siteHost);
    take("tls.ca_file", settings.caFile);
    take("simulation.scenario", settings.scenario);
    std::string connect = std::to_string(settings.timeouts.connectSeconds);
    std::string stall = std::to_string(settings.timeouts.stallSeconds);
    std::string total = std::to_string(settings.timeouts.totalSeconds);
    std::string largest = std::to_string(settings.maxResponseMegabytes);
    take("net.connect_timeout", connect);
    take("net.stall_timeout", stall);
    take("net.request_timeout", total);
    take("net.max_response_mb", largest);
    settings.timeouts.connectSeconds = timeoutSeconds("[net] connect_timeout", connect);
    settings.timeouts.stallSeconds = timeoutSeconds("[net] stall_timeout", stall);
    settings.timeouts.totalSeconds = timeoutSeconds("[net] request_timeout", total);
    settings.maxResponseMegabytes = wholeNumber("[net] max_response_mb", largest, 1, 1024, "megabytes");
    std::string parallel = std::to_string(settings.parallel);
    take("net.parallel", parallel);
    settings.parallel = size_t(wholeNumber("[net] parallel", parallel, 1, 64, "downloads at once"));
    const auto lookup = [&values](const std::string& key) -> std::optional<std::string> {
        const auto it = values.find(key);
        return it == values.end() ? std::nullopt : std::optional(it->second);
    };
    settings.overlay = parseOverlaySettings(lookup);
    settings.shop = parseAutobuySettings(lookup);
    checkBaseAddress("[hosts] asset", settings.assetHost);
    checkBaseAddress("[hosts] site", settings.siteHost);
    readDataSettings(values, settings);
    return settings;
}

} // namespace

std::string settingsText(std::string_view bytes)
{
    return std::string(ini::decode(bytes).text());
}

Settings parseSettings(std::string_view iniText)
{
    return settingsOf(ini::parse(iniText));
}

Settings loadSettings(const std::string& path)
{
    ini::Document document;
    try {
        document = ini::load(path);
    } catch (const std::runtime_error& error) {
        // A file that opens but does not decode is in another encoding: Notepad's ANSI, mostly.
        std::error_code ignored;
        const bool opens = std::filesystem::is_regular_file(path, ignored) && std::ifstream(path, std::ios::binary);
        throw std::runtime_error(
            "设置文件 " + path + (opens ? " 的编码无法识别,请用 UTF-8 保存 (" : " 无法读取 (") + error.what() + ")");
    }
    return settingsOf(document);
}
