// The test server itself, called through raw IDispatch: it must refuse what the real component's
// callers must never send, or the component tests that pass against it would prove nothing.

#include "game_setting.h"

#include <windows.h>
#include <objbase.h>
#include <oleauto.h>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

VARIANT integer(long value)
{
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_I4;
    V_I4(&v) = value;
    return v;
}

VARIANT real(double value)
{
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_R8;
    V_R8(&v) = value;
    return v;
}

// The BSTR is never freed: a few bytes in a test process are not worth the bookkeeping.
VARIANT text(const wchar_t* value)
{
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_BSTR;
    V_BSTR(&v) = SysAllocString(value);
    return v;
}

VARIANT reference(VARIANT* target)
{
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_BYREF | VT_VARIANT;
    V_VARIANTREF(&v) = target;
    return v;
}

class TestServer : public testing::Test {
protected:
    TestServer()
    {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        CLSID classId;
        if (SUCCEEDED(CLSIDFromProgID(L"dm.dmsoft", &classId)))
            CoCreateInstance(
                classId, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(&m_object));
    }
    ~TestServer() override
    {
        if (m_object)
            m_object->Release();
        CoUninitialize();
    }

    // Calls the method with the arguments in their written order; gives Invoke's HRESULT and
    // sets badArgument to the position in that order that Invoke names.
    HRESULT invoke(const wchar_t* method, std::vector<VARIANT> arguments, UINT* badArgument = nullptr)
    {
        LPOLESTR name = const_cast<LPOLESTR>(method);
        DISPID id;
        const HRESULT found = m_object->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id);
        if (FAILED(found))
            return found;
        std::vector<VARIANTARG> reversed(arguments.rbegin(), arguments.rend());
        DISPPARAMS parameters{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
        VARIANT result;
        VariantInit(&result);
        UINT slot = 0;
        const HRESULT outcome =
            m_object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &parameters, &result, nullptr, &slot);
        VariantClear(&result);
        if (badArgument)
            *badArgument = static_cast<UINT>(arguments.size()) - 1 - slot;
        return outcome;
    }

    GameSetting m_game{R"({"windows": [{"handle": 4242, "appears": 0}]})"};
    IDispatch* m_object = nullptr;
};

TEST_F(TestServer, RefusesArgumentsOfAnyOtherTypeThanTheComponentsOwn)
{
    ASSERT_NE(m_object, nullptr);
    VARIANT width;
    VARIANT height;
    VariantInit(&width);
    VariantInit(&height);
    const struct {
        const char* what;
        const wchar_t* method;
        std::vector<VARIANT> arguments;
        UINT badArgument;
    } refused[] = {
        {"a similarity as text", L"OcrEx",
            {integer(0), integer(0), integer(9), integer(9), text(L"ffffff"), text(L"0.9")}, 5},
        {"a coordinate as a floating-point number", L"OcrEx",
            {real(0), integer(0), integer(9), integer(9), text(L"f"), real(0.9)}, 0},
        {"an output passed by value", L"GetClientSize", {integer(4242), integer(0), reference(&height)}, 1},
        {"a handle as text", L"GetClientSize", {text(L"4242"), reference(&width), reference(&height)}, 0},
    };
    for (const auto& call : refused) {
        SCOPED_TRACE(call.what);
        UINT badArgument = 99;
        EXPECT_EQ(invoke(call.method, call.arguments, &badArgument), DISP_E_TYPEMISMATCH);
        EXPECT_EQ(badArgument, call.badArgument);
    }
    EXPECT_EQ(invoke(L"FindWindowByProcess", {text(L"League of Legends.exe"), text(L"RiotWindowClass")}),
        DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(invoke(L"NoSuchMethod", {}), DISP_E_UNKNOWNNAME);

    // The same call with the right types writes its outputs.
    EXPECT_EQ(invoke(L"GetClientSize", {integer(4242), reference(&width), reference(&height)}), S_OK);
    EXPECT_EQ(V_VT(&width), VT_I4);
    EXPECT_EQ(V_I4(&width), 1920);
    EXPECT_EQ(V_I4(&height), 1080);
}

TEST_F(TestServer, RefusesCallsFromOutsideItsApartment)
{
    ASSERT_NE(m_object, nullptr);
    ASSERT_EQ(invoke(L"LeftClick", {}), S_OK);

    HRESULT fromElsewhere = S_OK;
    std::thread([&] { fromElsewhere = invoke(L"LeftClick", {}); }).join();

    EXPECT_EQ(fromElsewhere, RPC_E_WRONG_THREAD);
}

} // namespace
