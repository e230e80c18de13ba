#pragma once
// A component that passes every call on to another one and writes it down, for tests that look
// at the exact calls the engine makes. It can also make an operation fail or replace what OCR
// reads, to drive the engine into its failure paths.

#include "autobuy/clock.h"
#include "autobuy/component/dm_component.h"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

// One call: its time, the operation's name, its arguments and its result, as text.
struct TracedCall {
    Clock::Duration at{};
    std::string name;
    std::string args; // separated by single spaces
    std::string result; // for GetClientSize and FindPic the three values
};

// The calls of every TracingComponent made on it, and the faults they are to show. Thread-safe;
// it must outlive the components that use it.
class CallTrace {
public:
    explicit CallTrace(Clock& clock) : m_clock(clock) {}

    std::vector<TracedCall> calls() const;
    std::vector<TracedCall> calls(const std::string& name) const;
    // The names of all calls in order, e.g. {"OcrEx", "FindPic", "LockInput 1", ...}; LockInput
    // keeps its argument so that lock states read in order.
    std::vector<std::string> sequence() const;

    // The next call of this operation throws ComponentError instead of reaching the component.
    void failNext(const std::string& name);
    // From now on OcrEx answers this text instead of asking the component.
    void answerOcr(std::string text);

private:
    friend class TracingComponent;
    Clock::Duration now() const;
    void add(TracedCall call);
    void throwIfFailing(const std::string& name);
    std::optional<std::string> ocrAnswer() const;

    Clock& m_clock;
    mutable std::mutex m_lock;
    std::vector<TracedCall> m_calls;
    std::vector<std::string> m_failing;
    std::optional<std::string> m_ocrAnswer;
};

// Forwards to the component it is given, writing each call into the trace.
class TracingComponent final : public DmComponent {
public:
    TracingComponent(DmComponent& component, CallTrace& trace) : m_component(component), m_trace(trace) {}

    long SetShowErrorMsg(long show) override;
    long SetDict(long index, const std::string& file) override;
    long FindWindowByProcess(
        const std::string& processName, const std::string& className, const std::string& title) override;
    long BindWindowEx(long hwnd, const std::string& display, const std::string& mouse, const std::string& keypad,
        const std::string& publicDesc, long mode) override;
    long SetMouseDelay(const std::string& type, long delay) override;
    ClientSize GetClientSize(long hwnd) override;
    std::string OcrEx(long x1, long y1, long x2, long y2, const std::string& colorFormat, double sim) override;
    PicMatch FindPic(long x1, long y1, long x2, long y2, const std::string& picName, const std::string& deltaColor,
        double sim, long dir) override;
    long LockInput(long lock) override;
    long MoveTo(long x, long y) override;
    long LeftClick() override;
    long UnBindWindow() override;

private:
    template <typename Result, typename Call>
    Result traced(const std::string& name, const std::string& args, Call call);

    DmComponent& m_component;
    CallTrace& m_trace;
};
