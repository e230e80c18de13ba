#pragma once
// The test server's automation object: the simulated game behind IDispatch, with the operations
// of the real component under their names, their argument types and their output values.

#include "autobuy/component/simulated/simulated_game.h"

#include <windows.h>
#include <oaidl.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <string>

// Where an object writes its lines, when the test asked for them.
class GameLog {
public:
    explicit GameLog(const std::wstring& file);
    void write(const std::string& line);

private:
    std::mutex m_lock;
    std::ofstream m_out;
};

// Strict about what it is sent, so that a client passing anything else is caught: integers must
// be VT_I4, similarities VT_R8, other inputs BSTRs and outputs VT_BYREF | VT_VARIANT, and every
// call must come from the thread of the apartment the object lives in (it is registered as
// apartment-threaded). Counts itself in the server's object count.
class GameObject final : public IDispatch {
public:
    // Reads the scenario and the other settings from the environment; throws when the scenario
    // cannot be read.
    GameObject();
    ~GameObject();

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters,
        VARIANT* result, EXCEPINFO* exception, UINT* badArgument) override;

private:
    std::atomic<ULONG> m_references{1};
    const DWORD m_apartmentThread;
    const std::wstring m_failingCall;
    const bool m_unreadableIgnoredResults;
    GameLog m_log;
    SimulatedGame m_game;
};

// How many objects and server locks are alive, for DllCanUnloadNow.
std::atomic<long>& serverUsers();
