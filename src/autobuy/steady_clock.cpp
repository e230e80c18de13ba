#include "autobuy/steady_clock.h"

#include <condition_variable>
#include <mutex>

Clock::TimePoint SteadyClock::now()
{
    return std::chrono::steady_clock::now();
}

void SteadyClock::sleep(Duration d, std::stop_token stop)
{
    // Nothing ever notifies this variable except the stop request, which wakes the wait through
    // the token; the predicate keeps spurious wake-ups from ending the pause early.
    std::mutex lock;
    std::condition_variable_any wake;
    std::unique_lock<std::mutex> hold(lock);
    wake.wait_for(hold, stop, d, [] { return false; });
}
