#pragma once
// The component made safe to share between threads: each call runs alone under one lock, held for
// that single call and never across a sequence of calls, so callers never lock.

#include "autobuy/component/dm_component.h"

#include <memory>
#include <mutex>

// Owns a component and serialises every call into it.
class SerializedComponent final : public DmComponent {
public:
    explicit SerializedComponent(std::unique_ptr<DmComponent> component);

    long SetShowErrorMsg(long show) override;
    long SetDict(long index, const std::string& file) override;
    long FindWindowByProcess(
        const std::string& processName, const std::string& className, const std::string& title) override;
    long BindWindowEx(long hwnd, const std::string& display, const std::string& mouse, const std::string& keypad,
        const std::string& publicDesc, long mode) override;
    long SetMouseDelay(const std::string& type, long delay) override;
    ClientSize GetClientSize(long hwnd) override;
    std::string OcrEx(long x1, long y1, long x2, long y2, const std::string& colorFormat, double sim) override;
    PicMatch FindPic(long x1, long y1, long x2, long y2, const std::string& picName, const std::string& deltaColor,
        double sim, long dir) override;
    long LockInput(long lock) override;
    long MoveTo(long x, long y) override;
    long LeftClick() override;
    long UnBindWindow() override;

private:
    template <typename Call>
    auto alone(Call call)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return call(*m_component);
    }

    std::mutex m_lock;
    std::unique_ptr<DmComponent> m_component;
};
