#pragma once
// The engine that window tests drive: the real one, on the engine tests' stand-ins.

#include "autobuy/auto_o_playing_chess.h"
#include "autobuy/clock.h"
#include "autobuy/log_sink.h"
#include "common/diag.h"

#include "seam_fakes.h"

#include <memory>

// A real engine whose one component is a simulated game that never shows a window, on the clock
// given; warnings are noted instead of shown. Declared before a test's ShellState, it outlives the
// windows.
class SimulatedGameEngine {
public:
    explicit SimulatedGameEngine(Clock& clock, LogSink log = diag::log);

    AutoOPlayingChess* get() const { return m_engine.get(); }
    AutoOPlayingChess* operator->() const { return m_engine.get(); }

private:
    ScriptedHost m_host;
    RecordingWarningBox m_warnings;
    std::unique_ptr<AutoOPlayingChess> m_engine;
};
