// zandrel.ini as the player keeps it, on real files: read with its encoding into lines, written
// back with only the given keys changed (every other byte, the encoding, the permissions kept), a
// link written through to its file, a read-only file left alone, and what a killed save left
// cleared at the next start.

#include "shell/ini_file.h"

#include "files.h"

#include <QString>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The text in the encoding, encoded by Qt rather than by the module; only the byte-order mark of
// the encoding is put in front, so a U+FEFF or U+FFFE of the text stays a character.
std::string bytesOf(const std::u16string& text, ini::Encoding encoding)
{
    const QString string(reinterpret_cast<const QChar*>(text.data()), int(text.size()));
    switch (encoding) {
    case ini::Encoding::Utf8:
        return string.toUtf8().toStdString();
    case ini::Encoding::Utf8WithMark:
        return "\xEF\xBB\xBF" + string.toUtf8().toStdString();
    case ini::Encoding::Utf16LittleEndian:
    case ini::Encoding::Utf16BigEndian:
        break;
    }
    const bool big = encoding == ini::Encoding::Utf16BigEndian;
    std::string bytes = big ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        bytes += big ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

struct EncodingCase {
    const char* label;
    ini::Encoding encoding;
    std::u16string before;
    std::u16string after; // once [layout] toolbar=12,34 and [ui] scale=1.5 are written
    std::u16string site; // what [hosts] site reads as
};

const std::u16string hosts = u"[hosts]\nsite=http://127.0.0.1:8080 ; 镜像\n";

const std::vector<EncodingCase> encodingCases = {
    {"Utf8", ini::Encoding::Utf8, u"; 设置\n" + hosts + u"[layout]\ntoolbar=0,0\n",
        u"; 设置\n" + hosts + u"[layout]\ntoolbar=12,34\n\n[ui]\nscale=1.5\n", u"http://127.0.0.1:8080"},
    {"Utf8WithMark", ini::Encoding::Utf8WithMark, hosts + u"[ui]\nscale=1 # 大小\n",
        hosts + u"[ui]\nscale=1.5 # 大小\n\n[layout]\ntoolbar=12,34\n", u"http://127.0.0.1:8080"},
    {"Utf8CrLf", ini::Encoding::Utf8, u"[hosts]\r\nsite=http://a\r\n[ui]\r\nopacity=1\r\n",
        u"[hosts]\r\nsite=http://a\r\n[ui]\r\nopacity=1\r\nscale=1.5\r\n\r\n[layout]\r\ntoolbar=12,34\r\n",
        u"http://a"},
    {"Utf16LittleEndianCrLf", ini::Encoding::Utf16LittleEndian,
        u"; 设置\r\n[hosts]\r\nsite=http://b ; 🎮\r\n[layout]\r\n# 工具栏\r\ntoolbar=1,1\r\n",
        u"; 设置\r\n[hosts]\r\nsite=http://b ; 🎮\r\n[layout]\r\n# 工具栏\r\ntoolbar=12,34\r\n\r\n[ui]\r\nscale=1.5\r\n",
        u"http://b"},
    {"Utf16BigEndian", ini::Encoding::Utf16BigEndian, u"[ui]\nscale=2\n[hosts]\nsite=http://c\n",
        u"[ui]\nscale=1.5\n[hosts]\nsite=http://c\n\n[layout]\ntoolbar=12,34\n", u"http://c"},
    // Characters that look like a byte-order mark, right after the real one, are text like any other.
    {"Utf16LittleEndianNonCharacterFirst", ini::Encoding::Utf16LittleEndian, u"\uFFFE\n" + hosts,
        u"\uFFFE\n" + hosts + u"\n[layout]\ntoolbar=12,34\n\n[ui]\nscale=1.5\n", u"http://127.0.0.1:8080"},
    {"Utf16BigEndianNonCharacterFirst", ini::Encoding::Utf16BigEndian, u"\uFFFE; x\n" + hosts,
        u"\uFFFE; x\n" + hosts + u"\n[layout]\ntoolbar=12,34\n\n[ui]\nscale=1.5\n", u"http://127.0.0.1:8080"},
    {"Utf16LittleEndianDoubledMark", ini::Encoding::Utf16LittleEndian, u"\uFEFF\r\n" + hosts,
        u"\uFEFF\r\n" + hosts + u"\r\n[layout]\r\ntoolbar=12,34\r\n\r\n[ui]\r\nscale=1.5\r\n",
        u"http://127.0.0.1:8080"},
    {"Utf16BigEndianDoubledMark", ini::Encoding::Utf16BigEndian, u"\uFEFF\n" + hosts,
        u"\uFEFF\n" + hosts + u"\n[layout]\ntoolbar=12,34\n\n[ui]\nscale=1.5\n", u"http://127.0.0.1:8080"},
    {"Utf8DoubledMark", ini::Encoding::Utf8WithMark, u"\uFEFF\n" + hosts,
        u"\uFEFF\n" + hosts + u"\n[layout]\ntoolbar=12,34\n\n[ui]\nscale=1.5\n", u"http://127.0.0.1:8080"},
    {"LastLineWithoutLineEnd", ini::Encoding::Utf8, hosts + u"[layout]\nlock=1",
        hosts + u"[layout]\nlock=1\ntoolbar=12,34\n\n[ui]\nscale=1.5\n", u"http://127.0.0.1:8080"},
};

const std::vector<ini::Value> layoutAndScale = {{"layout", "toolbar", "12,34"}, {"ui", "scale", "1.5"}};

class IniEncoding : public testing::TestWithParam<EncodingCase> {
protected:
    TempDir m_dir;
    const fs::path m_file = m_dir.path() / "zandrel.ini";
};

TEST_P(IniEncoding, ReadsTheEncodingAndTheSettingsAndGivesBackTheSameBytes)
{
    const std::string bytes = bytesOf(GetParam().before, GetParam().encoding);
    writeFile(m_file, bytes);
    const ini::Document document = ini::load(m_file);
    EXPECT_EQ(document.encoding(), GetParam().encoding);
    EXPECT_EQ(document.value("hosts", "site"), QString::fromStdU16String(GetParam().site).toStdString());
    EXPECT_EQ(ini::encode(document), bytes);
}

TEST_P(IniEncoding, AWriteChangesOnlyTheGivenKeys)
{
    writeFile(m_file, bytesOf(GetParam().before, GetParam().encoding));
    ASSERT_EQ(ini::save(m_file, layoutAndScale), std::nullopt);
    EXPECT_EQ(readFile(m_file), bytesOf(GetParam().after, GetParam().encoding));
    // The temporary file was renamed into place.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir.path()), fs::directory_iterator()), 1);
}

INSTANTIATE_TEST_SUITE_P(Table, IniEncoding, testing::ValuesIn(encodingCases),
    [](const testing::TestParamInfo<EncodingCase>& param) { return std::string(param.param.label); });

TEST(IniLines, EachLineKnowsItsSectionKeyValueAndComment)
{
    const ini::Document document = ini::parse("; top\n"
                                              "early = 1\n"
                                              "[ ui ]   ; the look\n"
                                              "scale = 1.5 ; larger\n"
                                              "scenario=a;b.json\n"
                                              "ca_file=   # none\n"
                                              "no setting here\r\n"
                                              "[layout]\n"
                                              "lock=1");
    struct Expected {
        std::string text, end, section;
        bool header, setting;
        std::string key, value, comment;
    };
    const std::vector<Expected> expected = {
        {"; top", "\n", "", false, false, "", "", "; top"},
        {"early = 1", "\n", "", false, true, "early", "1", ""},
        {"[ ui ]   ; the look", "\n", "ui", true, false, "", "", "; the look"},
        {"scale = 1.5 ; larger", "\n", "ui", false, true, "scale", "1.5", "; larger"},
        {"scenario=a;b.json", "\n", "ui", false, true, "scenario", "a;b.json", ""},
        {"ca_file=   # none", "\n", "ui", false, true, "ca_file", "", "# none"},
        {"no setting here", "\r\n", "ui", false, false, "", "", ""},
        {"[layout]", "\n", "layout", true, false, "", "", ""},
        {"lock=1", "", "layout", false, true, "lock", "1", ""},
    };
    ASSERT_EQ(document.lines().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].text);
        const ini::Line& line = document.lines()[i];
        EXPECT_EQ(line.text, expected[i].text);
        EXPECT_EQ(line.end, expected[i].end);
        EXPECT_EQ(line.section, expected[i].section);
        EXPECT_EQ(line.header, expected[i].header);
        EXPECT_EQ(line.setting, expected[i].setting);
        EXPECT_EQ(line.key, expected[i].key);
        EXPECT_EQ(line.value, expected[i].value);
        EXPECT_EQ(line.comment, expected[i].comment);
    }
    EXPECT_EQ(document.value("ui", "scale"), "1.5");
    EXPECT_EQ(document.value("", "early"), "1");
    EXPECT_EQ(document.value("layout", "scale"), std::nullopt);
}

