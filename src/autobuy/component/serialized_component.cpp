#include "autobuy/component/serialized_component.h"

SerializedComponent::SerializedComponent(std::unique_ptr<DmComponent> component) : m_component(std::move(component))
{
    if (!m_component)
        throw ComponentError("no component to serialise");
}

long SerializedComponent::SetShowErrorMsg(long show)
{
    return alone([&](DmComponent& dm) { return dm.SetShowErrorMsg(show); });
}

long SerializedComponent::SetDict(long index, const std::string& file)
{
    return alone([&](DmComponent& dm) { return dm.SetDict(index, file); });
}

long SerializedComponent::FindWindowByProcess(
    const std::string& processName, const std::string& className, const std::string& title)
{
    return alone([&](DmComponent& dm) { return dm.FindWindowByProcess(processName, className, title); });
}

long SerializedComponent::BindWindowEx(long hwnd, const std::string& display, const std::string& mouse,
    const std::string& keypad, const std::string& publicDesc, long mode)
{
    return alone([&](DmComponent& dm) { return dm.BindWindowEx(hwnd, display, mouse, keypad, publicDesc, mode); });
}

long SerializedComponent::SetMouseDelay(const std::string& type, long delay)
{
    return alone([&](DmComponent& dm) { return dm.SetMouseDelay(type, delay); });
}

ClientSize SerializedComponent::GetClientSize(long hwnd)
{
    return alone([&](DmComponent& dm) { return dm.GetClientSize(hwnd); });
}

std::string SerializedComponent::OcrEx(long x1, long y1, long x2, long y2, const std::string& colorFormat, double sim)
{
    return alone([&](DmComponent& dm) { return dm.OcrEx(x1, y1, x2, y2, colorFormat, sim); });
}

PicMatch SerializedComponent::FindPic(
    long x1, long y1, long x2, long y2, const std::string& picName, const std::string& deltaColor, double sim, long dir)
{
    return alone([&](DmComponent& dm) { return dm.FindPic(x1, y1, x2, y2, picName, deltaColor, sim, dir); });
}

long SerializedComponent::LockInput(long lock)
{
    return alone([&](DmComponent& dm) { return dm.LockInput(lock); });
}

long SerializedComponent::MoveTo(long x, long y)
{
    return alone([&](DmComponent& dm) { return dm.MoveTo(x, y); });
}

long SerializedComponent::LeftClick()
{
    return alone([](DmComponent& dm) { return dm.LeftClick(); });
}

long SerializedComponent::UnBindWindow()
{
    return alone([](DmComponent& dm) { return dm.UnBindWindow(); });
}
