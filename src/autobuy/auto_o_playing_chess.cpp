#include "autobuy/auto_o_playing_chess.h"
#include "autobuy/path_text.h"

#include <filesystem>
#include <system_error>

AutoOPlayingChess::AutoOPlayingChess(ComponentHost& host, Clock& clock, WarningBox& warningBox, LogSink log)
    : m_host(host), m_clock(clock), m_warningBox(warningBox), m_log(std::move(log)), dm(regDM())
{
}

AutoOPlayingChess::~AutoOPlayingChess()
{
    stop();
    try {
        dm.UnBindWindow();
    } catch (...) {
        // A destructor must not throw, and the component goes with the engine anyway.
    }
}

std::unique_ptr<DmComponent> AutoOPlayingChess::regDM()
{
    const std::filesystem::path workingDirectory = std::filesystem::current_path();
    m_log("dm.dll路径= " + pathText(workingDirectory));
    try {
        return m_host.create("dm.dmsoft");
    } catch (...) {
        // Whatever the reason, registering the DLL is the one remedy; the second creation decides.
    }
    const std::filesystem::path dll = workingDirectory / "dm.dll";
    m_host.runRegistrationTool(dll);
    try {
        return m_host.create("dm.dmsoft");
    } catch (const ComponentError& error) {
        // Start-up ends here: say what the player can do about it, and keep the system's words.
        std::error_code ignored;
        const std::string folder = pathText(workingDirectory);
        const std::string cause =
            std::filesystem::exists(dll, ignored)
                ? "屏幕自动化组件 dm.dll 无法注册:" + folder +
                      " 中的 dm.dll 没有注册,也无法注册(注册可能需要管理员权限) ("
                      "the screen-automation component dm.dll in " +
                      folder +
                      " is not registered and cannot be registered (registering it may need administrator rights)"
                : "缺少屏幕自动化组件 dm.dll:在 " + folder +
                      " 中没有找到,请把它放在 zandrel 旁边 ("
                      "the screen-automation component dm.dll is missing: it was looked for in " +
                      folder;
        throw ComponentError(cause + ". " + error.what() + ")");
    }
}

long AutoOPlayingChess::SetDict(const std::string& path, long errorMsg)
{
    m_startDictionary = path;
    m_currentDictionary = path;
    dm.SetShowErrorMsg(errorMsg);
    return dm.SetDict(0, path);
}

void AutoOPlayingChess::checkShopFiles()
{
    const auto folderOf = [](const std::filesystem::path& file) {
        std::error_code ignored;
        return pathText(std::filesystem::absolute(file, ignored).parent_path().lexically_normal().make_preferred());
    };
    std::error_code error;
    const std::filesystem::path dictionary =
        std::filesystem::u8path(m_tuning.dictionary.empty() ? m_startDictionary : m_tuning.dictionary);
    if (!std::filesystem::is_regular_file(dictionary, error))
        say("缺少字库 " + pathText(dictionary.filename()) + ":自动购买无法识别商店,请把屏幕自动化组件的字库放在 " +
            folderOf(dictionary));
    const std::filesystem::path marker = std::filesystem::path("data") / "img" / "tx.bmp";
    if (!std::filesystem::is_regular_file(marker, error))
        say("缺少标记图片 tx.bmp:自动购买认不出天选英雄,会把它们也买下,请把屏幕自动化组件的标记图片放在 " +
            folderOf(marker));
}

void AutoOPlayingChess::setShopTuning(ShopTuning tuning)
{
    m_tuning = std::move(tuning);
}

void AutoOPlayingChess::say(const std::string& notice)
{
    m_log(notice);
    m_notices.say(notice);
}