TEST(IniLines, TheLastSettingOfAKeyIsItsValue)
{
    const ini::Document document = ini::parse("[ui]\nscale=1\n[keys]\n[ui]\nscale=2\nscale=3 ; this one\n");
    EXPECT_EQ(document.value("ui", "scale"), "3");
}

TEST(IniWrite, KeysOfSeveralSectionsGoInPlaceAfterTheirSectionOrIntoANewOne)
{
    ini::Document document = ini::parse("[ui]\n"
                                        "scale = 1   ; bigger?\n"
                                        "; the rest\n"
                                        "[hosts]\n"
                                        "site=http://a\n"
                                        "[ui]\n"
                                        "opacity=1\n"
                                        "\n"
                                        "; the end\n");
    ini::setValues(document, {{"ui", "scale", "2"}, {"keys", "toggle", "Ctrl+Alt+T"}, {"ui", "lock_hint", "on"},
                                 {"hosts", "asset", "http://b"}, {"keys", "second", "F9"}});
    EXPECT_EQ(document.text(), "[ui]\n"
                               "scale=2   ; bigger?\n"
                               "; the rest\n"
                               "[hosts]\n"
                               "site=http://a\n"
                               "asset=http://b\n"
                               "[ui]\n"
                               "opacity=1\n"
                               "lock_hint=on\n"
                               "\n"
                               "; the end\n"
                               "\n"
                               "[keys]\n"
                               "toggle=Ctrl+Alt+T\n"
                               "second=F9\n");
    EXPECT_EQ(document.value("keys", "toggle"), "Ctrl+Alt+T");
    EXPECT_EQ(document.value("ui", "scale"), "2");
}

