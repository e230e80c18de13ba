#include "autobuy/component/com/late_bound_object.h"

#include "autobuy/component/com/hresult_text.h"
#include "autobuy/component/com/wide_text.h"
#include "autobuy/component/dm_component.h"

#include <oleauto.h>

#include <vector>

namespace {

// Fills a VARIANTARG from one argument; text is copied into a new BSTR that VariantClear frees.
void fill(VARIANTARG& target, const Argument& argument)
{
    VariantInit(&target);
    if (const long* integer = std::get_if<long>(&argument)) {
        V_VT(&target) = VT_I4;
        V_I4(&target) = *integer;
    } else if (const double* real = std::get_if<double>(&argument)) {
        V_VT(&target) = VT_R8;
        V_R8(&target) = *real;
    } else if (const std::string* text = std::get_if<std::string>(&argument)) {
        const std::wstring wide = toWide(*text);
        BSTR copy = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
        if (!copy)
            throw ComponentError("out of memory for a text argument");
        V_VT(&target) = VT_BSTR;
        V_BSTR(&target) = copy;
    } else {
        V_VT(&target) = VT_BYREF | VT_VARIANT;
        V_VARIANTREF(&target) = std::get<Variant*>(argument)->get();
    }
}

// The arguments as IDispatch::Invoke takes them: in reverse order, the last one first.
class InvokeArguments {
public:
    explicit InvokeArguments(std::initializer_list<Argument> arguments) : m_values(arguments.size())
    {
        try {
            size_t slot = arguments.size();
            for (const Argument& argument : arguments) {
                --slot;
                fill(m_values[slot], argument);
                ++m_filled;
            }
        } catch (...) {
            clear();
            throw;
        }
    }
    ~InvokeArguments() { clear(); }
    InvokeArguments(const InvokeArguments&) = delete;
    InvokeArguments& operator=(const InvokeArguments&) = delete;

    DISPPARAMS parameters()
    {
        return {m_values.empty() ? nullptr : m_values.data(), nullptr, static_cast<UINT>(m_values.size()), 0};
    }

private:
    void clear()
    {
        // Clearing a by-reference argument leaves the caller's value alone.
        for (size_t i = m_values.size() - m_filled; i < m_values.size(); ++i)
            VariantClear(&m_values[i]);
    }

    std::vector<VARIANTARG> m_values;
    size_t m_filled = 0; // filled from the end, so a failure part-way clears only those
};

std::string exceptionText(EXCEPINFO& exception)
{
    if (exception.pfnDeferredFillIn)
        exception.pfnDeferredFillIn(&exception);
    std::string text;
    if (exception.bstrDescription)
        text = toUtf8(std::wstring_view(exception.bstrDescription, SysStringLen(exception.bstrDescription)));
    if (exception.bstrSource)
        text += " (" + toUtf8(std::wstring_view(exception.bstrSource, SysStringLen(exception.bstrSource))) + ")";
    if (FAILED(exception.scode))
        text += " " + hresultText(exception.scode);
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
    return text;
}

} // namespace

LateBoundObject::LateBoundObject(IDispatch* object, std::string label) : m_object(object), m_label(std::move(label)) {}

LateBoundObject::~LateBoundObject()
{
    m_object->Release();
}

long LateBoundObject::callForNumber(const std::wstring& method, std::initializer_list<Argument> arguments)
{
    return number(method, call(method, arguments));
}

void LateBoundObject::callIgnoringResult(const std::wstring& method, std::initializer_list<Argument> arguments)
{
    call(method, arguments);
}

std::string LateBoundObject::callForText(const std::wstring& method, std::initializer_list<Argument> arguments)
{
    const Variant result = call(method, arguments);
    Variant text;
    const HRESULT converted = VariantChangeType(text.get(), const_cast<VARIANT*>(&result.value()), 0, VT_BSTR);
    if (FAILED(converted))
        fail(method, "its result is not text: " + hresultText(converted));
    const BSTR value = V_BSTR(&text.value());
    return value ? toUtf8(std::wstring_view(value, SysStringLen(value))) : std::string();
}

long LateBoundObject::number(const std::wstring& method, const Variant& value) const
{
    Variant integer;
    const HRESULT converted = VariantChangeType(integer.get(), const_cast<VARIANT*>(&value.value()), 0, VT_I4);
    if (FAILED(converted))
        fail(method, "a value it gave is not an integer: " + hresultText(converted));
    return V_I4(&integer.value());
}

Variant LateBoundObject::call(const std::wstring& method, std::initializer_list<Argument> arguments)
{
    const DISPID id = dispatchId(method);
    InvokeArguments invokeArguments(arguments);
    DISPPARAMS parameters = invokeArguments.parameters();
    Variant result;
    EXCEPINFO exception{};
    UINT badArgument = 0;
    const HRESULT outcome = m_object->Invoke(
        id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &parameters, result.get(), &exception, &badArgument);
    if (outcome == DISP_E_EXCEPTION)
        fail(method, hresultText(outcome) + ": " + exceptionText(exception));
    if (outcome == DISP_E_TYPEMISMATCH || outcome == DISP_E_PARAMNOTFOUND) {
        // Invoke counts the arguments from the last one.
        const size_t position = arguments.size() - badArgument;
        fail(method, hresultText(outcome) + " at argument " + std::to_string(position));
    }
    if (FAILED(outcome))
        fail(method, hresultText(outcome));
    return result;
}

DISPID LateBoundObject::dispatchId(const std::wstring& method)
{
    if (const auto known = m_dispatchIds.find(method); known != m_dispatchIds.end())
        return known->second;
    LPOLESTR name = const_cast<LPOLESTR>(method.c_str());
    DISPID id = DISPID_UNKNOWN;
    const HRESULT found = m_object->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(found))
        fail(method, "the method cannot be found: " + hresultText(found));
    m_dispatchIds.emplace(method, id);
    return id;
}

void LateBoundObject::fail(const std::wstring& method, const std::string& why) const
{
    throw ComponentError(m_label + " " + toUtf8(method) + " failed: " + why);
}
