#include "shell/settings.h"

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace {

std::string_view trimmed(std::string_view s)
{
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

// "section.key" -> value, for every key=value line; ';' or '#' start a comment at the line's
// beginning or after a blank, so "ca_file=   ; optional" reads as empty.
std::map<std::string, std::string> readIni(std::string_view text)
{
    std::map<std::string, std::string> values;
    std::string section;
    std::istringstream lines{std::string(text)};
    for (std::string raw; std::getline(lines, raw);) {
        std::string_view line = raw;
        for (size_t i = 0; i < line.size(); ++i) {
            if ((line[i] == ';' || line[i] == '#') && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
                line = line.substr(0, i);
                break;
            }
        }
        line = trimmed(line);
        if (line.empty())
            continue;
        if (line.front() == '[' && line.back() == ']') {
            section = std::string(trimmed(line.substr(1, line.size() - 2)));
            continue;
        }
        const auto eq = line.find('=');
        if (eq == std::string_view::npos)
            continue;
        values[section + "." + std::string(trimmed(line.substr(0, eq)))] = std::string(trimmed(line.substr(eq + 1)));
    }
    return values;
}

void checkBaseAddress(const std::string& key, const std::string& value)
{
    static const std::regex base(R"(https?://[A-Za-z0-9.\-]+(:[0-9]{1,5})?)");
    if (!std::regex_match(value, base))
        throw std::runtime_error("zandrel.ini: " + key + " must be a base address such as https://host or http://127.0.0.1:8080, not '" + value + "'");
}

long timeoutSeconds(const std::string& key, const std::string& value)
{
    static const std::regex seconds("[0-9]{1,4}");
    const long parsed = std::regex_match(value, seconds) ? std::stol(value) : 0;
    if (parsed < 1 || parsed > 3600)
        throw std::runtime_error("zandrel.ini: " + key + " must be a whole number of seconds from 1 to 3600, not '" + value + "'");
    return parsed;
}

// [data] and [net] offline: which set the feeds are for, and whether a start without network may
// use the feeds kept at the last good start.
std::string pathSegment(const std::map<std::string, std::string>& values, const std::string& key,
                        const std::string& builtIn)
{
    const auto it = values.find(key);
    if (it == values.end())
        return builtIn;
    const std::string& value = it->second;
    const auto refuse = [&](const std::string& why) {
        const std::string section = key.substr(0, key.find('.'));
        throw std::runtime_error("zandrel.ini: [" + section + "] " + key.substr(section.size() + 1) +
                                 " must be one plain segment of a path such as '" + builtIn + "', but '" +
                                 value + "' " + why);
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
            throw std::runtime_error("zandrel.ini: [net] offline must be off or last, not '" + it->second + "'");
        settings.offlineLast = it->second == "last";
    }
}

} // namespace

Settings parseSettings(std::string_view iniText)
{
    Settings settings;
    const auto values = readIni(iniText);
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
    take("net.connect_timeout", connect);
    take("net.stall_timeout", stall);
    settings.timeouts.connectSeconds = timeoutSeconds("[net] connect_timeout", connect);
    settings.timeouts.stallSeconds = timeoutSeconds("[net] stall_timeout", stall);
    checkBaseAddress("[hosts] asset", settings.assetHost);
    checkBaseAddress("[hosts] site", settings.siteHost);
    readDataSettings(values, settings);
    return settings;
}

Settings loadSettings(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return parseSettings({});
    std::ostringstream text;
    text << in.rdbuf();
    return parseSettings(text.str());
}
