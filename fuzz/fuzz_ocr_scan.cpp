// The shop watcher's reading of OCR text. The input is three parts: the wanted names joined by "|"
// on the first line, the names set aside on the second, and then the text that every OcrEx of the
// cycle answers. The real engine runs one scan cycle on it against a stand-in component that binds
// at once and shows the chosen-champion marker wherever the marker rectangle's left edge is odd;
// the clock lets every pause pass at once and ends the run when the second cycle would begin.

#include "autobuy/auto_o_playing_chess.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace {

// Thrown by the clock to end the run; no std::exception, so the engine does not take it for a
// component failure.
struct CycleOver {};

// The stand-in component. It notes what the clock needs: whether the window is bound, and whether
// the last click still waits for its re-read of the shop.
class OcrTextComponent final : public DmComponent {
public:
    explicit OcrTextComponent(std::string ocrText) : m_ocrText(std::move(ocrText)) {}

    bool bound() const { return m_bound; }
    bool clickAwaitsReading() const { return m_clickAwaitsReading; }

    long SetShowErrorMsg(long) override { return 1; }
    long SetDict(long, const std::string&) override { return 1; }
    long FindWindowByProcess(const std::string&, const std::string&, const std::string&) override { return 1001; }
    long BindWindowEx(
        long, const std::string&, const std::string&, const std::string&, const std::string&, long) override
    {
        m_bound = true;
        return 1;
    }
    long SetMouseDelay(const std::string&, long) override { return 1; }
    ClientSize GetClientSize(long) override { return {1, 1920, 1080}; }
    std::string OcrEx(long, long, long, long, const std::string&, double) override
    {
        m_clickAwaitsReading = false;
        return m_ocrText;
    }
    PicMatch FindPic(long x1, long y1, long, long, const std::string&, const std::string&, double, long) override
    {
        return x1 % 2 != 0 ? PicMatch{0, x1, y1} : PicMatch{};
    }
    long LockInput(long) override { return 1; }
    long MoveTo(long, long) override { return 1; }
    long LeftClick() override
    {
        m_clickAwaitsReading = true;
        return 1;
    }
    long UnBindWindow() override { return 1; }

private:
    const std::string m_ocrText;
    // Written and read by the shop watcher's thread only (the presence watcher only looks for the window).
    bool m_bound = false;
    bool m_clickAwaitsReading = false;
};

class OneComponentHost final : public ComponentHost {
public:
    explicit OneComponentHost(std::unique_ptr<DmComponent> component) : m_component(std::move(component)) {}
    std::unique_ptr<DmComponent> create(const std::string&) override { return std::move(m_component); }
    void runRegistrationTool(const std::filesystem::path&) override {}

private:
    std::unique_ptr<DmComponent> m_component;
};

class NoWarningBox final : public WarningBox {
public:
    void warn(const std::string&, const std::string&) override {}
};

// The shop watcher (the thread that runs startAuto) never waits: its pauses pass at once, until
// the pause that would begin a second scan cycle throws CycleOver. Any other thread (the presence
// watcher) sleeps until the engine stops it.
class OneCycleClock final : public Clock {
public:
    explicit OneCycleClock(const OcrTextComponent& component) : m_component(component) {}

    TimePoint now() override { return TimePoint{}; }
    void sleep(Duration, std::stop_token stop) override
    {
        if (std::this_thread::get_id() != m_watcher) {
            std::mutex lock;
            std::condition_variable_any woken;
            std::unique_lock<std::mutex> hold(lock);
            woken.wait(hold, stop, [] { return false; });
            return;
        }
        // Once bound, every pause that does not follow a click begins a scan cycle.
        if (m_component.bound() && !m_component.clickAwaitsReading() && ++m_cycles > 1)
            throw CycleOver{};
    }

private:
    const OcrTextComponent& m_component;
    const std::thread::id m_watcher = std::this_thread::get_id();
    int m_cycles = 0;
};

std::vector<std::string> names(std::string_view line)
{
    std::vector<std::string> out;
    for (size_t from = 0; from <= line.size();) {
        const size_t bar = std::min(line.find('|', from), line.size());
        if (bar > from)
            out.emplace_back(line.substr(from, bar - from));
        from = bar + 1;
    }
    return out;
}

// The next line of the input (without its line break), taken off the front.
std::string_view takeLine(std::string_view& input)
{
    const size_t end = std::min(input.find('\n'), input.size());
    const std::string_view line = input.substr(0, end);
    input.remove_prefix(std::min(end + 1, input.size()));
    return line;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> wanted = names(takeLine(input));
    const std::vector<std::string> setAside = names(takeLine(input));

    auto component = std::make_unique<OcrTextComponent>(std::string(input));
    const OcrTextComponent& seen = *component;
    OneComponentHost host(std::move(component));
    OneCycleClock clock(seen);
    NoWarningBox warnings;
    AutoOPlayingChess engine(host, clock, warnings, [](const std::string&) {});
    engine.setChess(wanted);
    for (int i = 0; i < engine.chessCount(); ++i) {
        if (std::find(setAside.begin(), setAside.end(), engine.chessAt(i)) != setAside.end())
            engine.Chess_bn_Add(i);
    }
    try {
        engine.startAuto();
    } catch (const CycleOver&) {
    }
    return 0;
}
