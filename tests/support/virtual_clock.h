#pragma once
// Virtual time for tests, as a discrete-event scheduler: time stands still while any counted
// thread is awake and jumps to the earliest deadline once every counted thread sleeps. Pauses of
// seconds take no real time, and every run sees the same times, whatever the machine's speed.

#include "autobuy/clock.h"

#include <condition_variable>
#include <map>
#include <mutex>

// A Clock whose time starts at its epoch and moves only as described above. Every thread that
// sleeps on it must be counted (Participant, or startClockedThread).
class VirtualClock final : public Clock {
public:
    TimePoint now() override;
    void sleep(Duration d, std::stop_token stop) override;
    void addThread() override;
    void removeThread() override;

    // The time since the clock's epoch.
    Duration elapsed();
    // How many threads are counted now.
    size_t threads();

    // Counts the thread that creates it, for as long as it lives.
    class Participant {
    public:
        explicit Participant(VirtualClock& clock) : m_clock(clock) { m_clock.addThread(); }
        ~Participant() { m_clock.removeThread(); }
        Participant(const Participant&) = delete;
        Participant& operator=(const Participant&) = delete;

    private:
        VirtualClock& m_clock;
    };

private:
    struct Sleeper {
        bool woken = false;
    };
    void advanceIfAllAsleep();

    std::mutex m_lock;
    std::condition_variable_any m_wake;
    TimePoint m_now{};
    size_t m_threads = 0;
    std::multimap<TimePoint, Sleeper*> m_sleepers;
};
