#pragma once
// A thread with a single-threaded COM apartment of its own, which runs the work handed to it one
// piece at a time and pumps its window messages in between, as such an apartment must.

#include <windows.h>

#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <type_traits>

// Work given to run() is done on the apartment's thread while the caller waits; its result or
// exception is handed back to the caller. Any thread may call run(), except the apartment's own.
class ApartmentThread {
public:
    // Starts the thread and enters the apartment; throws ComponentError when COM cannot be
    // initialised there.
    ApartmentThread();
    // Finishes the work already handed in, leaves the apartment and joins the thread.
    ~ApartmentThread();

    ApartmentThread(const ApartmentThread&) = delete;
    ApartmentThread& operator=(const ApartmentThread&) = delete;

    template <typename Work>
    std::invoke_result_t<Work&> run(Work&& work)
    {
        // The task lives on this stack until get() returns, which is after the thread has run it.
        std::packaged_task<std::invoke_result_t<Work&>()> task([&work] { return work(); });
        auto result = task.get_future();
        post([&task] { task(); });
        return result.get();
    }

private:
    void post(std::function<void()> work);
    void serve(std::promise<HRESULT>& entered);

    std::mutex m_lock;
    std::deque<std::function<void()>> m_work;
    bool m_ending = false;
    HANDLE m_wake; // set whenever work arrives or the thread is to end
    std::thread m_thread;
};
