#include "gamedata/cache_files.h"

#include "common/safe_files.h"
#include "gamedata/feed_error.h"
#include "gamedata/paths.h"

#include <system_error>
#include <vector>

namespace {

// Temporary files are named with random letters, then this suffix, which no cached picture has.
// Nothing before the letters: the names must stay short enough for a folder of 200 characters
// on Windows.
constexpr std::string_view TemporaryPrefix = "";
constexpr std::string_view TemporarySuffix = ".zandrel-part";

// The longest file name that Linux and Windows file systems all take, in bytes of UTF-8 (Windows
// counts UTF-16 units, never more than the bytes).
constexpr size_t longestFileName = 255;

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Windows opens the device, not a file, for these names with any extension or trailing blanks.
bool isDeviceName(std::string_view name)
{
    std::string stem;
    for (const char c : name.substr(0, name.find('.')))
        stem += lower(c);
    while (!stem.empty() && stem.back() == ' ')
        stem.pop_back();
    for (const char* device : {"con", "prn", "aux", "nul", "conin$", "conout$"}) {
        if (stem == device)
            return true;
    }
    if ((stem.starts_with("com") || stem.starts_with("lpt")) && stem.size() > 3) {
        const std::string_view number = std::string_view(stem).substr(3);
        // A digit, or the superscript digits that Windows takes for 1, 2 and 3.
        return (number.size() == 1 && number[0] >= '0' && number[0] <= '9') || number == "\xC2\xB9"
            || number == "\xC2\xB2" || number == "\xC2\xB3";
    }
    return false;
}

} // namespace

size_t temporaryNameLength()
{
    return TemporaryPrefix.size() + UniqueLetterCount + TemporarySuffix.size();
}

bool isTemporaryName(std::string_view name)
{
    return name.size() > TemporarySuffix.size() && name.ends_with(TemporarySuffix);
}

bool isPlainFileName(std::string_view name)
{
    // A picture under a temporary name would be taken for a left-over and removed at every start.
    if (name.empty() || name == "." || name == ".." || name.size() > longestFileName || isDeviceName(name)
        || isTemporaryName(name))
        return false;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || c == ':' || byte < 0x20 || byte == 0x7F)
            return false;
    }
    return true;
}

void writeFileAtomically(const std::filesystem::path& target, std::string_view bytes)
{
    const std::string failure = replaceFile(target, bytes, TemporaryPrefix, TemporarySuffix);
    if (!failure.empty())
        throw FeedError(failure);
}

void removeLeftOverParts(const std::filesystem::path& directory)
{
    try {
        std::vector<std::filesystem::path> leftOvers;
        for (const auto& entry : std::filesystem::directory_iterator(directory)) {
            const auto type = entry.symlink_status().type();
            if (isTemporaryName(entry.path().filename().string())
                && (type == std::filesystem::file_type::regular || type == std::filesystem::file_type::symlink))
                leftOvers.push_back(entry.path());
        }
        for (const auto& file : leftOvers)
            std::filesystem::remove(file);
    } catch (const std::filesystem::filesystem_error& e) {
        throw FeedError(std::string("cannot clear ") + directory.string() + ": " + e.what());
    }
}

size_t countCacheEntries(const std::filesystem::path& directory)
{
    removeLeftOverParts(directory);
    try {
        size_t count = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(directory))
            ++count;
        return count;
    } catch (const std::filesystem::filesystem_error& e) {
        throw FeedError(std::string("cannot count ") + directory.string() + ": " + e.what());
    }
}

struct CacheLock::Held {
    FileLock lock{std::filesystem::path(CacheLockPath)};
};

CacheLock::CacheLock()
{
    try {
        m_held = std::make_unique<Held>();
    } catch (const std::runtime_error& e) {
        throw FeedError(e.what());
    }
}

CacheLock::~CacheLock() = default;
