#include "autobuy/component/com/apartment_thread.h"

#include "autobuy/component/com/hresult_text.h"
#include "autobuy/component/dm_component.h"

#include <objbase.h>

ApartmentThread::ApartmentThread() : m_wake(CreateEventW(nullptr, FALSE, FALSE, nullptr))
{
    if (!m_wake)
        throw ComponentError(
            "cannot create the COM thread's event: " + hresultText(HRESULT_FROM_WIN32(GetLastError())));
    std::promise<HRESULT> entered;
    std::future<HRESULT> outcome = entered.get_future();
    m_thread = std::thread([this, &entered] { serve(entered); });
    const HRESULT result = outcome.get();
    if (FAILED(result)) {
        m_thread.join();
        CloseHandle(m_wake);
        throw ComponentError("cannot initialise COM: " + hresultText(result));
    }
}

ApartmentThread::~ApartmentThread()
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_ending = true;
    }
    SetEvent(m_wake);
    m_thread.join();
    CloseHandle(m_wake);
}

void ApartmentThread::post(std::function<void()> work)
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_work.push_back(std::move(work));
    }
    SetEvent(m_wake);
}

void ApartmentThread::serve(std::promise<HRESULT>& entered)
{
    const HRESULT result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    entered.set_value(result);
    if (FAILED(result))
        return;

    for (;;) {
        std::deque<std::function<void()>> ready;
        bool ending = false;
        {
            std::lock_guard<std::mutex> hold(m_lock);
            ready.swap(m_work);
            ending = m_ending;
        }
        for (std::function<void()>& work : ready)
            work();
        if (ending)
            break;

        // Objects of the apartment may own windows or wait for calls from COM itself; both arrive
        // as messages to this thread.
        if (MsgWaitForMultipleObjectsEx(1, &m_wake, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE) == WAIT_OBJECT_0 + 1) {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
    }
    CoUninitialize();
}
