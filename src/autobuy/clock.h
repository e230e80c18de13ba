#pragma once
// Time as the shop watcher sees it. Every pause goes through a Clock, so the same code runs in
// real time in the program and in virtual time under tests.

#include <chrono>
#include <functional>
#include <stop_token>
#include <thread>

// Reads the time and pauses threads; a pause ends early when its stop token is triggered.
class Clock {
public:
    using Duration = std::chrono::steady_clock::duration;
    using TimePoint = std::chrono::steady_clock::time_point;

    virtual ~Clock() = default;
    virtual TimePoint now() = 0;
    // Returns after d, or as soon as stop is requested (at once when it already is).
    virtual void sleep(Duration d, std::stop_token stop) = 0;

    // A thread that pauses on this clock is counted from just before it starts until it ends, so a
    // clock in virtual time can tell when every such thread is paused. The real clock needs neither.
    virtual void addThread() {}
    virtual void removeThread() {}
};

// Runs work on a new thread that the clock counts for as long as work runs.
std::thread startClockedThread(Clock& clock, std::function<void()> work);
