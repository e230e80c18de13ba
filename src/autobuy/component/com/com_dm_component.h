#pragma once
// The real screen-automation component: a COM object created by its ProgID and called late-bound
// through IDispatch, by the operations' own names.

#include "autobuy/component/com/apartment_thread.h"
#include "autobuy/component/dm_component.h"

#include <memory>
#include <string>

class LateBoundObject;

// Why calls from any thread are safe: the object is created, called and released only on the one
// thread of a single-threaded apartment that this class owns, so whatever threading model the
// component declares, every call reaches it in the apartment it was made in and never two at a
// time; other threads merely hand their call to that thread and wait for its result.
class ComDmComponent final : public DmComponent {
public:
    // Throws ComponentError with the failing step's HRESULT when the object cannot be created.
    static std::unique_ptr<DmComponent> create(const std::string& progId);
    ~ComDmComponent() override;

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
    explicit ComDmComponent(const std::string& progId);

    ApartmentThread m_apartment;
    std::unique_ptr<LateBoundObject> m_object; // made and destroyed on the apartment's thread
};
