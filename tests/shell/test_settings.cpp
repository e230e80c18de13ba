// zandrel.ini: built-in values for what is missing, comments after values, and refused values.

#include "shell/settings.h"

#include <gtest/gtest.h>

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
                                     "[simulation]\n"
                                     "scenario=/tmp/game;1.json\n");
    EXPECT_EQ(s.assetHost, "http://127.0.0.1:9000");
    EXPECT_EQ(s.siteHost, "https://example.test");
    EXPECT_EQ(s.caFile, "");
    EXPECT_EQ(s.timeouts.connectSeconds, 2);
    EXPECT_EQ(s.timeouts.stallSeconds, 3);
    EXPECT_EQ(s.scenario, "/tmp/game;1.json"); // a ';' inside a value is no comment
}

TEST(Settings, KeysOfOneSectionDoNotLeakIntoAnother)
{
    const Settings s = parseSettings("[tls]\nasset=http://127.0.0.1:1\n");
    EXPECT_EQ(s.assetHost, "https://game.gtimg.cn");
}

class RefusedSetting : public testing::TestWithParam<const char*> {};

TEST_P(RefusedSetting, EndsStartUpWithAReason)
{
    EXPECT_THROW(parseSettings(GetParam()), std::runtime_error);
}

INSTANTIATE_TEST_SUITE_P(Values, RefusedSetting,
                         testing::Values("[hosts]\nasset=https://game.gtimg.cn/\n",          // trailing slash
                                         "[hosts]\nasset=https://host/evil?x=1\n",          // a path
                                         "[hosts]\nsite=ftp://host\n",                      // another scheme
                                         "[hosts]\nsite=https://user@host\n",               // a login
                                         "[hosts]\nsite=file:///etc/passwd\n",
                                         "[net]\nconnect_timeout=0\n",
                                         "[net]\nstall_timeout=-5\n",
                                         "[net]\nstall_timeout=ten\n",
                                         "[net]\nstall_timeout=99999\n"));

} // namespace

namespace {

TEST(DataSettings, BuiltInSetAndOfflineOffUnlessSet)
{
    const Settings built = parseSettings("");
    EXPECT_EQ(built.data.catalogue, "10.19-2020.S4");
    EXPECT_EQ(built.data.lineups, "set4");
    EXPECT_FALSE(built.offlineLast);

    const Settings s = parseSettings("[data]\ncatalogue=11.2-2021.S5 ; the new set\nlineups=set5\n[net]\noffline=last\n");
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
