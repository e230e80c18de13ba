// zandrel.ini: built-in values for what is missing, comments after values, and refused values.

#include "shell/settings.h"

#include "files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

TEST(Settings, MissingFileOrKeysGiveTheBuiltInValues)
{
    const Settings built = loadSettings("no-such-dir/zandrel.ini");
    EXPECT_EQ(built.assetHost, "https://game.gtimg.cn");
    EXPECT_EQ(built.siteHost, "https://lol.qq.com");
    EXPECT_EQ(built.caFile, "");
    EXPECT_EQ(built.timeouts.connectSeconds, 15);
    EXPECT_EQ(built.timeouts.stallSeconds, 30);
    EXPECT_EQ(built.timeouts.totalSeconds, 300);
    EXPECT_EQ(built.maxResponseMegabytes, 32);
    EXPECT_EQ(built.scenario, "");

    const Settings partial = parseSettings("[hosts]\nsite=http://127.0.0.1:8080\n");
    EXPECT_EQ(partial.assetHost, "https://game.gtimg.cn");
    EXPECT_EQ(partial.siteHost, "http://127.0.0.1:8080");
}

TEST(Settings, ReadsEverySectionAndIgnoresComments)
{
    const Settings s = parseSettings("; a comment\n"
                                     "[hosts]\r\n"
                                     "asset = http://127.0.0.1:9000 ; the mirror\n"
                                     "site=https://example.test\n"
                                     "[tls]\n"
                                     "ca_file=            ; optional extra CA bundle\n"
                                     "[net]\n"
                                     "connect_timeout=2\n"
                                     "stall_timeout=3\n"
                                     "request_timeout=4\n"
                                     "max_response_mb=5\n"
                                     "parallel=1\n"
                                     "[simulation]\n"
                                     "scenario=/tmp/game;1.json\n");
    EXPECT_EQ(s.assetHost, "http://127.0.0.1:9000");
    EXPECT_EQ(s.siteHost, "https://example.test");
    EXPECT_EQ(s.caFile, "");
    EXPECT_EQ(s.timeouts.connectSeconds, 2);
    EXPECT_EQ(s.timeouts.stallSeconds, 3);
    EXPECT_EQ(s.timeouts.totalSeconds, 4);
    EXPECT_EQ(s.maxResponseMegabytes, 5);
    EXPECT_EQ(s.parallel, 1u);
    EXPECT_EQ(s.scenario, "/tmp/game;1.json"); // a ';' inside a value is no comment
}

TEST(Settings, KeysOfOneSectionDoNotLeakIntoAnother)
{
    const Settings s = parseSettings("[tls]\nasset=http://127.0.0.1:1\n");
    EXPECT_EQ(s.assetHost, "https://game.gtimg.cn");
    EXPECT_EQ(s.parallel, 8u);
}

class RefusedSetting : public testing::TestWithParam<const char*> {};

TEST_P(RefusedSetting, EndsStartUpWithAReason)
{
    EXPECT_THROW(parseSettings(GetParam()), std::runtime_error);
}

INSTANTIATE_TEST_SUITE_P(Values, RefusedSetting,
    testing::Values("[hosts]\nasset=https://game.gtimg.cn/\n", // trailing slash
        "[hosts]\nasset=https://host/evil?x=1\n", // a path
        "[hosts]\nsite=ftp://host\n", // another scheme
        "[hosts]\nsite=https://user@host\n", // a login
        "[hosts]\nsite=file:///etc/passwd\n", "[net]\nconnect_timeout=0\n", "[net]\nstall_timeout=-5\n",
        "[net]\nstall_timeout=ten\n", "[net]\nstall_timeout=99999\n", "[net]\nrequest_timeout=0\n",
        "[net]\nrequest_timeout=3601\n", "[net]\nmax_response_mb=0\n", "[net]\nmax_response_mb=1025\n",
        "[net]\nmax_response_mb=1.5\n", "[net]\nparallel=0\n", "[net]\nparallel=65\n", "[net]\nparallel=-1\n",
        "[net]\nparallel=4x\n",
        "[hosts]\nasset=https://\n", // no host
        "[hosts]\nasset=https://host:\n", // no port digits
        "[hosts]\nasset=https://host:123456\n", // six digits
        "[hosts]\nasset=https://host:80a\n", "[hosts]\nasset=HTTPS://host\n", "[hosts]\nasset=https://ho st\n",
        "[hosts]\nasset= https:/host\n"));

