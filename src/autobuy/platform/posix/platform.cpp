// The platform without COM: the component is the simulated game, the registration tool has
// nothing to register, and the warning goes to standard error.

#include "autobuy/platform.h"

#include "autobuy/component/simulated/simulated_game.h"
#include "autobuy/steady_clock.h"
#include "common/diag.h"

#include <cstdio>

namespace {

class SimulatedComponentHost final : public ComponentHost {
public:
    SimulatedComponentHost(std::filesystem::path scenario, Clock& clock)
        : m_scenario(std::move(scenario)), m_clock(clock)
    {
    }

    std::unique_ptr<DmComponent> create(const std::string& progId) override
    {
        if (progId != "dm.dmsoft")
            throw ComponentError("no component is registered as " + progId);
        Scenario scenario = m_scenario.empty() ? Scenario{} : loadScenario(m_scenario);
        return std::make_unique<SimulatedGame>(std::move(scenario), m_clock, diag::log);
    }

    void runRegistrationTool(const std::filesystem::path&) override {}

private:
    const std::filesystem::path m_scenario;
    Clock& m_clock;
};

class StandardErrorWarningBox final : public WarningBox {
public:
    void warn(const std::string& text, const std::string& caption) override
    {
        std::fprintf(stderr, "%s %s\n", caption.c_str(), text.c_str());
        std::fflush(stderr);
    }
};

} // namespace

Platform createPlatform(const PlatformSettings& settings)
{
    Platform platform;
    platform.clock = std::make_unique<SteadyClock>();
    platform.host = std::make_unique<SimulatedComponentHost>(settings.simulationScenario, *platform.clock);
    platform.warningBox = std::make_unique<StandardErrorWarningBox>();
    return platform;
}
