#pragma once
// The real clock: the monotonic system clock, with pauses that a stop request cuts short.

#include "autobuy/clock.h"

// Real time for the program.
class SteadyClock final : public Clock {
public:
    TimePoint now() override;
    void sleep(Duration d, std::stop_token stop) override;
};
