#include "gamedata/cache_files.h"

#include "gamedata/feed_error.h"

#include <fstream>
#include <system_error>
#include <vector>

namespace {

// Temporary files end in this; no cached picture does.
constexpr std::string_view TemporarySuffix = ".zandrel-part";

bool isTemporary(const std::filesystem::path& entry)
{
    const std::string name = entry.filename().string();
    return name.size() > TemporarySuffix.size() &&
        name.compare(name.size() - TemporarySuffix.size(), TemporarySuffix.size(), TemporarySuffix) == 0;
}

} // namespace

bool isPlainFileName(std::string_view name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || c == ':' || byte < 0x20 || byte == 0x7F)
            return false;
    }
    return true;
}

std::filesystem::path temporaryPathFor(const std::filesystem::path& target)
{
    std::filesystem::path temporary = target;
    temporary += TemporarySuffix;
    return temporary;
}

void writeFileAtomically(const std::filesystem::path& target, std::string_view bytes)
{
    const std::filesystem::path temporary = temporaryPathFor(target);
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            throw FeedError("cannot write " + temporary.string());
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, target, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw FeedError("cannot rename " + temporary.string() + " to " + target.string() + ": " + error.message());
    }
}

size_t countCacheEntries(const std::filesystem::path& directory)
{
    try {
        size_t count = 0;
        std::vector<std::filesystem::path> leftOvers;
        for (const auto& entry : std::filesystem::directory_iterator(directory)) {
            if (isTemporary(entry.path()) && entry.is_regular_file())
                leftOvers.push_back(entry.path());
            else
                ++count;
        }
        for (const auto& file : leftOvers)
            std::filesystem::remove(file);
        return count;
    } catch (const std::filesystem::filesystem_error& e) {
        throw FeedError(std::string("cannot count ") + directory.string() + ": " + e.what());
    }
}
