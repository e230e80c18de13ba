#pragma once
// The platform's implementations of the engine's seams, for the program. Declared here once and
// defined in one file per platform folder; start-up is the only caller.

#include "autobuy/clock.h"
#include "autobuy/component/component_host.h"
#include "autobuy/warning_box.h"

#include <filesystem>
#include <memory>

// What a platform may need to set itself up.
struct PlatformSettings {
    // The simulated game's scenario, used only where the component is simulated; empty means that
    // no game window ever appears.
    std::filesystem::path simulationScenario;
};

// The seams, to be kept alive as long as the engine that uses them. The clock comes first so that
// it outlives the host, whose components may use it.
struct Platform {
    std::unique_ptr<Clock> clock;
    std::unique_ptr<ComponentHost> host;
    std::unique_ptr<WarningBox> warningBox;
};

Platform createPlatform(const PlatformSettings& settings);
