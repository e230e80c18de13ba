#include "shell/program_folder_check.h"

#include "gamedata/cache_files.h"
#include "gamedata/paths.h"

#include <QString>
#include <QTemporaryFile>

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32
constexpr char ExampleFolder[] = "D:\\Zandrel";
#else
constexpr char ExampleFolder[] = "~/Zandrel";
#endif

// The deepest folder the program makes in its own: a size folder of the scaled copies, whose
// sides never pass four digits (the 204-pixel picture at [ui] scale 3 on a screen of sixteen
// times ordinary density is 9792 pixels wide). Every file in it is first written under a
// temporary name; the picture names that come from the feeds are not the program's own.
const std::string deepestFolder = std::string(Path_chess_D_scaled) + "9999x9999";

std::string shown(fs::path path)
{
    const std::u8string text = path.make_preferred().u8string();
    return std::string(text.begin(), text.end());
}

[[noreturn]] void refuseUnwritable(const fs::path& data)
{
    throw ProgramFolderError("Zandrel 需要写入 " + shown(data) + ":请把它解压到可以写入的文件夹,例如 " + ExampleFolder);
}

} // namespace

PathLimits systemPathLimits()
{
#ifdef _WIN32
    // MAX_PATH (260) holds the terminating NUL; a folder leaves room for an 8.3 name in it.
    return {.file = 259, .folder = 247};
#else
    return {.file = PATH_MAX - 1, .folder = PATH_MAX - 1};
#endif
}

size_t longestProgramFolder(const PathLimits& limits)
{
    // The folder, a separator, then the path inside it.
    const size_t deepestFile = deepestFolder.size() + 1 + temporaryNameLength();
    const size_t forFiles = limits.file > deepestFile ? limits.file - 1 - deepestFile : 0;
    const size_t forFolders = limits.folder > deepestFolder.size() ? limits.folder - 1 - deepestFolder.size() : 0;
    return std::min(forFiles, forFolders);
}

void checkProgramFolder(const fs::path& folder, const PathLimits& limits)
{
    const size_t length = folder.native().size();
    const size_t longest = longestProgramFolder(limits);
    if (length > longest)
        throw ProgramFolderError("Zandrel 无法在 " + shown(folder) + " 里保存文件:路径有 " + std::to_string(length) +
                                 " 个字符,最多 " + std::to_string(longest) + " 个,请把它解压到路径较短的文件夹,例如 " +
                                 ExampleFolder);

    const fs::path data = folder / "data";
    std::error_code error;
    fs::create_directory(data, error);
    if (error || !fs::is_directory(data, error))
        refuseUnwritable(data);
    // Only a file made there tells: a folder's permission bits say nothing of Windows' access
    // lists, nor of a read-only medium.
    QTemporaryFile probe(QString::fromStdWString((data / "write-check-XXXXXX").wstring()));
    if (!probe.open())
        refuseUnwritable(data);
}

void checkProgramFolder()
{
    std::error_code error;
    const fs::path folder = fs::current_path(error);
    if (error)
        throw ProgramFolderError("Zandrel 找不到自己的文件夹:" + error.message());
    checkProgramFolder(folder, systemPathLimits());
}
