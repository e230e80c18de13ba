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
