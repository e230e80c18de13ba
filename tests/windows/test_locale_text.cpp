// The saved auto list's encoding on Windows: the ANSI code page, here that of Chinese Windows
// (936, GBK), as the program's users have it.

#include "autobuy/locale_text.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace {

TEST(LocaleText, ConvertsBetweenUtf8AndTheAnsiCodePageAndRefusesWhatDoesNotConvert)
{
    ASSERT_EQ(GetACP(), 936u) << "the tests run under a Chinese locale (LANG=zh_CN.UTF-8)";
    const std::string gbk = "\xD1\xD2\xEE\xF8 \xB0\xA2\xC1\xD5"; // 岩铠 阿琳

    EXPECT_EQ(localeToUtf8(gbk), "岩铠 阿琳");
    EXPECT_EQ(utf8ToLocale("岩铠 阿琳"), gbk);
    EXPECT_EQ(localeToUtf8(""), "");
    EXPECT_EQ(utf8ToLocale(""), "");

    EXPECT_EQ(localeToUtf8("\xD1"), std::nullopt); // a lead byte without its second byte
    EXPECT_EQ(utf8ToLocale("\xE5\xB2"), std::nullopt); // UTF-8 cut off inside a character
    EXPECT_EQ(utf8ToLocale("ก"), std::nullopt); // Thai: GBK has no such character
    EXPECT_EQ(utf8ToLocale("\xF0\x9F\x98\x80"), std::nullopt); // nor an emoji
}

} // namespace
