#pragma once
// The screen-automation component as the engine sees it: exactly the operations the engine calls,
// by the component's own names. Results are the component's result values; a call that fails as a
// call (as opposed to returning a failure value) throws ComponentError. The engine ignores the
// results of SetShowErrorMsg, SetMouseDelay, LockInput, MoveTo, LeftClick and UnBindWindow,
// GetClientSize's status and FindPic's x and y: the Windows client never reads those from the real
// component and gives 0 for them (-1 for FindPic's x and y); the simulated game gives its own.

#include <stdexcept>
#include <string>

// A call into the component that did not complete, or a component that could not be created.
class ComponentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// GetClientSize's result value and the two sizes it gives beside it.
struct ClientSize {
    long status = 0;
    long width = 0;
    long height = 0;
};

// FindPic's result value (the index of the picture found, -1 for none) and where it was found.
struct PicMatch {
    long index = -1;
    long x = -1;
    long y = -1;
};

// The component's operations. Integers are the component's 32-bit integers, similarities are
// floating-point numbers, every other argument is UTF-8 text. Not thread-safe: see
// SerializedComponent.
class DmComponent {
public:
    virtual ~DmComponent() = default;

    virtual long SetShowErrorMsg(long show) = 0;
    virtual long SetDict(long index, const std::string& file) = 0;
    // A window handle, 0 when no window matches.
    virtual long FindWindowByProcess(
        const std::string& processName, const std::string& className, const std::string& title) = 0;
    // 1 when bound, 0 when the binding failed.
    virtual long BindWindowEx(long hwnd, const std::string& display, const std::string& mouse,
        const std::string& keypad, const std::string& publicDesc, long mode) = 0;
    virtual long SetMouseDelay(const std::string& type, long delay) = 0;
    virtual ClientSize GetClientSize(long hwnd) = 0;
    // Recognised words as "word$x$y" joined by "|", the empty text when none.
    virtual std::string OcrEx(long x1, long y1, long x2, long y2, const std::string& colorFormat, double sim) = 0;
    virtual PicMatch FindPic(long x1, long y1, long x2, long y2, const std::string& picName,
        const std::string& deltaColor, double sim, long dir) = 0;
    virtual long LockInput(long lock) = 0;
    virtual long MoveTo(long x, long y) = 0;
    virtual long LeftClick() = 0;
    virtual long UnBindWindow() = 0;
};
