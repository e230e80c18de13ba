// The settings window on real zandrel.ini files as players keep them (comments, CR LF, a byte-order
// mark, UTF-16): OK writes only what changed, every other line stays byte for byte; what can take
// effect at once does, the rest says "重启后生效".

#include "shell/build_windows.h"
#include "shell/click_through.h"
#include "shell/overlay_controls.h"
#include "shell/overlay_toggle.h"
#include "shell/settings.h"
#include "shell/settings_window.h"

#include "catalogue_builder.h"
#include "files.h"
#include "simulated_engine.h"
#include "virtual_clock.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <clocale>

namespace {

// The text's bytes in an encoding editors save in.
struct Encoding {
    const char* name;
    std::string (*bytes)(const std::string& utf8);
};

std::string utf16(const std::string& text, bool littleEndian)
{
    std::string bytes = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
    for (const char16_t unit : QString::fromStdString(text).toStdU16String()) {
        const char low = char(unit & 0xff), high = char(unit >> 8);
        bytes += littleEndian ? low : high;
        bytes += littleEndian ? high : low;
    }
    return bytes;
}

const Encoding encodings[] = {
    {"Utf8", [](const std::string& t) { return t; }},
    {"Utf8WithMark", [](const std::string& t) { return "\xEF\xBB\xBF" + t; }},
    {"Utf16LittleEndian", [](const std::string& t) { return utf16(t, true); }},
    {"Utf16BigEndian", [](const std::string& t) { return utf16(t, false); }},
};

// A file as a player edits it: comments of both kinds, Chinese, blanks, CR LF line ends, keys the
// window does not touch, and one it changes that the file lacks ([ui] opacity).
const std::string playersFile = "; Zandrel 的设置\r\n"
                                "[hosts]\r\n"
                                "asset=http://127.0.0.1:9 ; 镜像\r\n"
                                "\r\n"
                                "[layout]\r\n"
                                "toolbar=10,20\r\n"
                                "lock = 0   ; 拖动\r\n"
                                "[ui]\r\n"
                                "# 缩放\r\n"
                                "scale=1\r\n"
                                "[net]\r\n"
                                "parallel=8 ; 同时\r\n";

// The same file after OK with lock, opacity and parallel changed: the changed lines keep their
// comments, the missing key follows its section's last setting.
const std::string afterOk = "; Zandrel 的设置\r\n"
                            "[hosts]\r\n"
                            "asset=http://127.0.0.1:9 ; 镜像\r\n"
                            "\r\n"
                            "[layout]\r\n"
                            "toolbar=10,20\r\n"
                            "lock=1   ; 拖动\r\n"
                            "[ui]\r\n"
                            "# 缩放\r\n"
                            "scale=1\r\n"
                            "opacity=0.8\r\n"
                            "[net]\r\n"
                            "parallel=3 ; 同时\r\n";

class SettingsWindowTest : public testing::TestWithParam<Encoding> {
protected:
    SettingsWindowTest() : m_cwd(m_dir.path())
    {
        std::setlocale(LC_ALL, "C.UTF-8");
        state.app = qApp;
        state.data.catalogue = oneTraitCatalogue({"阿狸"}, {"1"});
    }

    // The program's start on the file: its settings, its windows, the window over them.
    void startOn(const std::string& bytes)
    {
        m_dir.write("zandrel.ini", bytes);
        m_settings = loadSettings();
        state.layout.locked = m_settings.overlay.locked;
        state.layout.opacity = m_settings.overlay.opacity;
        buildWindows(
            state, [this]() -> AutoOPlayingChess& { return *m_engine.get(); }, ShopWatcher::Off);
        m_clickThrough = std::make_unique<ClickThrough>(state.panels, false);
        m_controls = std::make_unique<OverlayControls>(state, m_toggle, *m_clickThrough,
            RunningChoices{.scale = m_settings.overlay.scale,
                .startedScale = m_settings.overlay.scale,
                .autoHide = m_settings.overlay.autoHide,
                .toggleKey = m_settings.overlay.toggleKey});
        m_window = std::make_unique<SettingsWindow>(*m_controls, m_settings);
        m_window->open();
    }

    ~SettingsWindowTest() override
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            window->hide();
    }

    template <class Widget>
    Widget& field(const char* objectName)
    {
        auto* found = m_window->findChild<Widget*>(QString::fromLatin1(objectName));
        EXPECT_NE(found, nullptr) << objectName;
        return *found;
    }

    void chooseData(const char* objectName, double value)
    {
        auto& box = field<QComboBox>(objectName);
        const int index = box.findData(value);
        ASSERT_GE(index, 0) << objectName << " " << value;
        box.setCurrentIndex(index);
    }

    std::string file() const { return readFile(m_dir.path() / "zandrel.ini"); }

