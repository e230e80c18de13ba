// The toggle key as the X server holds it: a character typed with Shift is grabbed with Shift,
// as the player presses it, and a character no grab can single out is refused with a reason.
// Each grab is probed from a second connection, which the server refuses the combinations taken.

#include "shell/global_key.h"

#include <QKeySequence>

#include <gtest/gtest.h>

#include <memory>
#include <string>

// Last: Xlib's macros (None, Bool) would clash with the headers above.
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

bool grabRefused = false;

int recordRefusal(Display*, XErrorEvent* error)
{
    if (error->error_code == BadAccess)
        grabRefused = true;
    return 0;
}

// Whether another client can still grab the key with exactly these modifiers.
bool isFree(KeySym symbol, unsigned int modifiers)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const KeyCode code = XKeysymToKeycode(display, symbol);
    XSync(display, False);
    grabRefused = false;
    const auto previous = XSetErrorHandler(recordRefusal);
    XGrabKey(display, code, modifiers, DefaultRootWindow(display), False, GrabModeAsync, GrabModeAsync);
    XSync(display, False);
    XSetErrorHandler(previous);
    const bool free = !grabRefused;
    XUngrabKey(display, code, modifiers, DefaultRootWindow(display));
    XCloseDisplay(display);
    return free;
}

struct KeyCase {
    const char* written;
    KeySym key; // the key that is pressed
    unsigned int pressedWith; // the modifiers held with it
    unsigned int notWith; // a combination that must stay free
};

class ShiftedKey : public testing::TestWithParam<KeyCase> {};

TEST_P(ShiftedKey, IsGrabbedAsItIsPressed)
{
    if (Display* display = XOpenDisplay(nullptr))
        XCloseDisplay(display);
    else
        GTEST_SKIP() << "no X display";
    std::string failure;
    const std::unique_ptr<GlobalKey> key =
        grabGlobalKey(QKeySequence(QString::fromLatin1(GetParam().written)), failure);
    ASSERT_TRUE(key) << failure;
    EXPECT_FALSE(isFree(GetParam().key, GetParam().pressedWith));
    EXPECT_TRUE(isFree(GetParam().key, GetParam().notWith));
}

INSTANTIATE_TEST_SUITE_P(Keys, ShiftedKey,
    testing::Values(KeyCase{"Ctrl+!", XK_1, ControlMask | ShiftMask, ControlMask},
        KeyCase{"Ctrl+#", XK_3, ControlMask | ShiftMask, ControlMask},
        KeyCase{"Ctrl+1", XK_1, ControlMask, ControlMask | ShiftMask},
        KeyCase{"Ctrl+Alt+H", XK_h, ControlMask | Mod1Mask, ControlMask}),
    [](const testing::TestParamInfo<KeyCase>& param) { return "Case" + std::to_string(param.index); });

} // namespace
