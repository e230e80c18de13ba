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
    // Nothing but the list is left in its directory.
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(file().parent_path()), std::filesystem::directory_iterator()),
        1);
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
        {"安妮 安妮", {"安妮"}},
        {"盖伦 安妮 盖伦\n安妮 拉克丝 盖伦", {"盖伦", "安妮", "拉克丝"}},
        {"", {}},
        {" \n\t ", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        writeFile(c.text);
        EXPECT_EQ(loadSavedList(known, file()), c.names);
    }
}

// A list repeated a hundred thousand times loads as its names once each, quickly; a file beyond
// the bound is not loaded at all and stays as it is.
TEST_F(SavedList, LongListKeepsEachNameOnceAndAFileBeyondTheBoundLoadsNothing)
{
    std::string repeated;
    for (int i = 0; i < 100'000; ++i)
        repeated += i % 3 == 0 ? "拉克丝 " : i % 3 == 1 ? "安妮\n" : "盖伦\t";
    ASSERT_LT(repeated.size(), LargestSavedList);
    writeFile(repeated);
    testing::internal::CaptureStdout();
    EXPECT_EQ(loadSavedList(known, file()), (Names{"拉克丝", "安妮", "盖伦"}));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "自动列表去掉重复 99997\n");

    std::string atTheBound(LargestSavedList, ' ');
    atTheBound.replace(0, 7, "安妮 ");
    writeFile(atTheBound);
    EXPECT_EQ(loadSavedList(known, file()), (Names{"安妮"}));

    writeFile(atTheBound + " ");
    testing::internal::CaptureStdout();
    EXPECT_EQ(loadSavedList(known, file()), std::nullopt);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "自动列表文件过大 未载入 " + file().generic_string() + "\n");
    EXPECT_EQ(readFile(file()).size(), LargestSavedList + 1);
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

// Links planted under the temporary name that writes used to take, pointing outside data/ or at
// a full device: the write goes through a file of its own and never follows them.
TEST_F(SavedList, PlantedLinkAtTheTemporaryNameTakesNoWrite)
{
    const std::filesystem::path planted = file().string() + ".tmp";
    const std::filesystem::path outside = m_dir.path() / "outside.txt";
    m_dir.write("outside.txt", "outside");
    for (const std::filesystem::path& target : {outside, std::filesystem::path("/dev/full")}) {
        SCOPED_TRACE(target.string());
        writeFile("安妮 盖伦 ");
        std::filesystem::create_symlink(target, planted);
        EXPECT_EQ(saveSavedList({"拉克丝"}, file()), SavedListWrite::InCodePage);
        EXPECT_EQ(readFile(file()), "拉克丝 ");
        EXPECT_EQ(readFile(outside), "outside");
        EXPECT_EQ(std::filesystem::read_symlink(planted), target);
        std::filesystem::remove(planted);
    }
}

// The list cannot be put in place (a directory stands under its name): nothing changes there and
// no temporary file stays behind.
TEST_F(SavedList, FailedWriteLeavesNoTemporaryFile)
{
    m_dir.write("data/zdlist.ini/inside", "x");
    EXPECT_EQ(saveSavedList({"拉克丝"}, file()), SavedListWrite::Failed);
    EXPECT_EQ(readFile(file() / "inside"), "x");
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(file().parent_path()), std::filesystem::directory_iterator()),
        1);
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

// The code page of the C locale is ASCII: it holds no Chinese name.
class SavedListOutsideTheCodePage : public testing::Test {
protected:
    static bool anyName(const std::string&) { return true; }

    TempDir m_dir;
    const std::filesystem::path m_file = m_dir.path() / "zdlist.ini";
    LocaleScope m_locale{"C"};
};

TEST_F(SavedListOutsideTheCodePage, NamesThatFitAreWrittenInTheCodePage)
{
    EXPECT_EQ(saveSavedList({"Annie", "Garen"}, m_file), SavedListWrite::InCodePage);
    EXPECT_EQ(readFile(m_file), "Annie Garen ");
    EXPECT_EQ(loadSavedList(anyName, m_file), (Names{"Annie", "Garen"}));
}