    TempDir m_dir;
    WorkingDirectory m_cwd;
    VirtualClock m_clock;
    SimulatedGameEngine m_engine{m_clock};
    ShellState state;
    Settings m_settings;
    OverlayToggle m_toggle;
    std::unique_ptr<ClickThrough> m_clickThrough;
    std::unique_ptr<OverlayControls> m_controls;
    std::unique_ptr<SettingsWindow> m_window;
};

TEST_P(SettingsWindowTest, OkWritesOnlyTheChangedKeysKeepingEveryOtherByteAndTheEncoding)
{
    startOn(GetParam().bytes(playersFile));
    field<QCheckBox>("settingLock").setChecked(true);
    chooseData("settingOpacity", 0.8);
    field<QSpinBox>("settingParallel").setValue(3);
    m_window->accept();

    EXPECT_EQ(file(), GetParam().bytes(afterOk));
    // The lock and the opacity hold at once; the downloads wait for the next start and say so.
    EXPECT_TRUE(state.layout.locked);
    EXPECT_NEAR(state.windows.mainWindow->windowOpacity(), 0.8, 1.0 / 255);
    EXPECT_EQ(field<QLabel>("settingRestart").text(), QStringLiteral("同时下载 重启后生效"));
    EXPECT_TRUE(m_window->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Encodings, SettingsWindowTest, testing::ValuesIn(encodings),
    [](const testing::TestParamInfo<Encoding>& param) { return std::string(param.param.name); });

class SettingsWindowOnAFile : public SettingsWindowTest {};

TEST_F(SettingsWindowOnAFile, ItShowsTheValuesTheProgramRunsWith)
{
    startOn("[layout]\nlock=1\npanels=left\n[ui]\nscale=1.5\nopacity=0.6\nauto_hide=0\n[keys]\ntoggle=F9\n[net]"
            "\nparallel=5\n"
            "offline=last\n");
    EXPECT_TRUE(field<QCheckBox>("settingLock").isChecked());
    EXPECT_EQ(field<QComboBox>("settingPanels").currentData().toString(), QStringLiteral("left"));
    EXPECT_EQ(field<QComboBox>("settingScale").currentData().toDouble(), 1.5);
    EXPECT_EQ(field<QComboBox>("settingOpacity").currentData().toDouble(), 0.6);
    EXPECT_FALSE(field<QCheckBox>("settingAutoHide").isChecked());
    EXPECT_EQ(field<QKeySequenceEdit>("settingToggleKey").keySequence(), QKeySequence(Qt::Key_F9));
    EXPECT_EQ(field<QSpinBox>("settingParallel").value(), 5);
    EXPECT_TRUE(field<QCheckBox>("settingOffline").isChecked());
}

TEST_F(SettingsWindowOnAFile, OkWithoutAChangeWritesNothingAndCloses)
{
    const std::string bytes = "[ui] ; 界面\nscale=1\n";
    startOn(bytes);
    m_window->accept();
    EXPECT_EQ(file(), bytes);
    EXPECT_FALSE(m_window->isVisible());
}

// What needs a restart: the scale, the key, the downloads and the offline start, each named.
TEST_F(SettingsWindowOnAFile, TheSettingsOfTheNextStartAreWrittenAndNamed)
{
    startOn("");
    chooseData("settingScale", 1.25);
    field<QKeySequenceEdit>("settingToggleKey").setKeySequence(QKeySequence(QStringLiteral("Ctrl+F10")));
    field<QCheckBox>("settingOffline").setChecked(true);
    field<QCheckBox>("settingAutoHide").setChecked(false);
    auto& panels = field<QComboBox>("settingPanels");
    EXPECT_EQ(panels.currentData().toString(), QStringLiteral("right"));
    panels.setCurrentIndex(panels.findData(QStringLiteral("left")));
    m_window->accept();

    EXPECT_EQ(file(), "[ui]\nscale=1.25\nauto_hide=0\n\n[keys]\ntoggle=Ctrl+F10\n\n[layout]\npanels=left\n\n[net]\n"
                      "offline=last\n");
    EXPECT_EQ(field<QLabel>("settingRestart").text(),
        QStringLiteral("缩放 125%、显示/隐藏的热键、攻略面板的位置、离线启动 重启后生效"));
    // Auto-hide needs no restart: it reads the choice at every change of the foreground window.
    EXPECT_FALSE(m_controls->choices().autoHide);
    // What it wrote is what the next start reads.
    const Settings next = loadSettings();
    EXPECT_EQ(next.overlay.scale, 1.25);
    EXPECT_EQ(next.overlay.toggleKey, QKeySequence(QStringLiteral("Ctrl+F10")));
    EXPECT_TRUE(next.offlineLast);
    EXPECT_FALSE(next.overlay.autoHide);
}

// A dialog of its own: the player types into it, so it takes the focus the overlay never takes.
TEST_F(SettingsWindowOnAFile, ItIsADialogThatTakesTheFocus)
{
    startOn("");
    EXPECT_FALSE(m_window->windowFlags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_FALSE(m_window->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(m_window->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
}

} // namespace
