#include "tracing_component.h"

#include <algorithm>
#include <sstream>

namespace {

std::string joined(std::initializer_list<std::string> pieces)
{
    std::string text;
    bool first = true;
    for (const std::string& piece : pieces) {
        if (!first)
            text += ' ';
        text += piece;
        first = false;
    }
    return text;
}

std::string number(double value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}

std::string text(long value)
{
    return std::to_string(value);
}

std::string text(const std::string& value)
{
    return value;
}

std::string text(const ClientSize& size)
{
    return joined({text(size.status), text(size.width), text(size.height)});
}

std::string text(const PicMatch& match)
{
    return joined({text(match.index), text(match.x), text(match.y)});
}

} // namespace

std::vector<TracedCall> CallTrace::calls() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_calls;
}

std::vector<TracedCall> CallTrace::calls(const std::string& name) const
{
    std::vector<TracedCall> matching;
    for (const TracedCall& call : calls()) {
        if (call.name == name)
            matching.push_back(call);
    }
    return matching;
}

std::vector<std::string> CallTrace::sequence() const
{
    std::vector<std::string> names;
    for (const TracedCall& call : calls())
        names.push_back(call.name == "LockInput" ? call.name + " " + call.args : call.name);
    return names;
}

void CallTrace::failNext(const std::string& name)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_failing.push_back(name);
}

void CallTrace::answerOcr(std::string text)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_ocrAnswer = std::move(text);
}

Clock::Duration CallTrace::now() const
{
    return m_clock.now().time_since_epoch();
}

void CallTrace::add(TracedCall call)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_calls.push_back(std::move(call));
}

void CallTrace::throwIfFailing(const std::string& name)
{
    std::lock_guard<std::mutex> hold(m_lock);
    const auto failing = std::find(m_failing.begin(), m_failing.end(), name);
    if (failing == m_failing.end())
        return;
    m_failing.erase(failing);
    throw ComponentError(name + " failed");
}

std::optional<std::string> CallTrace::ocrAnswer() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_ocrAnswer;
}

template <typename Result, typename Call>
Result TracingComponent::traced(const std::string& name, const std::string& args, Call call)
{
    TracedCall traced{m_trace.now(), name, args, {}};
    try {
        m_trace.throwIfFailing(name);
        Result result = call();
        traced.result = text(result);
        m_trace.add(traced);
        return result;
    } catch (const ComponentError& error) {
        traced.result = std::string("error: ") + error.what();
        m_trace.add(traced);
        throw;
    }
}

long TracingComponent::SetShowErrorMsg(long show)
{
    return traced<long>("SetShowErrorMsg", text(show), [&] { return m_component.SetShowErrorMsg(show); });
}

long TracingComponent::SetDict(long index, const std::string& file)
{
    return traced<long>("SetDict", joined({text(index), file}), [&] { return m_component.SetDict(index, file); });
}

long TracingComponent::FindWindowByProcess(
    const std::string& processName, const std::string& className, const std::string& title)
{
    return traced<long>("FindWindowByProcess", joined({processName, className, title}),
        [&] { return m_component.FindWindowByProcess(processName, className, title); });
}

long TracingComponent::BindWindowEx(long hwnd, const std::string& display, const std::string& mouse,
    const std::string& keypad, const std::string& publicDesc, long mode)
{
    return traced<long>("BindWindowEx", joined({text(hwnd), display, mouse, keypad, publicDesc, text(mode)}),
        [&] { return m_component.BindWindowEx(hwnd, display, mouse, keypad, publicDesc, mode); });
}

long TracingComponent::SetMouseDelay(const std::string& type, long delay)
{
    return traced<long>(
        "SetMouseDelay", joined({type, text(delay)}), [&] { return m_component.SetMouseDelay(type, delay); });
}

ClientSize TracingComponent::GetClientSize(long hwnd)
{
    return traced<ClientSize>("GetClientSize", text(hwnd), [&] { return m_component.GetClientSize(hwnd); });
}

std::string TracingComponent::OcrEx(long x1, long y1, long x2, long y2, const std::string& colorFormat, double sim)
{
    return traced<std::string>(
        "OcrEx", joined({text(x1), text(y1), text(x2), text(y2), colorFormat, number(sim)}), [&] {
            if (std::optional<std::string> answer = m_trace.ocrAnswer())
                return *answer;
            return m_component.OcrEx(x1, y1, x2, y2, colorFormat, sim);
        });
}

PicMatch TracingComponent::FindPic(
    long x1, long y1, long x2, long y2, const std::string& picName, const std::string& deltaColor, double sim, long dir)
{
    return traced<PicMatch>("FindPic",
        joined({text(x1), text(y1), text(x2), text(y2), picName, deltaColor, number(sim), text(dir)}),
        [&] { return m_component.FindPic(x1, y1, x2, y2, picName, deltaColor, sim, dir); });
}

long TracingComponent::LockInput(long lock)
{
    return traced<long>("LockInput", text(lock), [&] { return m_component.LockInput(lock); });
}

long TracingComponent::MoveTo(long x, long y)
{
    return traced<long>("MoveTo", joined({text(x), text(y)}), [&] { return m_component.MoveTo(x, y); });
}

long TracingComponent::LeftClick()
{
    return traced<long>("LeftClick", "", [&] { return m_component.LeftClick(); });
}

long TracingComponent::UnBindWindow()
{
    return traced<long>("UnBindWindow", "", [&] { return m_component.UnBindWindow(); });
}