TEST(Settings, AcceptsEveryFormOfABaseAddress)
{
    for (const char* address :
        {"http://a", "https://game.gtimg.cn", "http://127.0.0.1:1", "https://x-y.z:65535", "http://localhost:8080"}) {
        SCOPED_TRACE(address);
        EXPECT_EQ(parseSettings(std::string("[hosts]\nasset=") + address + "\n").assetHost, address);
    }
}

// A host of any length is judged in one pass; a long one is refused with the reason, never by
// running out of stack.
TEST(Settings, HugeHostIsRefusedWithTheReason)
{
    for (const size_t length : {254u, 30'000u, 3'000'000u}) {
        const std::string ini = "[hosts]\nsite=https://" + std::string(length, 'a') + "\n";
        try {
            parseSettings(ini);
            ADD_FAILURE() << "a host of " << length << " characters was accepted";
        } catch (const std::runtime_error& error) {
            EXPECT_THAT(error.what(), testing::HasSubstr("[hosts] site must be a base address"));
        }
    }
    EXPECT_NO_THROW(parseSettings("[hosts]\nsite=https://" + std::string(253, 'a') + "\n"));
}

// ---- The file as editors save it ----

class SettingsFile : public testing::Test {
protected:
    std::string write(const std::string& bytes) { return m_dir.write("zandrel.ini", bytes).string(); }

    TempDir m_dir;
};

const std::string hostsText =
    "; saved by an editor\r\n[hosts]\r\nasset=http://127.0.0.1:9000\r\nsite=http://127.0.0.1:9001\r\n"
    "[simulation]\r\nscenario=游戏.json\r\n";

std::string utf16(const std::string& ascii, bool bigEndian)
{
    // Enough for the test texts: ASCII, the two characters of "游戏" and one character beyond the BMP.
    std::u16string units;
    for (size_t i = 0; i < ascii.size(); ++i) {
        if (ascii.compare(i, 6, "游戏") == 0) {
            units += u"游戏";
            i += 5;
        } else if (ascii.compare(i, 4, "\xF0\x9F\x8E\xAE") == 0) {
            units += u"\U0001F3AE";
            i += 3;
        } else {
            units += static_cast<char16_t>(static_cast<unsigned char>(ascii[i]));
        }
    }
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : units) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

struct EncodingCase {
    const char* name;
    std::string bytes;
};

class ReadableEncoding : public SettingsFile, public testing::WithParamInterface<EncodingCase> {};

TEST_P(ReadableEncoding, GivesTheConfiguredHosts)
{
    const Settings s = loadSettings(write(GetParam().bytes));
    EXPECT_EQ(s.assetHost, "http://127.0.0.1:9000");
    EXPECT_EQ(s.siteHost, "http://127.0.0.1:9001");
    EXPECT_EQ(s.scenario, "游戏.json");
}

INSTANTIATE_TEST_SUITE_P(Encodings, ReadableEncoding,
    testing::Values(EncodingCase{"Utf8", hostsText}, EncodingCase{"Utf8WithByteOrderMark", "\xEF\xBB\xBF" + hostsText},
        EncodingCase{"Utf16LittleEndian", utf16(hostsText, false)},
        EncodingCase{"Utf16BigEndian", utf16(hostsText, true)},
        EncodingCase{"Utf16BeyondThePlane", utf16(hostsText + "; \xF0\x9F\x8E\xAE\r\n", false)}),
    [](const testing::TestParamInfo<EncodingCase>& param) { return std::string(param.param.name); });

TEST_F(SettingsFile, Utf16CharacterBeyondThePlaneComesOutAsUtf8)
{
    EXPECT_EQ(settingsText(utf16("a\xF0\x9F\x8E\xAE", false)), "a\xF0\x9F\x8E\xAE");
    EXPECT_EQ(settingsText(utf16("a\xF0\x9F\x8E\xAE", true)), "a\xF0\x9F\x8E\xAE");
}

class UnreadableEncoding : public SettingsFile, public testing::WithParamInterface<EncodingCase> {};

TEST_P(UnreadableEncoding, EndsStartUpNamingTheFileAndWhy)
{
    const std::string file = write(GetParam().bytes);
    try {
        loadSettings(file);
        ADD_FAILURE() << "read";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), testing::StartsWith("设置文件 " + file + " 的编码无法识别,请用 UTF-8 保存 ("));
        EXPECT_THAT(error.what(), testing::HasSubstr(file + " cannot be read: "));
    }
}