TEST_F(SavedListOutsideTheCodePage, NamesThatDoNotFitAreWrittenAsUtf8AfterAByteOrderMarkAndReadBack)
{
    EXPECT_EQ(saveSavedList({"盖伦", "Annie"}, m_file), SavedListWrite::AsUtf8);
    EXPECT_EQ(readFile(m_file), "\xEF\xBB\xBF盖伦 Annie ");
    EXPECT_EQ(loadSavedList(anyName, m_file), (Names{"盖伦", "Annie"}));
}

// A list from a machine whose code page is UTF-8, or one in UTF-8 with a mark, reads as UTF-8;
// bytes that are no UTF-8 (over-long forms, surrogates, beyond U+10FFFF, cut short, a lone
// continuation byte) read as nothing.
TEST_F(SavedListOutsideTheCodePage, ReadsUtf8WhenTheCodePageCannot)
{
    using namespace std::string_literals;
    const struct {
        std::string bytes;
        std::optional<Names> names;
    } cases[] = {
        {"安妮 盖伦 ", Names{"安妮", "盖伦"}}, {"\xEF\xBB\xBF安妮\r\n盖伦", Names{"安妮", "盖伦"}},
        {"\xEF\xBB\xBF", Names{}}, {"\xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF", Names{"\xF0\x9F\x98\x80", "\xF4\x8F\xBF\xBF"}},
        {"\xC0\xAF", std::nullopt}, {"\xE0\x80\xAF", std::nullopt}, {"\xED\xA0\x80", std::nullopt},
        {"\xF4\x90\x80\x80", std::nullopt}, {"\xE5\xAE", std::nullopt}, {"\x80 安妮", std::nullopt},
        {"\xB0\xB2\xC4\xDD ", std::nullopt}, // GBK
        {"\xEF\xBB\xBF安妮 \0盖伦"s, std::nullopt}, // a NUL is no text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        m_dir.write("zdlist.ini", c.bytes);
        EXPECT_EQ(loadSavedList(anyName, m_file), c.names);
    }
}

TEST_F(SavedListOutsideTheCodePage, AUtf8ListWithAnUnknownNameLoadsNothing)
{
    m_dir.write("zdlist.ini", "\xEF\xBB\xBF安妮 提莫 ");
    EXPECT_EQ(loadSavedList([](const std::string& name) { return name == "安妮"; }, m_file), std::nullopt);
}

// Under a UTF-8 locale the mark is no white space: read in the code page it sticks to the first
// name, which is then unknown; read as UTF-8 it is skipped.
TEST_F(SavedList, ReadsAListWrittenWithAByteOrderMark)
{
    writeFile("\xEF\xBB\xBF安妮 盖伦 ");
    EXPECT_EQ(loadSavedList(known, file()), (Names{"安妮", "盖伦"}));
}

TEST_F(SavedList, SaysHowItWrote)
{
    EXPECT_EQ(saveSavedList({}, file()), SavedListWrite::NotNeeded);
    EXPECT_EQ(saveSavedList({"安妮"}, file()), SavedListWrite::Failed); // no data/ folder
    std::filesystem::create_directories(file().parent_path());
    EXPECT_EQ(saveSavedList({"安妮"}, file()), SavedListWrite::InCodePage);
    EXPECT_EQ(readFile(file()), "安妮 ");
}

TEST(LocaleText, ConvertsUtf8BothWaysUnderAUtf8Locale)
{
    LocaleScope utf8("C.UTF-8");
    const std::string long_text(10000, 'a'); // more than one conversion buffer
    EXPECT_EQ(localeToUtf8("安妮"), "安妮");
    EXPECT_EQ(utf8ToLocale("安妮"), "安妮");
    EXPECT_EQ(localeToUtf8(long_text + "盖伦"), long_text + "盖伦");
    EXPECT_EQ(localeToUtf8(""), "");
    EXPECT_EQ(localeToUtf8("\xE5\xAE"), std::nullopt); // cut short
    EXPECT_EQ(localeToUtf8("a\xFF"
                           "b"),
        std::nullopt); // never valid
    EXPECT_EQ(utf8ToLocale("\xC3"), std::nullopt);
}

} // namespace
