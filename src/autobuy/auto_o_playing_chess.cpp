#include "autobuy/auto_o_playing_chess.h"

#include <filesystem>
#include <system_error>

namespace {

std::string utf8(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

} // namespace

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
    m_log("dm.dll路径= " + utf8(workingDirectory));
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
        const std::string folder = utf8(workingDirectory);
        const std::string cause = std::filesystem::exists(dll, ignored)
            ? "屏幕自动化组件 dm.dll 无法注册:" + folder + " 中的 dm.dll 没有注册,也无法注册(注册可能需要管理员权限) ("
                  "the screen-automation component dm.dll in " + folder
                  + " is not registered and cannot be registered (registering it may need administrator rights)"
            : "缺少屏幕自动化组件 dm.dll:在 " + folder + " 中没有找到,请把它放在 zandrel 旁边 ("
                  "the screen-automation component dm.dll is missing: it was looked for in " + folder;
        throw ComponentError(cause + ". " + error.what() + ")");
    }
}

long AutoOPlayingChess::SetDict(const std::string& path, long errorMsg)
{
    dm.SetShowErrorMsg(errorMsg);
    return dm.SetDict(0, path);
}
