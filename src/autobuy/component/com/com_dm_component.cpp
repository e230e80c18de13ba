#include "autobuy/component/com/com_dm_component.h"

#include "autobuy/component/com/hresult_text.h"
#include "autobuy/component/com/late_bound_object.h"
#include "autobuy/component/com/wide_text.h"

#include <objbase.h>

namespace {

// What the client gives for the results the engine never looks at: they are not read at all, so
// a component that answers them with a value of any type (or none) never stops the worker.
constexpr long ignoredResult = 0;
constexpr long ignoredPosition = -1;

long ignored(LateBoundObject& object, const std::wstring& method, std::initializer_list<Argument> arguments)
{
    object.callIgnoringResult(method, arguments);
    return ignoredResult;
}

// Runs on the apartment's thread.
std::unique_ptr<LateBoundObject> createObject(const std::string& progId)
{
    const std::string failure = "cannot create " + progId + ": ";
    CLSID classId;
    const HRESULT found = CLSIDFromProgID(toWide(progId).c_str(), &classId);
    if (FAILED(found))
        throw ComponentError(failure + "CLSIDFromProgID: " + hresultText(found));
    IDispatch* object = nullptr;
    // The component is an in-process server, dm.dll.
    const HRESULT created =
        CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(&object));
    if (FAILED(created))
        throw ComponentError(failure + "CoCreateInstance: " + hresultText(created));
    return std::make_unique<LateBoundObject>(object, progId);
}

} // namespace

std::unique_ptr<DmComponent> ComDmComponent::create(const std::string& progId)
{
    return std::unique_ptr<DmComponent>(new ComDmComponent(progId));
}

ComDmComponent::ComDmComponent(const std::string& progId)
    : m_object(m_apartment.run([&] { return createObject(progId); }))
{
}

ComDmComponent::~ComDmComponent()
{
    m_apartment.run([this] { m_object.reset(); });
}

long ComDmComponent::SetShowErrorMsg(long show)
{
    return m_apartment.run([&] { return ignored(*m_object, L"SetShowErrorMsg", {show}); });
}

long ComDmComponent::SetDict(long index, const std::string& file)
{
    return m_apartment.run([&] { return m_object->callForNumber(L"SetDict", {index, file}); });
}

long ComDmComponent::FindWindowByProcess(
    const std::string& processName, const std::string& className, const std::string& title)
{
    return m_apartment.run([&] {
        return m_object->callForNumber(L"FindWindowByProcess", {processName, className, title});
    });
}

long ComDmComponent::BindWindowEx(long hwnd, const std::string& display, const std::string& mouse,
    const std::string& keypad, const std::string& publicDesc, long mode)
{
    return m_apartment.run([&] {
        return m_object->callForNumber(L"BindWindowEx", {hwnd, display, mouse, keypad, publicDesc, mode});
    });
}

long ComDmComponent::SetMouseDelay(const std::string& type, long delay)
{
    return m_apartment.run([&] { return ignored(*m_object, L"SetMouseDelay", {type, delay}); });
}

ClientSize ComDmComponent::GetClientSize(long hwnd)
{
    return m_apartment.run([&] {
        const std::wstring method = L"GetClientSize";
        Variant width;
        Variant height;
        m_object->callIgnoringResult(method, {hwnd, &width, &height});
        return ClientSize{ignoredResult, m_object->number(method, width), m_object->number(method, height)};
    });
}

std::string ComDmComponent::OcrEx(long x1, long y1, long x2, long y2, const std::string& colorFormat, double sim)
{
    return m_apartment.run([&] { return m_object->callForText(L"OcrEx", {x1, y1, x2, y2, colorFormat, sim}); });
}

PicMatch ComDmComponent::FindPic(
    long x1, long y1, long x2, long y2, const std::string& picName, const std::string& deltaColor, double sim, long dir)
{
    return m_apartment.run([&] {
        const std::wstring method = L"FindPic";
        Variant x;
        Variant y;
        const long index = m_object->callForNumber(method, {x1, y1, x2, y2, picName, deltaColor, sim, dir, &x, &y});
        return PicMatch{index, ignoredPosition, ignoredPosition};
    });
}

long ComDmComponent::LockInput(long lock)
{
    return m_apartment.run([&] { return ignored(*m_object, L"LockInput", {lock}); });
}

long ComDmComponent::MoveTo(long x, long y)
{
    return m_apartment.run([&] { return ignored(*m_object, L"MoveTo", {x, y}); });
}

long ComDmComponent::LeftClick()
{
    return m_apartment.run([&] { return ignored(*m_object, L"LeftClick", {}); });
}

long ComDmComponent::UnBindWindow()
{
    return m_apartment.run([&] { return ignored(*m_object, L"UnBindWindow", {}); });
}
