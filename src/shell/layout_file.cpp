#include "shell/layout_file.h"

#include "common/diag.h"
#include "gamedata/cache_files.h"
#include "gamedata/feed_error.h"
#include "shell/ini_text.h"

#include <QString>

#include <array>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

namespace {

std::string text(QPoint point)
{
    return std::to_string(point.x()) + "," + std::to_string(point.y());
}

struct Line {
    std::string content; // without its line end
    bool carriageReturn = false;
};

std::vector<Line> splitLines(std::string_view text)
{
    std::vector<Line> lines;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        const bool cr = !line.empty() && line.back() == '\r';
        if (cr)
            line.remove_suffix(1);
        lines.push_back({std::string(line), cr});
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

} // namespace

std::string withLayout(std::string_view iniText, QPoint toolbar, QPoint strategy)
{
    const bool endsWithNewline = !iniText.empty() && iniText.back() == '\n';
    std::vector<Line> lines = splitLines(iniText);
    bool crlf = false;
    for (const Line& line : lines)
        crlf = crlf || line.carriageReturn;

    const std::array<std::pair<std::string, std::string>, 2> wanted{
        {{"toolbar", text(toolbar)}, {"strategy", text(strategy)}}};
    std::array<bool, 2> written{false, false};
    std::optional<size_t> insertAfter; // the last line of the last [layout] section that sets something
    bool inLayout = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string& content = lines[i].content;
        const size_t comment = ini::commentStart(content);
        const std::string_view setting = ini::trimmed(std::string_view(content).substr(0, comment));
        if (setting.size() >= 2 && setting.front() == '[' && setting.back() == ']') {
            inLayout = ini::trimmed(setting.substr(1, setting.size() - 2)) == "layout";
            if (inLayout)
                insertAfter = i;
            continue;
        }
        const size_t eq = setting.find('=');
        if (!inLayout || eq == std::string_view::npos)
            continue;
        insertAfter = i;
        const std::string_view key = ini::trimmed(setting.substr(0, eq));
        for (size_t k = 0; k < wanted.size(); ++k) {
            if (key != wanted[k].first)
                continue;
            // Keep the blanks before a comment and the comment itself.
            size_t kept = comment;
            while (kept > 0 && (content[kept - 1] == ' ' || content[kept - 1] == '\t'))
                --kept;
            const std::string tail = comment < content.size() ? content.substr(kept) : std::string();
            content = wanted[k].first + "=" + wanted[k].second + tail;
            written[k] = true;
        }
    }

    std::vector<Line> added;
    if (!insertAfter) {
        if (!lines.empty() && !ini::trimmed(lines.back().content).empty())
            added.push_back({"", crlf});
        added.push_back({"[layout]", crlf});
    }
    for (size_t k = 0; k < wanted.size(); ++k)
        if (!written[k])
            added.push_back({wanted[k].first + "=" + wanted[k].second, crlf});
    const size_t at = insertAfter ? *insertAfter + 1 : lines.size();
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), added.begin(), added.end());

    std::string out;
    for (const Line& line : lines)
        out += line.content + (line.carriageReturn ? "\r\n" : "\n");
    // A last line without a line end keeps going without one, unless lines were added after it.
    if (!iniText.empty() && !endsWithNewline && at + added.size() < lines.size())
        out.erase(out.size() - (lines.back().carriageReturn ? 2 : 1));
    return out;
}

namespace {

enum class Encoding { Utf8, Utf8Bom, Utf16Le, Utf16Be };

Encoding encodingOf(std::string_view bytes)
{
    if (bytes.starts_with("\xEF\xBB\xBF"))
        return Encoding::Utf8Bom;
    if (bytes.starts_with("\xFF\xFE"))
        return Encoding::Utf16Le;
    if (bytes.starts_with("\xFE\xFF"))
        return Encoding::Utf16Be;
    return Encoding::Utf8;
}

std::string utf16ToUtf8(std::string_view bytes, bool littleEndian)
{
    std::u16string units;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        const auto low = static_cast<unsigned char>(bytes[littleEndian ? i : i + 1]);
        const auto high = static_cast<unsigned char>(bytes[littleEndian ? i + 1 : i]);
        units.push_back(static_cast<char16_t>(low | high << 8));
    }
    return QString::fromUtf16(units.data(), int(units.size())).toStdString();
}

std::string utf8ToUtf16(const std::string& text, bool littleEndian)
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

void saveLayout(const std::filesystem::path& file, QPoint toolbar, QPoint strategy)
{
    std::string bytes;
    if (std::ifstream in{file, std::ios::binary}) {
        std::ostringstream whole;
        whole << in.rdbuf();
        bytes = whole.str();
    }
    std::string updated;
    switch (encodingOf(bytes)) {
    case Encoding::Utf8:
        updated = withLayout(bytes, toolbar, strategy);
        break;
    case Encoding::Utf8Bom:
        updated = "\xEF\xBB\xBF" + withLayout(std::string_view(bytes).substr(3), toolbar, strategy);
        break;
    case Encoding::Utf16Le:
    case Encoding::Utf16Be: {
        const bool little = encodingOf(bytes) == Encoding::Utf16Le;
        updated = utf8ToUtf16(withLayout(utf16ToUtf8(bytes, little), toolbar, strategy), little);
        break;
    }
    }
    try {
        writeFileAtomically(file, updated);
    } catch (const FeedError& error) {
        diag::log(std::string("布局保存失败 ") + error.what());
    }
}
