// The virtual clock that the watcher tests stand on: time moves only when every counted thread
// sleeps, always to the earliest deadline, and a stop request ends a sleep at once.

#include "virtual_clock.h"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

using namespace std::chrono_literals;

namespace {

TEST(VirtualClock, SleeperWakesAtItsDeadline)
{
    VirtualClock clock;
    VirtualClock::Participant self(clock);
    clock.sleep(90s, {});
    EXPECT_EQ(clock.elapsed(), 90s);
    clock.sleep(0s, {});
    EXPECT_EQ(clock.elapsed(), 90s);
}

TEST(VirtualClock, ThreadsWakeInDeadlineOrderAtTheirOwnTimes)
{
    VirtualClock clock;
    VirtualClock::Participant self(clock);
    std::mutex lock;
    std::vector<std::pair<int, Clock::Duration>> woke;
    std::vector<std::thread> threads;
    for (int id : {3, 1, 2}) {
        threads.push_back(startClockedThread(clock, [&, id] {
            for (int round = 0; round < 2; ++round) {
                clock.sleep(std::chrono::seconds(id), {});
                std::lock_guard<std::mutex> hold(lock);
                woke.emplace_back(id, clock.elapsed());
            }
        }));
    }
    clock.sleep(100s, {});
    for (std::thread& thread : threads)
        thread.join();

    // Thread 1 wakes at 1 s and 2 s, thread 2 at 2 s and 4 s, thread 3 at 3 s and 6 s.
    std::vector<std::pair<int, Clock::Duration>> expected = {{1, 1s}, {1, 2s}, {2, 2s}, {3, 3s}, {2, 4s}, {3, 6s}};
    std::sort(woke.begin(), woke.end(),
        [](const auto& a, const auto& b) { return a.second != b.second ? a.second < b.second : a.first < b.first; });
    EXPECT_EQ(woke, expected);
    EXPECT_EQ(clock.elapsed(), 100s);
}

TEST(VirtualClock, TimeStandsStillWhileACountedThreadIsAwake)
{
    VirtualClock clock;
    VirtualClock::Participant self(clock);
    std::atomic<bool> woke{false};
    std::thread sleeper = startClockedThread(clock, [&] {
        clock.sleep(5s, {});
        woke = true;
    });
    // This thread is awake and counted: however long it takes, the sleeper cannot wake.
    for (int i = 0; i < 1000; ++i)
        std::this_thread::yield();
    EXPECT_FALSE(woke);
    EXPECT_EQ(clock.elapsed(), 0s);

    clock.sleep(5s, {});
    sleeper.join();
    EXPECT_TRUE(woke);
}

TEST(VirtualClock, StopRequestEndsASleepAtOnceAndAStoppedSleepDoesNotWait)
{
    VirtualClock clock;
    VirtualClock::Participant self(clock);
    std::stop_source stop;
    std::thread sleeper = startClockedThread(clock, [&] {
        clock.sleep(1000s, stop.get_token());
        clock.sleep(1000s, stop.get_token());
    });
    clock.sleep(10s, {});
    stop.request_stop();
    sleeper.join();
    EXPECT_EQ(clock.elapsed(), 10s);
    EXPECT_EQ(clock.threads(), 1u);
}

} // namespace
