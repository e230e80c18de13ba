#include "gamedata/cache_files.h"

#include "common/diag.h"
#include "common/safe_files.h"
#include "gamedata/feed_error.h"
#include "gamedata/paths.h"

#include <algorithm>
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
        return (number.size() == 1 && number[0] >= '0' && number[0] <= '9') || number == "\xC2\xB9" ||
               number == "\xC2\xB2" || number == "\xC2\xB3";
    }
    return false;
}

// The length of a UTF-8 text in UTF-16 units, the measure of Windows paths.
size_t utf16Length(std::string_view text)
{
    size_t units = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) != 0x80)
            units += byte >= 0xF0 ? 2 : 1; // a four-byte sequence needs a surrogate pair
    }
    return units;
}

// A file under data/ that could not be written: the file first, in the player's words, then why.
FeedError unwritten(const std::filesystem::path& file, const std::string& detail)
{
    return FeedError("无法写入 " + file.generic_string() + " (" + detail + ")");
}

// MAX_PATH less the terminating zero.
constexpr size_t longestWindowsPath = 259;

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
    if (name.empty() || name == "." || name == ".." || name.size() > longestFileName || isDeviceName(name) ||
        isTemporaryName(name) || name.back() == '.' || name.back() == ' ')
        return false;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || c == ':' || byte < 0x20 || byte == 0x7F)
            return false;
    }
    return true;
}

bool fitsWindowsPath(std::string_view directory, std::string_view name)
{
    // The directory with its separator, then the longer of the name and a temporary one's.
    const bool separated = !directory.empty() && (directory.back() == '/' || directory.back() == '\\');
    return utf16Length(directory) + (separated ? 0 : 1) + std::max(utf16Length(name), temporaryNameLength()) <=
           longestWindowsPath;
}

bool isStorableName(const std::filesystem::path& directory, std::string_view name)
{
    if (!isPlainFileName(name))
        return false;
#ifdef _WIN32
    std::error_code error;
    const std::filesystem::path whole = std::filesystem::absolute(directory, error);
    const std::u8string text = whole.u8string();
    return !error && fitsWindowsPath(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), name);
#else
    (void)directory; // no whole-path limit here but the system's own, far longer
    return true;
#endif
}

namespace {

// Goes down the folders of the path one level at a time, making those that are missing when
// `make` is set; a link (or anything else that is no folder) at any level throws FeedError.
void walkOwnFolders(const std::filesystem::path& directory, bool make)
{
    std::filesystem::path reached;
    for (const std::filesystem::path& part : directory) {
        if (part.empty() || part == ".")
            continue;
        reached /= part;
        if (part == ".." || (reached.is_absolute() && part == reached.root_path()))
            continue;
        std::error_code error;
        auto type = std::filesystem::symlink_status(reached, error).type();
        if (make && type == std::filesystem::file_type::not_found) {
            std::filesystem::create_directory(reached, error);
            if (error)
                throw FeedError("无法创建文件夹 " + reached.generic_string() + " (cannot make " + reached.generic_string() +
                                ": " + error.message() + ")");
            type = std::filesystem::symlink_status(reached, error).type();
        }
        if (type == std::filesystem::file_type::symlink)
            throw FeedError(reached.generic_string() + " 是链接,不经它写入任何文件 (" + reached.generic_string() +
                            " is a link: nothing is written through it)");
        if (type != std::filesystem::file_type::directory)
            throw FeedError(reached.generic_string() + " 不是文件夹 (" + reached.generic_string() + " is not a folder)");
    }
}

} // namespace

void refuseLinkedFolders(const std::filesystem::path& directory)
{
    walkOwnFolders(directory, false);
}

void makeOwnDirectory(const std::filesystem::path& directory)
{
    walkOwnFolders(directory, true);
}

void writeFileAtomically(const std::filesystem::path& target, std::string_view bytes)
{
    refuseLinkedFolders(target.parent_path());
    const std::string failure = replaceFile(target, bytes, TemporaryPrefix, TemporarySuffix);
    if (!failure.empty())
        throw unwritten(target, failure);
}

PartFile::PartFile(const std::filesystem::path& target) : m_target(target)
{
    refuseLinkedFolders(target.parent_path());
    for (int attempt = 0; attempt < 16 && m_handle < 0; ++attempt) {
        m_temporary = temporaryNameBeside(target, TemporaryPrefix, TemporarySuffix);
        m_failure.clear();
        m_handle = openNewFile(m_temporary, m_failure);
    }
    if (m_handle < 0)
        throw unwritten(target, m_failure);
}

PartFile::~PartFile()
{
    discard();
}

bool PartFile::write(std::string_view bytes)
{
    if (m_failure.empty() && m_handle >= 0)
        m_failure = writeToFile(m_handle, bytes, m_temporary);
    return m_failure.empty() && m_handle >= 0;
}

void PartFile::commit()
{
    if (m_handle < 0)
        throw unwritten(m_target, "cannot write " + m_target.string() + ": already given up");
    std::string closing = closeNewFile(m_handle, m_temporary);
    m_handle = -1;
    if (m_failure.empty())
        m_failure = closing;
    std::error_code error;
    if (m_failure.empty())
        std::filesystem::rename(m_temporary, m_target, error);
    if (!m_failure.empty() || error) {
        const std::string why = !m_failure.empty() ? m_failure
                                                   : "cannot rename " + m_temporary.string() + " to " +
                                                         m_target.string() + ": " + error.message();
        std::filesystem::remove(m_temporary, error);
        throw unwritten(m_target, why);
    }
}

void PartFile::discard()
{
    if (m_handle < 0)
        return;
    closeNewFile(m_handle, m_temporary);
    m_handle = -1;
    std::error_code ignored;
    std::filesystem::remove(m_temporary, ignored);
}

void removeLeftOverParts(const std::filesystem::path& directory)
{
    try {
        std::vector<std::filesystem::path> leftOvers;
        for (const auto& entry : std::filesystem::directory_iterator(directory)) {
            const auto type = entry.symlink_status().type();
            if (isTemporaryName(entry.path().filename().string()) &&
                (type == std::filesystem::file_type::regular || type == std::filesystem::file_type::symlink))
                leftOvers.push_back(entry.path());
        }
        for (const auto& file : leftOvers)
            std::filesystem::remove(file);
    } catch (const std::filesystem::filesystem_error& e) {
        throw FeedError("无法清理文件夹 " + directory.string() + " (cannot clear " + directory.string() + ": " + e.what() + ")");
    }
}

struct CacheLock::Held {
    explicit Held(std::chrono::seconds patience)
        : lock(std::filesystem::path(CacheLockPath), patience,
              [] { diag::log(std::string("等待另一个 Zandrel 更新图片缓存 ") + CacheLockPath); })
    {
    }
    FileLock lock;
};

CacheLock::CacheLock(std::chrono::seconds patience)
{
    try {
        m_held = std::make_unique<Held>(patience);
    } catch (const std::runtime_error& e) {
        throw FeedError(std::string("图片缓存被另一个 Zandrel 占用 ") + e.what());
    }
}

CacheLock::~CacheLock() = default;