INSTANTIATE_TEST_SUITE_P(Encodings, UnreadableEncoding,
    testing::Values(EncodingCase{"CodePageBytes", "[hosts]\n; \xD3\xCE\xCF\xB7\nasset=http://127.0.0.1:9000\n"},
        EncodingCase{"Utf16WithoutByteOrderMark", utf16(hostsText, false).substr(2)},
        EncodingCase{"Utf16CutInACharacter", utf16(hostsText, false) + "x"},
        EncodingCase{"Utf16LoneSurrogate", std::string("\xFF\xFE\x00\xD8[\x00", 6)},
        EncodingCase{"Utf16LowSurrogateFirst", std::string("\xFF\xFE\x00\xDC\x00\xD8", 6)},
        EncodingCase{"Utf16Nul", std::string("\xFE\xFF\x00[\x00\x00", 6)},
        EncodingCase{"OverlongUtf8", "[hosts]\n;\xC0\xAF\n"}, EncodingCase{"Utf8Surrogate", "[hosts]\n;\xED\xA0\x80\n"},
        EncodingCase{"Utf8CutShort", "[hosts]\n;\xE6\xB8"}),
    [](const testing::TestParamInfo<EncodingCase>& param) { return std::string(param.param.name); });

TEST_F(SettingsFile, DirectoryInTheFilesPlaceEndsStartUp)
{
    std::filesystem::create_directories(m_dir.path() / "zandrel.ini");
    try {
        loadSettings((m_dir.path() / "zandrel.ini").string());
        ADD_FAILURE() << "read";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), testing::HasSubstr("zandrel.ini cannot be read: it is not a file"));
    }
}

} // namespace

namespace {

TEST(DataSettings, BuiltInSetAndOfflineOffUnlessSet)
{
    const Settings built = parseSettings("");
    EXPECT_EQ(built.data.catalogue, "10.19-2020.S4");
    EXPECT_EQ(built.data.lineups, "set4");
    EXPECT_FALSE(built.offlineLast);

    const Settings s =
        parseSettings("[data]\ncatalogue=11.2-2021.S5 ; the new set\nlineups=set5\n[net]\noffline=last\n");
    EXPECT_EQ(s.data.catalogue, "11.2-2021.S5");
    EXPECT_EQ(s.data.lineups, "set5");
    EXPECT_TRUE(s.offlineLast);
    EXPECT_FALSE(parseSettings("[net]\noffline=off\n").offlineLast);
    EXPECT_FALSE(parseSettings("[net]\noffline=\n").offlineLast);
}

// A set value goes into the feeds' addresses: anything but one plain path segment is refused, and
// the message names the setting and what is wrong with the value.
TEST(DataSettings, AValueThatIsNoPlainPathSegmentIsRefusedWithTheSettingAndTheReason)
{
    struct Case {
        std::string ini;
        std::string setting;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"[data]\ncatalogue=\n", "[data] catalogue", "is empty"},
        {"[data]\nlineups=   ; nothing\n", "[data] lineups", "is empty"},
        {"[data]\ncatalogue=10.19/../../x\n", "[data] catalogue", "folder above"},
        {"[data]\nlineups=..\n", "[data] lineups", "folder above"},
        {"[data]\nlineups=.\n", "[data] lineups", "same folder"},
        {"[data]\ncatalogue=10.19/2020.S4\n", "[data] catalogue", "path separator"},
        {"[data]\ncatalogue=10.19\\2020.S4\n", "[data] catalogue", "path separator"},
        {"[data]\nlineups=set 5\n", "[data] lineups", "blank"},
        {"[data]\nlineups=set\t5\n", "[data] lineups", "blank"},
        {"[data]\ncatalogue=10.19\x01S4\n", "[data] catalogue", "control character"},
        {"[data]\ncatalogue=10.19\x7FS4\n", "[data] catalogue", "control character"},
        {"[data]\ncatalogue=S4?v=2\n", "[data] catalogue", "ends or escapes"},
        {"[data]\nlineups=set4%2Fx\n", "[data] lineups", "ends or escapes"},
        {"[net]\noffline=yes\n", "[net] offline", "off or last"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        try {
            parseSettings(c.ini);
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(c.setting), std::string::npos) << message;
            EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        }
    }
}

} // namespace
