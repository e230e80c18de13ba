#include "shell/ini_file.h"

#include "common/safe_files.h"
#include "common/trimmed.h"
#include "common/utf8.h"
#include "gamedata/cache_files.h"

#include <algorithm>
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
void readPieces(Line& line, std::string_view& section)
{
    const size_t comment = commentStart(line.text);
    line.comment = line.text.substr(comment);
    const std::string_view content = trimmedView(line.text.substr(0, comment));
    if (content.size() >= 2 && content.front() == '[' && content.back() == ']') {
        line.header = true;
        section = trimmedView(content.substr(1, content.size() - 2));
    } else if (const size_t eq = content.find('='); eq != std::string_view::npos) {
        line.setting = true;
        line.key = trimmedView(content.substr(0, eq));
        line.value = trimmedView(content.substr(eq + 1));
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
        throw std::runtime_error(
            "it is UTF-16 (it starts with the byte-order mark) but ends in the middle of a character");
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
            throw std::runtime_error(
                "it is UTF-16 (it starts with the byte-order mark) but holds a broken surrogate pair");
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

bool sets(const Line& line, const Value& value)
{
    return line.setting && line.section == value.section && line.key == value.key;
}

// The text a line gets for the value: "key=value", then the blanks before its comment and the
// comment as they were.
std::string settingText(const Value& value, const Line& line)
{
    size_t kept = line.text.size() - line.comment.size();
    while (kept > 0 && (line.text[kept - 1] == ' ' || line.text[kept - 1] == '\t'))
        --kept;
    std::string text = value.key + "=" + value.value;
    if (!line.comment.empty())
        text += line.text.substr(kept);
    return text;
}

// Writes a document's text line by line, giving a line that others follow a line end of its own.
class TextWriter {
public:
    TextWriter(size_t size, std::string lineEnd) : m_lineEnd(std::move(lineEnd)) { m_text.reserve(size); }

    void line(std::string_view text, std::string_view end)
    {
        if (!m_text.empty() && !m_text.ends_with('\n'))
            m_text += m_text.ends_with('\r') ? std::string_view("\n") : std::string_view(m_lineEnd);
        m_text.append(text).append(end);
        m_lastBlank = trimmedView(text).empty();
    }
    void addedLine(std::string_view text) { line(text, m_lineEnd); }
    bool empty() const { return m_text.empty(); }
    bool lastBlank() const { return m_lastBlank; }
    std::string take() { return std::move(m_text); }

private:
    std::string m_text;
    std::string m_lineEnd;
    bool m_lastBlank = false;
};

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

Document::Document(std::string text, Encoding encoding)
    : m_encoding(encoding), m_text(std::make_shared<const std::string>(std::move(text)))
{
    std::string_view rest = *m_text;
    std::string_view section;
    while (!rest.empty()) {
        const size_t feed = rest.find('\n');
        const size_t length = feed == std::string_view::npos ? rest.size() : feed + 1;
        Line line;
        line.text = rest.substr(0, feed);
        line.end = rest.substr(line.text.size(), length - line.text.size());
        if (line.text.ends_with('\r')) {
            line.text.remove_suffix(1);
            line.end = rest.substr(line.text.size(), length - line.text.size());
        }
        rest.remove_prefix(length);
        readPieces(line, section);
        m_lines.push_back(line);
    }
}

std::optional<std::string> Document::value(std::string_view section, std::string_view key) const
{
    const auto found = std::find_if(m_lines.rbegin(), m_lines.rend(),
        [&](const Line& line) { return line.setting && line.section == section && line.key == key; });
    return found == m_lines.rend() ? std::nullopt : std::optional(std::string(found->value));
}

Document parse(std::string_view text, Encoding encoding)
{
    return Document(std::string(text), encoding);
}

Document decode(std::string_view bytes)
{
    if (bytes.starts_with(Utf16LittleEndianMark))
        return Document(fromUtf16(bytes.substr(2), false), Encoding::Utf16LittleEndian);
    if (bytes.starts_with(Utf16BigEndianMark))
        return Document(fromUtf16(bytes.substr(2), true), Encoding::Utf16BigEndian);
    const bool marked = bytes.starts_with(Utf8Mark);
    if (marked)
        bytes.remove_prefix(Utf8Mark.size());
    if (!isUtf8(bytes))
        throw std::runtime_error("it is neither UTF-8 nor UTF-16 with a byte-order mark");
    return parse(bytes, marked ? Encoding::Utf8WithMark : Encoding::Utf8);
}

std::string encode(const Document& document)
{
    switch (document.encoding()) {
    case Encoding::Utf8:
        break;
    case Encoding::Utf8WithMark:
        return std::string(Utf8Mark).append(document.text());
    case Encoding::Utf16LittleEndian:
        return std::string(Utf16LittleEndianMark) + toUtf16(document.text(), false);
    case Encoding::Utf16BigEndian:
        return std::string(Utf16BigEndianMark) + toUtf16(document.text(), true);
    }
    return std::string(document.text());
}

void setValues(Document& document, const std::vector<Value>& values)
{
    const std::vector<Line>& lines = document.lines();
    const bool crlf =
        std::any_of(lines.begin(), lines.end(), [](const Line& line) { return line.end.starts_with('\r'); });

    // Which values a line already sets, and after which line each of the others goes.
    std::vector<bool> inPlace(values.size(), false);
    std::vector<std::optional<size_t>> lastOfSection(values.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        for (size_t v = 0; v < values.size(); ++v) {
            if ((lines[i].header || lines[i].setting) && lines[i].section == values[v].section)
                lastOfSection[v] = i;
            inPlace[v] = inPlace[v] || sets(lines[i], values[v]);
        }
    }

    TextWriter out(document.text().size() + 64 * values.size(), crlf ? "\r\n" : "\n");
    for (size_t i = 0; i < lines.size(); ++i) {
        // The last value for the key wins, as the last line for it does when the file is read.
        const auto last =
            std::find_if(values.rbegin(), values.rend(), [&](const Value& v) { return sets(lines[i], v); });
        if (last == values.rend())
            out.line(lines[i].text, lines[i].end);
        else
            out.line(settingText(*last, lines[i]), lines[i].end);
        for (size_t v = 0; v < values.size(); ++v) {
            if (!inPlace[v] && lastOfSection[v] == i)
                out.addedLine(values[v].key + "=" + values[v].value);
        }
    }
    std::vector<std::string> newSections;
    for (size_t v = 0; v < values.size(); ++v) {
        if (!inPlace[v] && !lastOfSection[v] &&
            std::find(newSections.begin(), newSections.end(), values[v].section) == newSections.end())
            newSections.push_back(values[v].section);
    }
    for (const std::string& section : newSections) {
        if (!out.empty() && !out.lastBlank())
            out.addedLine({});
        out.addedLine("[" + section + "]");
        for (size_t v = 0; v < values.size(); ++v) {
            if (!inPlace[v] && !lastOfSection[v] && values[v].section == section)
                out.addedLine(values[v].key + "=" + values[v].value);
        }
    }
    document = Document(out.take(), document.encoding());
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
    // Regular files only, opened without waiting on a pipe put there meanwhile, and within a size
    // far beyond any settings file a player writes.
    constexpr std::uintmax_t largestSettingsFile = 64 * 1024 * 1024;
    std::string why;
    const std::optional<std::string> bytes = readRegularFile(file, largestSettingsFile, &why);
    if (!bytes)
        throw unreadable(why);
    try {
        return decode(*bytes);
    } catch (const std::runtime_error& undecodable) {
        throw unreadable(undecodable.what());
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
        // The new text is read back as the next start reads it.
        setValues(document, values);
        for (const Value& value : values) {
            if (const std::string why = misread(value, document); !why.empty())
                return refused(why);
        }
        if (const std::string failure =
                replaceFileKeepingPermissions(target, encode(document), TemporaryPrefix, TemporarySuffix);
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
