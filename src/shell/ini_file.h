#pragma once
// zandrel.ini as the player keeps it: read with its encoding into lines that know their section,
// key, value and comment, and written back with given keys changed and every other byte as it was.
// The settings, the toolbars' layout and the settings window all read and write through here.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ini {

// As editors save the file. A byte-order mark belongs to the encoding, never to the text.
enum class Encoding { Utf8, Utf8WithMark, Utf16LittleEndian, Utf16BigEndian };

// One line of the file; every piece is a view of its document's text.
struct Line {
    std::string_view text; // as written (UTF-8), without its line end
    std::string_view end; // "\n", "\r\n", or what a last line without a line feed ends in: "" or "\r"
    std::string_view section; // the section the line stands in, "" before the first header; a header's own
    bool header = false; // "[section]"
    bool setting = false; // "key=value"
    std::string_view key; // a setting's key, without the blanks around it
    std::string_view value; // a setting's value, without the blanks around it and without its comment
    std::string_view comment; // from the ';' or '#' that starts it to the line's end; "" when there is none
};

// The whole file: its encoding, its text and its lines in order. Copies share the text, which
// never changes: setValues gives the document a new one.
class Document {
public:
    Document() = default;
    // Splits UTF-8 text into its lines. A comment starts at ';' or '#' at the line's start or after
    // a blank, so "ca_file=   ; optional" sets an empty value and "scenario=a;b.json" keeps its ';'.
    Document(std::string text, Encoding encoding);

    Encoding encoding() const { return m_encoding; }
    // In UTF-8, without a byte-order mark.
    std::string_view text() const { return m_text ? std::string_view(*m_text) : std::string_view(); }
    const std::vector<Line>& lines() const { return m_lines; }

    // The value of the last line that sets the key in a section of that name; nothing when none does.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;

private:
    Encoding m_encoding = Encoding::Utf8;
    std::shared_ptr<const std::string> m_text; // where the lines' views point, moved or copied
    std::vector<Line> m_lines;
};

// One key to write, in its section.
struct Value {
    std::string section;
    std::string key;
    std::string value;
};

// The UTF-8 text as a document of the encoding.
Document parse(std::string_view text, Encoding encoding = Encoding::Utf8);

// The file's bytes: UTF-8 with or without a byte-order mark, or UTF-16 of either byte order after
// its mark. Throws std::runtime_error saying why they are none of these.
Document decode(std::string_view bytes);

// The document's bytes in its encoding; for a decoded document, exactly the bytes it came from.
std::string encode(const Document& document);

// Sets each value in the document: every line that sets the key in a section of that name gets
// "key=value" and keeps its comment; a key no such line sets follows the last setting of the last
// such section; a section the document lacks is added at its end, after a blank line. Added lines
// end as the file's lines do (CR LF when any line does).
void setValues(Document& document, const std::vector<Value>& values);

// Reads the file, following a symbolic link; a missing file gives an empty document. Throws
// std::runtime_error naming the file and why when it exists but cannot be read or decoded.
Document load(const std::filesystem::path& file);

// Why a save did not happen.
struct SaveFailure {
    bool readOnly = false; // the file may not be written: nothing was tried
    std::string why;
};

// Writes the values into the file and keeps everything else: its other bytes, its encoding and
// permissions; a symbolic link stays and the file it names is replaced. The file is read again
// first, so changes made since the start stay. The new content goes to a temporary file beside the
// file (named TemporaryPrefix, random letters, TemporarySuffix) and is renamed over it, so the
// file is always whole; a missing file is created. Nothing is written when any value would not
// read back as given (a line break, blanks at its ends, a comment inside it, no UTF-8).
std::optional<SaveFailure> save(const std::filesystem::path& file, const std::vector<Value>& values);

constexpr std::string_view TemporaryPrefix = "zandrel-";
// Named like the temporaries of the picture cache, so a start clears them in the same way.
constexpr std::string_view TemporarySuffix = ".zandrel-part";

// Removes what a save ended part-way left: temporaries beside the file and beside the file it
// links to. Throws std::runtime_error when such a folder cannot be read.
void removeLeftOverSaves(const std::filesystem::path& file);

} // namespace ini
