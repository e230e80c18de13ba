#include "shell/settings_write.h"

#include "common/diag.h"
#include "gamedata/cache_files.h"
#include "gamedata/feed_error.h"
#include "shell/ini_text.h"
#include "shell/settings.h"

#include <fstream>
#include <sstream>

namespace {

struct Line {
    std::string content; // without its line end
    std::string end;
};

std::vector<Line> splitLines(std::string_view text)
{
    std::vector<Line> lines;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        std::string ending = end == std::string_view::npos ? "" : "\n";
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
            ending = "\r" + ending;
        }
        lines.push_back({std::string(line), ending});
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// The text with the one change made: the line that sets the key gets the value and keeps its
// comment; a missing key follows the section's last setting; a missing section goes at the end.
std::string withChange(std::string_view text, const SettingChange& change)
{
    std::vector<Line> lines = splitLines(text);
    std::string newline = "\n";
    for (const Line& line : lines)
        if (line.end == "\r\n")
            newline = "\r\n";
    std::optional<size_t> last; // the last line of the section that holds something
    bool inSection = false;
    bool written = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string& content = lines[i].content;
        const size_t comment = ini::commentStart(content);
        const std::string_view setting = ini::trimmed(std::string_view(content).substr(0, comment));
        if (setting.size() >= 2 && setting.front() == '[' && setting.back() == ']') {
            inSection = ini::trimmed(setting.substr(1, setting.size() - 2)) == change.section;
            if (inSection)
                last = i;
            continue;
        }
        const size_t eq = setting.find('=');
        if (!inSection || eq == std::string_view::npos)
            continue;
        last = i;
        if (ini::trimmed(setting.substr(0, eq)) != change.key)
            continue;
        size_t kept = comment;
        while (kept > 0 && (content[kept - 1] == ' ' || content[kept - 1] == '\t'))
            --kept;
        content = change.key + "=" + change.value + (comment < content.size() ? content.substr(kept) : "");
        written = true;
    }
    if (!written) {
        std::vector<Line> added;
        if (!last) {
            if (!lines.empty() && !ini::trimmed(lines.back().content).empty())
                added.push_back({"", newline});
            added.push_back({"[" + change.section + "]", newline});
        }
        added.push_back({change.key + "=" + change.value, newline});
        const size_t at = last ? *last + 1 : lines.size();
        // A last line without its line end gets one before lines follow it.
        if (at == lines.size() && !lines.empty() && lines.back().end.empty())
            lines.back().end = newline;
        else if (at == lines.size() && !lines.empty() && lines.back().end == "\r")
            lines.back().end = "\r\n";
        lines.insert(lines.begin() + std::ptrdiff_t(at), added.begin(), added.end());
    }
    std::string out;
    for (const Line& line : lines)
        out += line.content + line.end;
    return out;
}

std::string utf16(const std::string& text, bool littleEndian)
{
    std::string bytes = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
    for (const char16_t unit : QString::fromStdString(text).toStdU16String()) {
        const char low = static_cast<char>(unit & 0xff);
        const char high = static_cast<char>(unit >> 8);
        bytes += littleEndian ? low : high;
        bytes += littleEndian ? high : low;
    }
    return bytes;
}

} // namespace

bool saveSettingChanges(const std::filesystem::path& file, const std::vector<SettingChange>& changes)
{
    std::string bytes;
    if (std::ifstream in{file, std::ios::binary}) {
        std::ostringstream whole;
        whole << in.rdbuf();
        bytes = whole.str();
    }
    try {
        std::string text = settingsText(bytes);
        for (const SettingChange& change : changes)
            text = withChange(text, change);
        if (bytes.starts_with("\xEF\xBB\xBF"))
            text = "\xEF\xBB\xBF" + text;
        else if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))
            text = utf16(text, bytes.starts_with("\xFF\xFE"));
        writeFileAtomically(file, text);
        return true;
    } catch (const std::exception& error) {
        diag::log(std::string("设置保存失败 ") + file.string() + " " + error.what());
        return false;
    }
}
