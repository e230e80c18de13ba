// The foreground window on Windows: a hook that the system calls on the GUI thread, from its
// message loop, whenever another window comes to the foreground.

#include "shell/foreground_watch.h"

#include <windows.h>

namespace {

class WindowsForegroundWatch;

// The hook's callback has no context of its own; there is at most one watch.
WindowsForegroundWatch* theWatch = nullptr;

class WindowsForegroundWatch : public ForegroundWatch {
public:
    explicit WindowsForegroundWatch(HWINEVENTHOOK hook) : m_hook(hook) { theWatch = this; }

    ~WindowsForegroundWatch() override
    {
        UnhookWinEvent(m_hook);
        theWatch = nullptr;
    }

    void tell(HWND window) { emit changed(quintptr(window)); }

private:
    HWINEVENTHOOK m_hook;
};

void CALLBACK foregroundChanged(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG, DWORD, DWORD)
{
    if (theWatch && object == OBJID_WINDOW)
        theWatch->tell(window);
}

} // namespace

std::unique_ptr<ForegroundWatch> watchForeground(std::string& failure)
{
    if (theWatch) {
        failure = "已经有一个前台窗口监视";
        return nullptr;
    }
    const HWINEVENTHOOK hook = SetWinEventHook(
        EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, nullptr, foregroundChanged, 0, 0, WINEVENT_OUTOFCONTEXT);
    if (!hook) {
        failure = "无法设置前台窗口钩子 错误 " + std::to_string(GetLastError());
        return nullptr;
    }
    return std::make_unique<WindowsForegroundWatch>(hook);
}
