// zandrel.ini: built-in values for what is missing, comments after values, and refused values.

#include "shell/settings.h"

#include <gtest/gtest.h>

#include <stdexcept>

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
