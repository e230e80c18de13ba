// The Windows platform: the real automation component through COM, the system's registration
// tool, the native warning box, and the real clock. A simulation scenario has no meaning here.

#include "autobuy/platform.h"

#include "autobuy/component/com/com_dm_component.h"
#include "autobuy/component/com/wide_text.h"
#include "autobuy/platform/windows/registration_tool.h"
#include "autobuy/steady_clock.h"

#include <windows.h>

#include <cstdio>

namespace {

class ComComponentHost final : public ComponentHost {
public:
    std::unique_ptr<DmComponent> create(const std::string& progId) override { return ComDmComponent::create(progId); }
    void runRegistrationTool(const std::filesystem::path& dllFullPath) override { runRegsvr32(dllFullPath); }
};

// Shown by the thread that warns, with no owner window, until the user presses OK.
class MessageBoxWarning final : public WarningBox {
public:
    void warn(const std::string& text, const std::string& caption) override
    {
        if (MessageBoxW(nullptr, toWide(text).c_str(), toWide(caption).c_str(), MB_ICONWARNING | MB_OK) == 0) {
            // Without a desktop to show it on, the warning must still reach someone.
            std::fprintf(stderr, "%s %s\n", caption.c_str(), text.c_str());
            std::fflush(stderr);
        }
    }
};

} // namespace

Platform createPlatform(const PlatformSettings&)
{
    Platform platform;
    platform.clock = std::make_unique<SteadyClock>();
    platform.host = std::make_unique<ComComponentHost>();
    platform.warningBox = std::make_unique<MessageBoxWarning>();
    return platform;
}
