// Cutting texts between markers or by character counts, and undoing the guide entities.

#include "gamedata/text_cut.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(TakeMiddleText, CutsBetweenMarkersAndCountsInCharacters)
{
    struct Case {
        const char* what;
        std::string_view txt, start, end;
        size_t seeks, seeke;
        std::optional<std::string> expected;
    };
    const std::optional<std::string> error = std::string(TakeMiddleTextError);
    const Case cases[] = {
        {"between the markers", "define({return {\"a\":1};});/* x */", "{return", ";});/*", 0, 0, " {\"a\":1}"},
        {"first start marker, first end marker after it", "S1E S2E", "S", "E", 0, 0, "1"},
        {"end marker missing", "{return {}", "{return", ";});/*", 0, 0, std::nullopt},
        {"end marker only before the start marker", "E then S text", "S", "E", 0, 0, std::nullopt},
        {"start marker missing", "no markers here", "{return", ";});/*", 0, 0, error},
        {"start and end marker missing", "", "{return", ";});/*", 0, 0, error},
        {"neither an end marker nor a count", "{return {}", "{return", "", 0, 0, error},
        {"end marker found inside the start marker", "abcd", "abc", "bc", 0, 0, ""},
        {"end marker right after the start marker", "<<>>", "<<", ">>", 0, 0, ""},
        {"Chinese text between markers", "前标记中间文本后", "标记", "后", 0, 0, "中间文本"},
        {"characters before the start marker", "中文abc标记", "标记", "", 4, 0, "文abc"},
        {"fewer characters before the start marker than asked", "中文标记", "标记", "", 9, 0, "中文"},
        {"characters after the start marker", "标记一二三", "标记", "", 0, 2, "一二"},
        {"fewer characters after the start marker than asked", "标记一二三", "标记", "", 0, 10, "一二三"},
        {"the count before wins over the count after", "ab标记cd", "标记", "", 1, 1, "b"},
        {"an end marker wins over the counts", "ab标记cd|", "标记", "|", 1, 1, "cd"},
        {"counts with a missing start marker", "abc", "x", "", 1, 0, error},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(take_middle_text(c.txt, c.start, c.end, c.seeks, c.seeke), c.expected);
    }
}

TEST(TakeMiddleText, ErrorTextIsTheOneTheFetchesCannotParse)
{
    EXPECT_EQ(take_middle_text("abc", "x", "y"), std::optional<std::string>("传参错误或未找到传参文本"));
}

TEST(LolUnescape, ReplacesTheFourEntityForms)
{
    struct Case {
        std::string_view input, expected;
    };
    const Case cases[] = {
        {"it&amp;#39;s", "it's"},
        {"a&lt;/p&gt;b&lt;/p&gt;", "a}b}"},
        {"&lt;p&gt;text&lt;p&gt;", "text"},
        {"a&lt;\\/p&gt;b", "ab"},
        {"&lt;p&gt;one&lt;/p&gt;&lt;p&gt;two&lt;\\/p&gt;", "one}two"},
        {"plain &amp; &lt;b&gt;", "plain &amp; &lt;b&gt;"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.input));
        EXPECT_EQ(lol_unescape(std::string(c.input)), c.expected);
    }
}

} // namespace
