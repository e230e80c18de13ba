#include "shell/ini_file.h"

#include "common/safe_files.h"
#include "common/trimmed.h"
#include "common/utf8.h"
#include "gamedata/cache_files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace ini {

namespace {

constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view Utf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view Utf16BigEndianMark = "\xFE\xFF";

// Where a comment starts: ';' or '#' at the line's start or after a blank; the line's length when
// it has none.
size_t commentStart(std::string_view line)
{
    for (size_t i = 0; i < line.size(); ++i)
        if ((line[i] == ';' || line[i] == '#') && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t'))
            return i;
    return line.size();
}

// Fills in what the line's text says; a header changes the section of the lines after it.
void readPieces(Line& line, std::string& section)
{
    const size_t comment = commentStart(line.text);
    line.comment = line.text.substr(comment);
    const std::string content = trimmed(std::string_view(line.text).substr(0, comment));
    if (content.size() >= 2 && content.front() == '[' && content.back() == ']') {
        line.header = true;
        section = trimmed(std::string_view(content).substr(1, content.size() - 2));
    } else if (const size_t eq = content.find('='); eq != std::string::npos) {
        line.setting = true;
        line.key = trimmed(std::string_view(content).substr(0, eq));
        line.value = trimmed(std::string_view(content).substr(eq + 1));
    }
    line.section = section;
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

// UTF-16 after its byte-order mark, as UTF-8. Every character is taken as it is, U+FEFF and
// U+FFFE included: only the mark in front says the byte order.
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
    out.reserve(bytes.size());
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

// UTF-8 text (as checked by isUtf8) as UTF-16 of the byte order, without a mark.
std::string toUtf16(std::string_view text, bool bigEndian)
{
    std::string bytes;
    bytes.reserve(text.size() * 2);
    const auto put = [&](char32_t unit) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    };
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        for (size_t k = 1; k < length; ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += length;
        if (c >= 0x10000) {
            put(0xD800 + ((c - 0x10000) >> 10));
            put(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            put(c);
        }
    }
    return bytes;
}

// A line the writer adds: its text, its end and the section it stands in.
Line addedLine(std::string text, const std::string& end, const std::string& section)
{
    Line line;
    line.text = std::move(text);
    line.end = end;
    line.section = section;
    return line;
}

Line settingLine(const Value& value, const std::string& end)
{
    Line line = addedLine(value.key + "=" + value.value, end, value.section);
    line.setting = true;
    line.key = value.key;
    line.value = value.value;
    return line;
}

// A line that lines are added after needs a line end of its own.
void endLine(Line& line, const std::string& lineEnd)
{
    if (line.end.empty())
        line.end = lineEnd;
    else if (line.end == "\r")
        line.end = "\r\n";
}

std::string nameOf(const Value& value)
{
    return "[" + value.section + "] " + value.key;
}

// Why the value cannot go into a file at all; "" when it can.
std::string unwritable(const Value& value)
{
    if (value.section.empty() || value.key.empty())
        return "a setting needs a section and a key";
    if (!isUtf8(value.section) || !isUtf8(value.key) || !isUtf8(value.value))
        return nameOf(value) + " is not UTF-8 text";
    // Editors break lines at a carriage return of its own too.
    for (const std::string* text : {&value.section, &value.key, &value.value}) {
        if (text->find_first_of("\r\n") != std::string::npos)
            return nameOf(value) + " holds a line break";
    }
    return {};
}

// Why the value, written, does not read back as given; "" when it does.
std::string misread(const Value& value, const Document& written)
{
    if (written.value(value.section, value.key) != value.value)
        return nameOf(value) + "=" + value.value + " would not read back as written";
    return {};
}

} // namespace

std::optional<std::string> Document::value(std::string_view section, std::string_view key) const
{
    const auto found = std::find_if(lines.rbegin(), lines.rend(), [&](const Line& line) {
        return line.setting && line.section == section && line.key == key;
    });
    return found == lines.rend() ? std::nullopt : std::optional(found->value);
}

std::string text(const Document& document)
{
    std::string out;
    for (const Line& line : document.lines)
        out.append(line.text).append(line.end);
    return out;
}

Document parse(std::string_view text, Encoding encoding)
{
    Document document{.encoding = encoding, .lines = {}};
    std::string section;
    while (!text.empty()) {
        const size_t feed = text.find('\n');
        std::string_view content = text.substr(0, feed);
        text.remove_prefix(feed == std::string_view::npos ? text.size() : feed + 1);
        Line line;
        if (content.ends_with('\r')) {
            content.remove_suffix(1);
            line.end = "\r";
        }
        if (feed != std::string_view::npos)
            line.end += '\n';
        line.text = std::string(content);
        readPieces(line, section);
        document.lines.push_back(std::move(line));
    }
    return document;
}

Document decode(std::string_view bytes)
{
    if (bytes.starts_with(Utf16LittleEndianMark))
        return parse(fromUtf16(bytes.substr(2), false), Encoding::Utf16LittleEndian);
    if (bytes.starts_with(Utf16BigEndianMark))
        return parse(fromUtf16(bytes.substr(2), true), Encoding::Utf16BigEndian);
    const bool marked = bytes.starts_with(Utf8Mark);
    if (marked)
        bytes.remove_prefix(Utf8Mark.size());
    if (!isUtf8(bytes))
        throw std::runtime_error("it is neither UTF-8 nor UTF-16 with a byte-order mark");
    return parse(bytes, marked ? Encoding::Utf8WithMark : Encoding::Utf8);
}

std::string encode(const Document& document)
{
    switch (document.encoding) {
    case Encoding::Utf8:
        break;
    case Encoding::Utf8WithMark:
        return std::string(Utf8Mark) + text(document);
    case Encoding::Utf16LittleEndian:
        return std::string(Utf16LittleEndianMark) + toUtf16(text(document), false);
    case Encoding::Utf16BigEndian:
        return std::string(Utf16BigEndianMark) + toUtf16(text(document), true);
    }
    return text(document);
}

void setValues(Document& document, const std::vector<Value>& values)
{
    std::vector<Line>& lines = document.lines;
    const bool crlf = std::any_of(lines.begin(), lines.end(), [](const Line& line) { return line.end.starts_with('\r'); });
    const std::string lineEnd = crlf ? "\r\n" : "\n";

    std::vector<bool> written(values.size(), false);
    std::vector<std::optional<size_t>> lastOfSection(values.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        Line& line = lines[i];
        if (!line.header && !line.setting)
            continue;
        for (size_t v = 0; v < values.size(); ++v) {
            if (line.section != values[v].section)
                continue;
            lastOfSection[v] = i;
            if (!line.setting || line.key != values[v].key)
                continue;
            // The blanks before a comment and the comment itself stay.
            size_t kept = line.text.size() - line.comment.size();
            while (kept > 0 && (line.text[kept - 1] == ' ' || line.text[kept - 1] == '\t'))
                --kept;
            const std::string tail = line.comment.empty() ? std::string() : line.text.substr(kept);
            const std::string comment = line.comment;
            line = settingLine(values[v], line.end);
            line.text += tail;
            line.comment = comment;
            written[v] = true;
        }
    }

    std::map<size_t, std::vector<Line>> addedAfter;
    std::vector<std::pair<std::string, std::vector<Line>>> newSections;
    for (size_t v = 0; v < values.size(); ++v) {
        if (written[v])
            continue;
        if (lastOfSection[v]) {
            addedAfter[*lastOfSection[v]].push_back(settingLine(values[v], lineEnd));
            continue;
        }
        auto section = std::find_if(newSections.begin(), newSections.end(),
                                    [&](const auto& s) { return s.first == values[v].section; });
        if (section == newSections.end())
            section = newSections.insert(newSections.end(), {values[v].section, {}});
        section->second.push_back(settingLine(values[v], lineEnd));
    }

    std::vector<Line> result;
    result.reserve(lines.size() + values.size() * 2 + newSections.size() * 2);
    for (size_t i = 0; i < lines.size(); ++i) {
        result.push_back(std::move(lines[i]));
        if (const auto added = addedAfter.find(i); added != addedAfter.end()) {
            endLine(result.back(), lineEnd);
            result.insert(result.end(), added->second.begin(), added->second.end());
        }
    }
    for (auto& [section, settings] : newSections) {
        if (!result.empty()) {
            endLine(result.back(), lineEnd);
            if (!trimmed(result.back().text).empty())
                result.push_back(addedLine({}, lineEnd, result.back().section));
        }
        Line header = addedLine("[" + section + "]", lineEnd, section);
        header.header = true;
        result.push_back(std::move(header));
        result.insert(result.end(), settings.begin(), settings.end());
    }
    lines = std::move(result);
}

Document load(const std::filesystem::path& file)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    if (status.type() == std::filesystem::file_type::not_found)
        return {};
    const auto unreadable = [&file](const std::string& why) {
        return std::runtime_error(file.string() + " cannot be read: " + why);
    };
    if (error)
        throw unreadable(error.message());
    if (status.type() != std::filesystem::file_type::regular)
        throw unreadable("it is not a file");
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw unreadable(std::strerror(errno));
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad())
        throw unreadable("a read error");
    try {
        return decode(bytes.str());
    } catch (const std::runtime_error& why) {
        throw unreadable(why.what());
    }
}

