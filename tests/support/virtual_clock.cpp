#include "virtual_clock.h"

#include <cstdio>
#include <cstdlib>

Clock::TimePoint VirtualClock::now()
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_now;
}

Clock::Duration VirtualClock::elapsed()
{
    return now().time_since_epoch();
}

size_t VirtualClock::threads()
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_threads;
}

void VirtualClock::sleep(Duration d, std::stop_token stop)
{
    std::unique_lock<std::mutex> hold(m_lock);
    if (stop.stop_requested())
        return;
    Sleeper self;
    const auto entry = m_sleepers.emplace(m_now + std::max(d, Duration::zero()), &self);
    if (m_sleepers.size() > m_threads) {
        // Time would run away under a thread it does not know of: a fault of the test itself.
        std::fprintf(stderr, "VirtualClock: a thread sleeps without being counted\n");
        std::abort();
    }
    advanceIfAllAsleep();
    m_wake.wait(hold, stop, [&self] { return self.woken; });
    if (!self.woken)
        m_sleepers.erase(entry);
}

void VirtualClock::addThread()
{
    std::lock_guard<std::mutex> hold(m_lock);
    ++m_threads;
}

void VirtualClock::removeThread()
{
    std::lock_guard<std::mutex> hold(m_lock);
    --m_threads;
    advanceIfAllAsleep();
}

// The sleepers whose deadline has come are taken off the list here, by the thread that moves time,
// so that no other thread can see them as still asleep and move time on before they have run.
void VirtualClock::advanceIfAllAsleep()
{
    if (m_sleepers.empty() || m_sleepers.size() < m_threads)
        return;
    m_now = std::max(m_now, m_sleepers.begin()->first);
    while (!m_sleepers.empty() && m_sleepers.begin()->first <= m_now) {
        m_sleepers.begin()->second->woken = true;
        m_sleepers.erase(m_sleepers.begin());
    }
    m_wake.notify_all();
}
