// The saved auto list on disk, both ways, and the locale conversion under it.

#include "autobuy/locale_text.h"
#include "autobuy/saved_list.h"
#include "files.h"
#include "seam_fakes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

using testing::ElementsAre;
using testing::IsEmpty;
using Names = std::vector<std::string>;

namespace {

class SavedList : public testing::Test {
protected:
    static bool known(const std::string& name)
    {
        static const std::set<std::string> catalogue = {"安妮", "盖伦", "拉克丝", "崔斯特"};
        return catalogue.contains(name);
    }

    std::filesystem::path file() const { return m_dir.path() / "data" / "zdlist.ini"; }
    void writeFile(const std::string& bytes) const { m_dir.write("data/zdlist.ini", bytes); }

    LocaleScope m_locale{"C.UTF-8"};
    TempDir m_dir;
};

TEST_F(SavedList, WritesEachNameFollowedByOneSpace)
{
    std::filesystem::create_directories(file().parent_path());
    saveSavedList({"安妮", "盖伦", "拉克丝"}, file());

    EXPECT_EQ(readFile(file()), "安妮 盖伦 拉克丝 ");
    EXPECT_FALSE(std::filesystem::exists(file().string() + ".tmp"));
}

TEST_F(SavedList, ReadsBackWhatItWrote)
{
    std::filesystem::create_directories(file().parent_path());
    saveSavedList({"拉克丝", "安妮"}, file());

    EXPECT_EQ(loadSavedList(known, file()), (Names{"拉克丝", "安妮"}));
}

TEST_F(SavedList, SplitsAtEveryRunOfWhiteSpace)
{
    const struct {
        const char* text;
        Names names;
    } cases[] = {
        {"安妮 盖伦 ", {"安妮", "盖伦"}},
        {"安妮\n盖伦\n", {"安妮", "盖伦"}},
        {"安妮\r\n盖伦", {"安妮", "盖伦"}},
        {"  安妮\t\t盖伦  \n\n 拉克丝", {"安妮", "盖伦", "拉克丝"}},
        {"安妮 安妮", {"安妮", "安妮"}},
        {"", {}},
        {" \n\t ", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        writeFile(c.text);
        EXPECT_EQ(loadSavedList(known, file()), c.names);
    }
}

TEST_F(SavedList, LoadsNothingWhenAnyNameIsUnknownAndLeavesTheFile)
{
    const char* texts[] = {"安妮 盖伦 提莫 ", "提莫", "安妮 盖 伦 "};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        writeFile(text);
        EXPECT_EQ(loadSavedList(known, file()), std::nullopt);
        EXPECT_EQ(readFile(file()), text);
    }
}

TEST_F(SavedList, LoadsNothingFromAMissingFileOrTextThatDoesNotDecode)
{
    EXPECT_EQ(loadSavedList(known, file()), std::nullopt);

    writeFile("\xB0\xB2\xC4\xDD "); // GBK bytes, not UTF-8
    EXPECT_EQ(loadSavedList(known, file()), std::nullopt);
}

TEST_F(SavedList, LoadsNothingFromADirectoryInItsPlace)
{
    std::filesystem::create_directories(file());
    EXPECT_EQ(loadSavedList(known, file()), std::nullopt);
}

TEST_F(SavedList, EmptyListIsNotWritten)
{
    writeFile("安妮 ");
    saveSavedList({}, file());
    EXPECT_EQ(readFile(file()), "安妮 ");

    std::filesystem::remove(file());
    saveSavedList({}, file());
    EXPECT_FALSE(std::filesystem::exists(file()));
}

// The temporary file cannot be opened (a directory is in its way) or cannot be written (it
// leads to a full device): the list saved before stays as it was.
TEST_F(SavedList, FailedWriteKeepsTheEarlierList)
{
    const std::filesystem::path temporary = file().string() + ".tmp";
    const std::vector<std::pair<const char*, std::function<void()>>> obstacles = {
        {"cannot open", [&] { std::filesystem::create_directories(temporary); }},
        {"device full", [&] { std::filesystem::create_symlink("/dev/full", temporary); }},
    };
    for (const auto& [what, obstruct] : obstacles) {
        SCOPED_TRACE(what);
        writeFile("安妮 盖伦 ");
        obstruct();
        saveSavedList({"拉克丝"}, file());
        EXPECT_EQ(readFile(file()), "安妮 盖伦 ");
        std::filesystem::remove_all(temporary);
    }
}

TEST_F(SavedList, MissingDirectoryIsIgnored)
{
    saveSavedList({"安妮"}, m_dir.path() / "nowhere" / "zdlist.ini");
    EXPECT_FALSE(std::filesystem::exists(m_dir.path() / "nowhere"));
}

TEST_F(SavedList, NameWithWhiteSpaceComesBackAsTwoNames)
{
    std::filesystem::create_directories(file().parent_path());
    saveSavedList({"拉克丝", "安妮 盖伦"}, file());

    EXPECT_EQ(loadSavedList(known, file()), (Names{"拉克丝", "安妮", "盖伦"}));
}

// Under a locale whose code page cannot hold the names, nothing is written and nothing decodes.
TEST(SavedListLocale, FollowsTheLocalesCodePage)
{
    TempDir dir;
    const std::filesystem::path file = dir.path() / "zdlist.ini";
    dir.write("zdlist.ini", "安妮 ");
    const auto anyName = [](const std::string&) { return true; };

    LocaleScope ascii("C");
    saveSavedList({"盖伦"}, file);
    EXPECT_EQ(readFile(file), "安妮 ");
    EXPECT_EQ(loadSavedList(anyName, file), std::nullopt);

    saveSavedList({"Annie", "Garen"}, file);
    EXPECT_EQ(loadSavedList(anyName, file), (Names{"Annie", "Garen"}));
}

TEST(LocaleText, ConvertsUtf8BothWaysUnderAUtf8Locale)
{
    LocaleScope utf8("C.UTF-8");
    const std::string long_text(10000, 'a'); // more than one conversion buffer
    EXPECT_EQ(localeToUtf8("安妮"), "安妮");
    EXPECT_EQ(utf8ToLocale("安妮"), "安妮");
    EXPECT_EQ(localeToUtf8(long_text + "盖伦"), long_text + "盖伦");
    EXPECT_EQ(localeToUtf8(""), "");
    EXPECT_EQ(localeToUtf8("\xE5\xAE"), std::nullopt);  // cut short
    EXPECT_EQ(localeToUtf8("a\xFF" "b"), std::nullopt); // never valid
    EXPECT_EQ(utf8ToLocale("\xC3"), std::nullopt);
}

} // namespace
