// Before any Qt header: the simulated game's scenario has a member named like Qt's "slots" macro.
#include "autobuy/component/simulated/simulated_game.h"

#include "simulated_engine.h"

SimulatedGameEngine::SimulatedGameEngine(Clock& clock, LogSink log) : m_warnings(clock)
{
    m_host.then([&clock] { return std::make_unique<SimulatedGame>(Scenario{}, clock); });
    m_engine = std::make_unique<AutoOPlayingChess>(m_host, clock, m_warnings, std::move(log));
}