TEST(IniWrite, AnEmptyDocumentGetsItsSectionsWithoutABlankLineInFront)
{
    ini::Document document;
    ini::setValues(document, {{"ui", "scale", "2"}, {"keys", "toggle", "F1"}});
    EXPECT_EQ(document.text(), "[ui]\nscale=2\n\n[keys]\ntoggle=F1\n");
}

class IniFile : public testing::Test {
protected:
    TempDir m_dir;
    const fs::path m_file = m_dir.path() / "zandrel.ini";
};

struct UnwritableValue {
    const char* label;
    ini::Value value;
};

class UnwritableIniValue : public IniFile, public testing::WithParamInterface<UnwritableValue> {};

TEST_P(UnwritableIniValue, IsRefusedAndTheFileStaysAsItWas)
{
    const std::string before = "[ui]\nscale=1\n";
    writeFile(m_file, before);
    const auto failure = ini::save(m_file, {{"ui", "scale", "2"}, GetParam().value});
    ASSERT_NE(failure, std::nullopt);
    EXPECT_FALSE(failure->readOnly);
    EXPECT_THAT(failure->why, testing::HasSubstr("not written"));
    EXPECT_EQ(readFile(m_file), before);
}

// A value that would read back as something else, or that would add lines of its own.
INSTANTIATE_TEST_SUITE_P(Table, UnwritableIniValue,
    testing::Values(UnwritableValue{"LineBreak", {"simulation", "scenario", "a.json\n[hosts]\nsite=http://evil"}},
        UnwritableValue{"CarriageReturn", {"simulation", "scenario", "a\rb"}},
        UnwritableValue{"BlankAtTheEnd", {"simulation", "scenario", "a.json "}},
        UnwritableValue{"CommentInside", {"simulation", "scenario", "a ;b.json"}},
        UnwritableValue{"NotUtf8", {"simulation", "scenario", "\xD3\xCE"}},
        UnwritableValue{"EqualsInTheKey", {"ui", "a=b", "1"}}, UnwritableValue{"NoSection", {"", "scale", "1"}}),
    [](const testing::TestParamInfo<UnwritableValue>& param) { return std::string(param.param.label); });

