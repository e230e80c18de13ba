#include "shell/settings.h"

#include "common/utf8.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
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
        throw std::runtime_error("zandrel.ini 中的 " + key + " 不是服务器地址,应写成 https://主机 这样 (zandrel.ini: " + key
                                 + " must be a base address such as https://host or http://127.0.0.1:8080, not '" + value + "')");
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
        throw std::runtime_error("zandrel.ini 中的 " + key + " 应为 " + std::to_string(lowest) + " 到 "
                                 + std::to_string(highest) + " 的整数 (zandrel.ini: " + key + " must be a whole number of "
                                 + unit + " from " + std::to_string(lowest) + " to " + std::to_string(highest) + ", not '"
                                 + value + "')");
    return parsed;
}

long timeoutSeconds(const std::string& key, const std::string& value)
{
    return wholeNumber(key, value, 1, 3600, "seconds");
}

void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// UTF-16 after its byte-order mark, as UTF-8.
std::string fromUtf16(std::string_view bytes, bool bigEndian)
{
    if (bytes.size() % 2 != 0)
        throw std::runtime_error("it is UTF-16 (it starts with the byte-order mark) but ends in the middle of a character");
    const auto unit = [&](size_t i) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<char32_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    };
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 2) {
        char32_t c = unit(i);
        if (c >= 0xD800 && c <= 0xDBFF && i + 3 < bytes.size() && unit(i + 2) >= 0xDC00 && unit(i + 2) <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
            i += 2;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            throw std::runtime_error("it is UTF-16 (it starts with the byte-order mark) but holds a broken surrogate pair");
        } else if (c == 0) {
            throw std::runtime_error("it is UTF-16 (it starts with the byte-order mark) but holds a NUL character");
        }
        appendUtf8(out, c);
    }
    return out;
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
        const std::string setting = "[" + section + "] " + key.substr(section.size() + 1);
        throw std::runtime_error("zandrel.ini 中的 " + setting + " 应为一段简单的路径,例如 " + builtIn + " (zandrel.ini: "
                                 + setting + " must be one plain segment of a path such as '" + builtIn + "', but '"
                                 + value + "' " + why + ")");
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
            throw std::runtime_error("zandrel.ini 中的 [net] offline 只能是 off 或 last (zandrel.ini: [net] offline must be "
                                     "off or last, not '" + it->second + "')");
        settings.offlineLast = it->second == "last";
    }
}

} // namespace

std::string settingsText(std::string_view bytes)
{
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    else if (bytes.starts_with("\xFF\xFE"))
        return fromUtf16(bytes.substr(2), false);
    else if (bytes.starts_with("\xFE\xFF"))
        return fromUtf16(bytes.substr(2), true);
    if (!isUtf8(bytes))
        throw std::runtime_error("it is neither UTF-8 nor UTF-16 with a byte-order mark");
    return std::string(bytes);
}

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
    settings.overlay = parseOverlaySettings([&values](const std::string& key) -> std::optional<std::string> {
        const auto it = values.find(key);
        return it == values.end() ? std::nullopt : std::optional(it->second);
    });
    checkBaseAddress("[hosts] asset", settings.assetHost);
    checkBaseAddress("[hosts] site", settings.siteHost);
    readDataSettings(values, settings);
    return settings;
}

Settings loadSettings(const std::string& path)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found)
        return parseSettings({});
    const auto unreadable = [&path](const std::string& why, const char* chinese = "无法读取") {
        return std::runtime_error("设置文件 " + path + " " + chinese + " (" + path + " cannot be read: " + why + ")");
    };
    if (error)
        throw unreadable(error.message());
    if (status.type() != std::filesystem::file_type::regular)
        throw unreadable("it is not a file");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw unreadable(std::strerror(errno));
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad())
        throw unreadable("a read error");
    std::string text;
    try {
        text = settingsText(bytes.str());
    } catch (const std::runtime_error& why) {
        throw unreadable(why.what(), "的编码无法识别,请用 UTF-8 保存");
    }
    return parseSettings(text);
}