std::optional<SaveFailure> save(const std::filesystem::path& file, const std::vector<Value>& values)
{
    try {
        const std::filesystem::path target = linkTarget(file);
        const auto refused = [&target](const std::string& why) {
            return SaveFailure{.readOnly = false, .why = target.string() + " not written: " + why};
        };
        for (const Value& value : values) {
            if (const std::string why = unwritable(value); !why.empty())
                return refused(why);
        }
        if (isReadOnlyFile(target))
            return SaveFailure{.readOnly = true, .why = target.string() + " is read-only"};
        Document document = load(target);
        setValues(document, values);
        const std::string bytes = encode(document);
        const Document written = decode(bytes);
        for (const Value& value : values) {
            if (const std::string why = misread(value, written); !why.empty())
                return refused(why);
        }
        if (const std::string failure = replaceFileKeepingPermissions(target, bytes, TemporaryPrefix, TemporarySuffix);
            !failure.empty())
            return SaveFailure{.readOnly = false, .why = failure};
        return std::nullopt;
    } catch (const std::runtime_error& error) {
        return SaveFailure{.readOnly = false, .why = error.what()};
    }
}

void removeLeftOverSaves(const std::filesystem::path& file)
{
    const auto clearBeside = [](const std::filesystem::path& path) {
        const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
        std::error_code missing;
        if (std::filesystem::is_directory(folder, missing))
            removeLeftOverParts(folder);
    };
    clearBeside(file);
    if (const std::filesystem::path target = linkTarget(file); target != file)
        clearBeside(target);
}

} // namespace ini
