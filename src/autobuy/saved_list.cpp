#include "autobuy/saved_list.h"

#include "autobuy/locale_text.h"
#include "common/diag.h"
#include "common/safe_files.h"
#include "common/utf8.h"

#include <filesystem>
#include <string_view>
#include <system_error>
#include <unordered_set>

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::vector<std::string> splitAtWhiteSpace(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (!isSpace(c)) {
            word += c;
        } else if (!word.empty()) {
            words.push_back(std::move(word));
            word.clear();
        }
    }
    if (!word.empty())
        words.push_back(std::move(word));
    return words;
}

// The whole file when it is a regular file of at most `most` bytes; nothing otherwise. A named
// pipe or a device in its place is refused at once, never waited on.
std::optional<std::string> readWhole(const std::filesystem::path& file, size_t most)
{
    std::optional<std::string> bytes = readRegularFile(file, most);
    std::error_code error;
    if (!bytes && std::filesystem::is_regular_file(file, error) && std::filesystem::file_size(file, error) > most)
        diag::log("自动列表文件过大 未载入 " + file.generic_string());
    return bytes;
}

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

// The names of the text when every one is known; nothing when the text did not decode.
std::optional<std::vector<std::string>> knownNames(
    const std::optional<std::string>& text, const std::function<bool(const std::string& name)>& isKnownChampion)
{
    if (!text)
        return std::nullopt;
    std::vector<std::string> names = splitAtWhiteSpace(*text);
    for (const std::string& name : names) {
        if (!isKnownChampion(name))
            return std::nullopt;
    }
    return names;
}

// The names in their order, each once (where it first stands).
std::vector<std::string> eachOnce(std::vector<std::string> names)
{
    std::unordered_set<std::string> seen;
    std::vector<std::string> once;
    for (std::string& name : names) {
        if (seen.insert(name).second)
            once.push_back(std::move(name));
    }
    if (once.size() < names.size())
        diag::log("自动列表去掉重复 " + std::to_string(names.size() - once.size()));
    return once;
}

} // namespace

std::optional<std::vector<std::string>> loadSavedList(
    const std::function<bool(const std::string& name)>& isKnownChampion, const std::filesystem::path& file)
{
    const std::optional<std::string> bytes = readWhole(file, LargestSavedList);
    if (!bytes)
        return std::nullopt;
    // The code page first, so every file written in it reads as it always did; a file from a
    // machine with another code page, or one this program wrote as UTF-8, reads as UTF-8.
    std::optional<std::vector<std::string>> names = knownNames(localeToUtf8(*bytes), isKnownChampion);
    if (!names) {
        std::string_view utf8 = *bytes;
        if (utf8.starts_with(byteOrderMark))
            utf8.remove_prefix(byteOrderMark.size());
        if (isUtf8(utf8))
            names = knownNames(std::string(utf8), isKnownChampion);
    }
    if (!names)
        return std::nullopt;
    return eachOnce(std::move(*names));
}

SavedListWrite saveSavedList(const std::vector<std::string>& names, const std::filesystem::path& file)
{
    if (names.empty())
        return SavedListWrite::NotNeeded;
    std::string text;
    for (const std::string& name : names)
        text += name + ' ';
    SavedListWrite written = SavedListWrite::InCodePage;
    std::optional<std::string> bytes = utf8ToLocale(text);
    if (!bytes) {
        // The mark tells this file from one in the code page, whatever the code page.
        bytes = std::string(byteOrderMark) + text;
        written = SavedListWrite::AsUtf8;
    }

    // A new file of a unique name beside it, so neither a planted link nor a second program
    // closing at the same moment can take the write elsewhere.
    if (!replaceFile(file, *bytes, file.filename().string() + ".", ".tmp").empty())
        return SavedListWrite::Failed;
    return written;
}
