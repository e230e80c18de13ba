// Writing [layout] back into zandrel.ini: the two positions set, every other byte of the file as
// it was, the file's line ends and encoding kept, and the result read back by the settings.

#include "shell/layout_file.h"
#include "shell/settings.h"

#include "log_capture.h"
#include "working_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

const QPoint toolbar(12, 34);
const QPoint strategy(-800, 5);

TEST(LayoutText, WithoutTheSectionItIsAddedAtTheEndAndNothingElseChanges)
{
    const std::string before = "; my settings, by hand\n[hosts]\nsite=http://127.0.0.1:8080 ; the mirror\n";
    EXPECT_EQ(withLayout(before, toolbar, strategy), before + "\n[layout]\ntoolbar=12,34\nstrategy=-800,5\n");
}

TEST(LayoutText, AnEmptyFileGetsOnlyTheSection)
{
    EXPECT_EQ(withLayout("", toolbar, strategy), "[layout]\ntoolbar=12,34\nstrategy=-800,5\n");
}

TEST(LayoutText, SetKeysAreReplacedInPlaceKeepingTheirCommentsAndMissingOnesFollowTheLastSetting)
{
    const std::string before = "[layout]\n"
                               "; where I like them\n"
                               "toolbar = 0,0   ; top left\n"
                               "lock=0\n"
                               "\n"
                               "[ui]\n"
                               "toolbar=1,1\n"; // another section's key of the same name stays
    EXPECT_EQ(withLayout(before, toolbar, strategy), "[layout]\n"
                                                     "; where I like them\n"
                                                     "toolbar=12,34   ; top left\n"
                                                     "lock=0\n"
                                                     "strategy=-800,5\n"
                                                     "\n"
                                                     "[ui]\n"
                                                     "toolbar=1,1\n");
}

TEST(LayoutText, WindowsLineEndsStayWindowsLineEnds)
{
    EXPECT_EQ(withLayout("[hosts]\r\nsite=https://lol.qq.com\r\n", toolbar, strategy),
        "[hosts]\r\nsite=https://lol.qq.com\r\n\r\n[layout]\r\ntoolbar=12,34\r\nstrategy=-800,5\r\n");
}

TEST(LayoutText, ALastLineWithoutALineEnd)
{
    EXPECT_EQ(withLayout("[layout]\nstrategy=1,1\n[ui]\nscale=1.5", toolbar, strategy),
        "[layout]\nstrategy=-800,5\ntoolbar=12,34\n[ui]\nscale=1.5");
    EXPECT_EQ(withLayout("[ui]\nscale=1.5", toolbar, strategy),
        "[ui]\nscale=1.5\n\n[layout]\ntoolbar=12,34\nstrategy=-800,5\n");
}

TEST(LayoutText, EveryCopyOfAKeyInRepeatedSectionsIsSet)
{
    // The settings reader takes the last one; none may keep an old value.
    EXPECT_EQ(withLayout("[layout]\ntoolbar=1,1\n[layout]\ntoolbar=2,2\n", toolbar, strategy),
        "[layout]\ntoolbar=12,34\n[layout]\ntoolbar=12,34\nstrategy=-800,5\n");
}

std::string readBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeBytes(const fs::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary) << bytes;
}

class LayoutFile : public testing::Test {
protected:
    TemporaryWorkingDirectory m_dir;
    const fs::path m_file = m_dir.path() / "zandrel.ini";
};

TEST_F(LayoutFile, TheSavedPositionsAreWhatTheNextStartReads)
{
    writeBytes(m_file, "[hosts]\nsite=http://127.0.0.1:8080\n[layout]\nlock=0 ; drag them\n");
    saveLayout(m_file, toolbar, strategy);
    const Settings read = loadSettings(m_file.string());
    EXPECT_EQ(read.overlay.toolbarAt, toolbar);
    EXPECT_EQ(read.overlay.strategyAt, strategy);
    EXPECT_EQ(read.siteHost, "http://127.0.0.1:8080");
    EXPECT_EQ(readBytes(m_file),
        "[hosts]\nsite=http://127.0.0.1:8080\n[layout]\nlock=0 ; drag them\ntoolbar=12,34\nstrategy=-800,5\n");
    // The temporary file was renamed into place.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir.path()), fs::directory_iterator()), 1);
}

TEST_F(LayoutFile, AMissingFileIsCreated)
{
    saveLayout(m_file, toolbar, strategy);
    EXPECT_EQ(readBytes(m_file), "[layout]\ntoolbar=12,34\nstrategy=-800,5\n");
}

TEST_F(LayoutFile, AByteOrderMarkStaysInFront)
{
    writeBytes(m_file, "\xEF\xBB\xBF[layout]\ntoolbar=0,0\n");
    saveLayout(m_file, toolbar, strategy);
    EXPECT_EQ(readBytes(m_file), "\xEF\xBB\xBF[layout]\ntoolbar=12,34\nstrategy=-800,5\n");
}

TEST_F(LayoutFile, AUtf16FileStaysUtf16)
{
    const auto utf16le = [](const std::u16string& text) {
        std::string bytes = "\xFF\xFE";
        for (const char16_t unit : text) {
            bytes += static_cast<char>(unit & 0xff);
            bytes += static_cast<char>(unit >> 8);
        }
        return bytes;
    };
    writeBytes(m_file, utf16le(u"; 设置\r\n[layout]\r\nlock=1\r\n"));
    saveLayout(m_file, toolbar, strategy);
    EXPECT_EQ(readBytes(m_file), utf16le(u"; 设置\r\n[layout]\r\nlock=1\r\ntoolbar=12,34\r\nstrategy=-800,5\r\n"));
}

TEST_F(LayoutFile, AReadOnlyFileIsLeftAloneWithOneLogLine)
{
    const std::string before = "[layout]\ntoolbar=0,0\n";
    writeBytes(m_file, before);
    fs::permissions(m_file, fs::perms(0444));
    LogCapture log;
    saveLayout("zandrel.ini", toolbar, strategy);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"布局未保存 zandrel.ini 只读"});
    EXPECT_EQ(readBytes(m_file), before);
}

TEST_F(LayoutFile, AUtf16FileWhoseFirstCharacterLooksLikeASwappedMarkKeepsItsByteOrder)
{
    // U+FFFE, then "[layout]" and a line end, little-endian after the mark.
    const std::string before("\xFF\xFE\xFE\xFF\n\0[\0l\0a\0y\0o\0u\0t\0]\0\n\0", 24);
    writeBytes(m_file, before);
    saveLayout(m_file, toolbar, strategy);
    const std::string after = readBytes(m_file);
    ASSERT_TRUE(after.starts_with(before)) << "the first bytes changed";
    EXPECT_EQ(loadSettings(m_file.string()).overlay.toolbarAt, toolbar);
}

TEST_F(LayoutFile, AFileThatCannotBeWrittenIsOneLogLine)
{
    LogCapture log;
    saveLayout(m_dir.path() / "no-such-dir" / "zandrel.ini", toolbar, strategy);
    const std::vector<std::string> lines = log.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("布局保存失败 ")) << lines[0];
}

} // namespace
