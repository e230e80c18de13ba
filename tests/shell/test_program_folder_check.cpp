// The start-up check of the program's folder: a folder whose paths Windows could not hold, and a
// data/ that cannot be made, are refused with the player's message; any other folder passes and
// is left as it was, with data/ made.

#include "shell/program_folder_check.h"

#include "files.h"
#include "gamedata/cache_files.h"
#include "gamedata/feed_error.h"
#include "gamedata/paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

// Windows without long-path support: MAX_PATH less its NUL for a file, less an 8.3 name for a folder.
constexpr PathLimits windowsLimits{.file = 259, .folder = 247};

// A folder inside the base whose full path is exactly so many characters long.
fs::path folderOfLength(const fs::path& base, size_t length)
{
    fs::path folder = base;
    // Each name takes its length and a separator; none is left a single character to fill.
    while (folder.native().size() + 1 < length) {
        const size_t left = length - folder.native().size();
        size_t name = std::min<size_t>(left - 1, 100);
        if (left - (name + 1) == 1)
            --name;
        folder /= std::string(name, 'f');
    }
    if (folder.native().size() != length)
        throw std::runtime_error(
            "cannot make a folder of " + std::to_string(length) + " characters in " + base.string());
    fs::create_directories(folder);
    return folder;
}

std::string refusal(const fs::path& folder, const PathLimits& limits)
{
    try {
        checkProgramFolder(folder, limits);
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return {};
}

TEST(ProgramFolderCheck, AFolderOfTwoHundredCharactersIsWithinWindowsLimits)
{
    EXPECT_GE(longestProgramFolder(windowsLimits), 200u);
    EXPECT_LT(longestProgramFolder(windowsLimits), 259u);
}

struct LengthCase {
    const char* name;
    size_t length; // 0: the longest the Windows limits allow
    int beyond; // added to it
    bool refused;
};

class FolderLength : public testing::TestWithParam<LengthCase> {};

TEST_P(FolderLength, IsRefusedOnlyWhenAPathTheProgramWritesWouldPassWindowsLimits)
{
    const TempDir base;
    const LengthCase& c = GetParam();
    const size_t longest = longestProgramFolder(windowsLimits);
    const size_t length = (c.length ? c.length : longest) + c.beyond;
    const fs::path folder = folderOfLength(base.path(), length);

    const std::string said = refusal(folder, windowsLimits);
    if (c.refused) {
        EXPECT_EQ(said, "Zandrel 无法在 " + folder.string() + " 里保存文件:路径有 " + std::to_string(length) +
                            " 个字符,最多 " + std::to_string(longest) +
                            " 个,请把它解压到路径较短的文件夹,例如 ~/Zandrel");
        EXPECT_TRUE(fs::is_empty(folder)) << "a refused folder is left as it was";
    } else {
        EXPECT_EQ(said, "");
        ASSERT_TRUE(fs::is_directory(folder / "data"));
        EXPECT_TRUE(fs::is_empty(folder / "data")) << "the check leaves no file behind";
    }
}

INSTANTIATE_TEST_SUITE_P(Lengths, FolderLength,
    testing::Values(LengthCase{"TwoHundred", 200, 0, false}, LengthCase{"TheLongest", 0, 0, false},
        LengthCase{"OneMore", 0, 1, true}, LengthCase{"TwoHundredForty", 240, 0, true}),
    [](const auto& row) { return std::string(row.param.name); });

// The bound is the one the writes keep: a picture written into the deepest folder the program
// makes, under a folder of the longest length allowed, goes first to a temporary file whose full
// path Windows holds. The rename onto a folder fails and names that file.
TEST(ProgramFolderCheck, TheDeepestTemporaryFileOfTheLongestFolderFitsWindowsLimits)
{
    const TempDir base;
    const fs::path folder = folderOfLength(base.path(), longestProgramFolder(windowsLimits));
    const fs::path deepest = folder / Path_chess_D_scaled / "9999x9999";
    const fs::path target = deepest / "Aatrox.bmp";
    fs::create_directories(target / "in-the-way");

    std::string failure;
    try {
        writeFileAtomically(target, "picture");
    } catch (const FeedError& error) {
        failure = error.what();
    }
    // "无法写入 <file> (cannot rename <temporary> to <file>: why)"
    const std::string start = "(cannot rename ";
    const size_t from = failure.find(start);
    ASSERT_NE(from, std::string::npos) << failure;
    const size_t name = from + start.size();
    const std::string temporary = failure.substr(name, failure.find(" to ", name) - name);
    EXPECT_EQ(fs::path(temporary).parent_path(), deepest);
    EXPECT_EQ(fs::path(temporary).filename().string().size(), temporaryNameLength());
    EXPECT_LE(temporary.size(), windowsLimits.file);
    EXPECT_LE(deepest.native().size(), windowsLimits.folder);
}

// data/ that cannot be made is said with the folder in full; here a file stands under its name.
TEST(ProgramFolderCheck, ADataFolderThatCannotBeMadeIsRefusedNamingItInFull)
{
    const TempDir folder;
    writeFile(folder.path() / "data", "not a folder");
    EXPECT_EQ(refusal(folder.path(), systemPathLimits()),
        "Zandrel 需要写入 " + (folder.path() / "data").string() + ":请把它解压到可以写入的文件夹,例如 ~/Zandrel");
    EXPECT_EQ(readFile(folder.path() / "data"), "not a folder");
}

// This system's own limits are far beyond Windows': a deep folder passes, and what data/ held stays.
TEST(ProgramFolderCheck, ADeepFolderPassesUnderThisSystemsLimits)
{
    const TempDir base;
    const fs::path folder = folderOfLength(base.path(), 1000);
    writeFile(folder / "data/zdlist.ini", "岩铠 ");
    EXPECT_EQ(refusal(folder, systemPathLimits()), "");
    EXPECT_EQ(readFile(folder / "data/zdlist.ini"), "岩铠 ");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder / "data"), fs::directory_iterator()), 1);
}

} // namespace
