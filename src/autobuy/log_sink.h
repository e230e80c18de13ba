#pragma once
// Where the engine and the simulated game write their diagnostic lines: diag::log in the program,
// a collector in tests.

#include <functional>
#include <string>

// Receives one complete line, without its line break.
using LogSink = std::function<void(const std::string& line)>;