TEST_F(IniFile, AMissingFileIsCreatedAndAFolderThatIsMissingIsAFailure)
{
    EXPECT_EQ(ini::save(m_file, {{"ui", "scale", "2"}}), std::nullopt);
    EXPECT_EQ(readFile(m_file), "[ui]\nscale=2\n");

    const auto failure = ini::save(m_dir.path() / "no-such-dir" / "zandrel.ini", {{"ui", "scale", "2"}});
    ASSERT_NE(failure, std::nullopt);
    EXPECT_FALSE(failure->readOnly);
    EXPECT_FALSE(fs::exists(m_dir.path() / "no-such-dir"));
}

#ifndef _WIN32
// A named pipe in the file's place is refused at once, never waited on for a writer.
TEST_F(IniFile, APipeInTheFilesPlaceIsRefusedWithoutWaiting)
{
    ASSERT_EQ(::mkfifo(m_file.c_str(), 0600), 0);
    EXPECT_THROW(ini::load(m_file), std::runtime_error);
}
#endif

TEST_F(IniFile, AFileThatNoLongerDecodesIsNotOverwritten)
{
    const std::string codePage = "[hosts]\n; \xD3\xCE\xCF\xB7\n";
    writeFile(m_file, codePage);
    const auto failure = ini::save(m_file, {{"ui", "scale", "2"}});
    ASSERT_NE(failure, std::nullopt);
    EXPECT_THAT(failure->why, testing::HasSubstr("neither UTF-8 nor UTF-16"));
    EXPECT_EQ(readFile(m_file), codePage);
}

TEST_F(IniFile, ALinkStaysALinkAndTheFileItNamesIsWritten)
{
    // zandrel.ini -> settings/link.ini -> settings/real.ini, the first link relative, the second absolute.
    const fs::path folder = m_dir.path() / "settings";
    fs::create_directories(folder);
    const fs::path real = folder / "real.ini";
    writeFile(real, "[ui]\nscale=1\n");
    fs::create_symlink(real, folder / "link.ini");
    fs::create_symlink(fs::path("settings") / "link.ini", m_file);

    ASSERT_EQ(ini::save(m_file, {{"ui", "scale", "2"}}), std::nullopt);
    EXPECT_TRUE(fs::is_symlink(m_file));
    EXPECT_TRUE(fs::is_symlink(folder / "link.ini"));
    EXPECT_EQ(readFile(real), "[ui]\nscale=2\n");
    // Nothing beside the links, nothing left beside the file.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir.path()), fs::directory_iterator()), 2);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
}

TEST_F(IniFile, ALinkToAFileNotYetThereCreatesIt)
{
    fs::create_directories(m_dir.path() / "settings");
    fs::create_symlink(m_dir.path() / "settings" / "zandrel.ini", m_file);
    ASSERT_EQ(ini::save(m_file, {{"ui", "scale", "2"}}), std::nullopt);
    EXPECT_TRUE(fs::is_symlink(m_file));
    EXPECT_EQ(readFile(m_dir.path() / "settings" / "zandrel.ini"), "[ui]\nscale=2\n");
}

