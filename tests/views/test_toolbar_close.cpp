// The close button: the wanted list replaces the saved one unless it is empty, in the locale's code
// page or in UTF-8 after a byte-order mark, a list that cannot be written said in the log, and the
// event loop ending with 0 either way.

#include "files.h"
#include "toolbar_windows_fixture.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

namespace {

// The close button: the wanted list replaces the saved one unless it is empty, in the locale's
// code page when every name fits it, else in UTF-8 after a byte-order mark with a log line; a list
// that cannot be written is said in the log. The event loop ends with 0 either way and the click's
// line comes after the quit was asked for.
struct CloseCase {
    const char* what;
    const char* locale;
    Names wanted;
    std::optional<std::string> savedBefore; // nothing: a folder stands in the file's place
    std::optional<std::string> savedAfter;
    Names logLines;
};

void PrintTo(const CloseCase& c, std::ostream* out)
{
    *out << c.what;
}

class CloseTest : public MainToolbarTest, public testing::WithParamInterface<CloseCase> {
protected:
    ~CloseTest() override { std::setlocale(LC_ALL, "C.UTF-8"); }
};

TEST_P(CloseTest, SavesTheWantedListAndEndsTheEventLoopWithZero)
{
    const CloseCase& c = GetParam();
    const std::filesystem::path saved = m_dir.path() / "data/zdlist.ini";
    if (c.savedBefore)
        m_dir.write("data/zdlist.ini", *c.savedBefore);
    else
        m_dir.write("data/zdlist.ini/kept", "");
    m_engine->setChess(c.wanted);
    ASSERT_NE(std::setlocale(LC_ALL, c.locale), nullptr);

    QSignalSpy quitting(qApp, &QCoreApplication::aboutToQuit);
    QTimer::singleShot(0, &button("bt_gb"), [this] { click("bt_gb"); });
    LogCapture log;
    const int status = QApplication::exec();
    EXPECT_EQ(log.lines(), c.logLines);

    EXPECT_EQ(status, 0);
    EXPECT_EQ(quitting.count(), 1);
    if (c.savedAfter)
        EXPECT_EQ(readFile(saved), *c.savedAfter);
    else
        EXPECT_TRUE(std::filesystem::exists(saved / "kept"));
    EXPECT_FALSE(std::filesystem::exists(m_dir.path() / "data/zdlist.ini.tmp"));
    EXPECT_TRUE(button("bt_gb").isEnabled());
}

const std::string clicked = "单击了 关闭";

INSTANTIATE_TEST_SUITE_P(WantedLists, CloseTest,
    testing::Values(CloseCase{"nonEmpty", "C.UTF-8", {"阿狸", "劫"}, "亚索 ", "阿狸 劫 ", {clicked}},
        CloseCase{"empty", "C.UTF-8", {}, "亚索 ", "亚索 ", {clicked}},
        // ASCII is the code page of the C locale: Chinese names have no place in it.
        CloseCase{"namesOutsideTheCodePage", "C", {"阿狸", "劫"}, "亚索 ", "\xEF\xBB\xBF阿狸 劫 ",
            {"自动列表以UTF-8保存 系统代码页写不下其中的名字 data/zdlist.ini", clicked}},
        CloseCase{"namesInsideTheCodePage", "C", {"Ahri", "Zed"}, "亚索 ", "Ahri Zed ", {clicked}},
        CloseCase{"notWritable", "C.UTF-8", {"阿狸"}, std::nullopt, std::nullopt,
            {"自动列表没有保存 无法写入 data/zdlist.ini", clicked}}),
    [](const testing::TestParamInfo<CloseCase>& param) { return std::string(param.param.what); });

} // namespace