TEST_F(IniFile, ALoopOfLinksIsAFailure)
{
    fs::create_symlink(m_dir.path() / "other.ini", m_file);
    fs::create_symlink(m_file, m_dir.path() / "other.ini");
    const auto failure = ini::save(m_file, {{"ui", "scale", "2"}});
    ASSERT_NE(failure, std::nullopt);
    EXPECT_THAT(failure->why, testing::HasSubstr("loop"));
    EXPECT_TRUE(fs::is_symlink(m_file));
}

class IniFileMode : public IniFile, public testing::WithParamInterface<fs::perms> {};

TEST_P(IniFileMode, IsKept)
{
    writeFile(m_file, "[ui]\nscale=1\n");
    fs::permissions(m_file, GetParam());
    ASSERT_EQ(ini::save(m_file, {{"ui", "scale", "2"}}), std::nullopt);
    EXPECT_EQ(readFile(m_file), "[ui]\nscale=2\n");
    EXPECT_EQ(fs::status(m_file).permissions(), GetParam());
}

// 0600: private; 0664: wider than the usual umask leaves a new file; 0640 in between.
INSTANTIATE_TEST_SUITE_P(Modes, IniFileMode, testing::Values(fs::perms(0600), fs::perms(0640), fs::perms(0664)),
    [](const testing::TestParamInfo<fs::perms>& param) {
        return "Mode0" + std::to_string((int(param.param) >> 6) & 7) + std::to_string((int(param.param) >> 3) & 7) +
               std::to_string(int(param.param) & 7);
    });

TEST_F(IniFile, AReadOnlyFileIsNotWritten)
{
    const std::string before = "[ui]\nscale=1\n";
    writeFile(m_file, before);
    fs::permissions(m_file, fs::perms(0444));
    const auto failure = ini::save(m_file, {{"ui", "scale", "2"}});
    ASSERT_NE(failure, std::nullopt);
    EXPECT_TRUE(failure->readOnly);
    EXPECT_EQ(readFile(m_file), before);
    EXPECT_EQ(fs::status(m_file).permissions(), fs::perms(0444));
}

TEST_F(IniFile, AReadOnlyFileBehindALinkIsNotWritten)
{
    const fs::path real = m_dir.path() / "real.ini";
    writeFile(real, "[ui]\nscale=1\n");
    fs::permissions(real, fs::perms(0400));
    fs::create_symlink(real, m_file);
    const auto failure = ini::save(m_file, {{"ui", "scale", "2"}});
    ASSERT_NE(failure, std::nullopt);
    EXPECT_TRUE(failure->readOnly);
    EXPECT_EQ(readFile(real), "[ui]\nscale=1\n");
}

TEST_F(IniFile, TheStartClearsWhatAKilledSaveLeftBesideTheFileAndBesideItsTarget)
{
    const fs::path elsewhere = m_dir.path() / "elsewhere";
    fs::create_directories(elsewhere);
    writeFile(elsewhere / "zandrel.ini", "[ui]\nscale=1\n");
    fs::create_symlink(elsewhere / "zandrel.ini", m_file);
    const std::string leftOver = std::string(ini::TemporaryPrefix) + "abcdefghijkl" + std::string(ini::TemporarySuffix);
    writeFile(m_dir.path() / leftOver, "[ui]\nsca");
    writeFile(elsewhere / leftOver, "[ui]\nsc");
    writeFile(m_dir.path() / "notes.txt", "mine");

    ini::removeLeftOverSaves(m_file);
    EXPECT_FALSE(fs::exists(m_dir.path() / leftOver));
    EXPECT_FALSE(fs::exists(elsewhere / leftOver));
    EXPECT_EQ(readFile(m_dir.path() / "notes.txt"), "mine");
    EXPECT_EQ(readFile(elsewhere / "zandrel.ini"), "[ui]\nscale=1\n");
    EXPECT_TRUE(fs::is_symlink(m_file));
}

} // namespace
