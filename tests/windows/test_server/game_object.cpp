#include "game_object.h"

#include "autobuy/component/com/wide_text.h"
#include "autobuy/component/simulated/scenario.h"
#include "autobuy/steady_clock.h"
#include "test_server_contract.h"

#include <oleauto.h>

#include <functional>
#include <variant>
#include <vector>

namespace {

std::wstring environment(const wchar_t* name)
{
    const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
    if (size == 0)
        return {};
    std::wstring value(size, L'\0');
    value.resize(GetEnvironmentVariableW(name, value.data(), size));
    return value;
}

Scenario scenarioFromEnvironment()
{
    const std::wstring file = environment(scenarioVariable);
    return file.empty() ? Scenario{} : loadScenario(std::filesystem::path(file));
}

Clock& realClock()
{
    static SteadyClock clock;
    return clock;
}

enum class Kind { Integer, Real, Text, Output };

// The arguments of one call, by their position in the written order (Invoke holds them reversed).
class Arguments {
public:
    Arguments(DISPPARAMS& parameters, bool unreadableIgnored)
        : m_parameters(parameters), m_unreadableIgnored(unreadableIgnored)
    {
    }

    long integer(UINT position) const { return V_I4(&at(position)); }
    double real(UINT position) const { return V_R8(&at(position)); }
    std::string text(UINT position) const
    {
        const BSTR value = V_BSTR(&at(position));
        return value ? toUtf8(std::wstring_view(value, SysStringLen(value))) : std::string();
    }
    void output(UINT position, long value) const
    {
        VARIANT* target = V_VARIANTREF(&at(position));
        VariantClear(target);
        V_VT(target) = VT_I4;
        V_I4(target) = value;
    }
    // An output value that the engine ignores.
    void ignoredOutput(UINT position, long value) const
    {
        if (!m_unreadableIgnored) {
            output(position, value);
            return;
        }
        VARIANT* target = V_VARIANTREF(&at(position));
        VariantClear(target);
        V_VT(target) = VT_BSTR;
        V_BSTR(target) = SysAllocString(unreadableText);
    }

    static constexpr wchar_t unreadableText[] = L"不是数字";

private:
    VARIANTARG& at(UINT position) const { return m_parameters.rgvarg[m_parameters.cArgs - 1 - position]; }
    DISPPARAMS& m_parameters;
    const bool m_unreadableIgnored;
};

bool resultIgnored(const std::wstring& method)
{
    for (const wchar_t* name : {L"SetShowErrorMsg", L"SetMouseDelay", L"GetClientSize", L"LockInput", L"MoveTo",
             L"LeftClick", L"UnBindWindow"})
        if (method == name)
            return true;
    return false;
}

using Result = std::variant<long, std::string>;

struct Method {
    const wchar_t* name;
    std::vector<Kind> kinds;
    std::function<Result(SimulatedGame&, const Arguments&)> run;
};

constexpr Kind I = Kind::Integer, R = Kind::Real, T = Kind::Text, O = Kind::Output;

// DISPID n is the method at index n - 1.
const std::vector<Method>& methods()
{
    static const std::vector<Method> table = {
        {L"SetShowErrorMsg", {I},
            [](SimulatedGame& g, const Arguments& a) { return Result(g.SetShowErrorMsg(a.integer(0))); }},
        {L"SetDict", {I, T},
            [](SimulatedGame& g, const Arguments& a) { return Result(g.SetDict(a.integer(0), a.text(1))); }},
        {L"FindWindowByProcess", {T, T, T},
            [](SimulatedGame& g, const Arguments& a) {
                return Result(g.FindWindowByProcess(a.text(0), a.text(1), a.text(2)));
            }},
        {L"BindWindowEx", {I, T, T, T, T, I},
            [](SimulatedGame& g, const Arguments& a) {
                return Result(g.BindWindowEx(a.integer(0), a.text(1), a.text(2), a.text(3), a.text(4), a.integer(5)));
            }},
        {L"SetMouseDelay", {T, I},
            [](SimulatedGame& g, const Arguments& a) { return Result(g.SetMouseDelay(a.text(0), a.integer(1))); }},
        {L"GetClientSize", {I, O, O},
            [](SimulatedGame& g, const Arguments& a) {
                const ClientSize size = g.GetClientSize(a.integer(0));
                a.output(1, size.width);
                a.output(2, size.height);
                return Result(size.status);
            }},
        {L"OcrEx", {I, I, I, I, T, R},
            [](SimulatedGame& g, const Arguments& a) {
                return Result(g.OcrEx(a.integer(0), a.integer(1), a.integer(2), a.integer(3), a.text(4), a.real(5)));
            }},
        {L"FindPic", {I, I, I, I, T, T, R, I, O, O},
            [](SimulatedGame& g, const Arguments& a) {
                const PicMatch match = g.FindPic(a.integer(0), a.integer(1), a.integer(2), a.integer(3), a.text(4),
                    a.text(5), a.real(6), a.integer(7));
                a.ignoredOutput(8, match.x);
                a.ignoredOutput(9, match.y);
                return Result(match.index);
            }},
        {L"LockInput", {I}, [](SimulatedGame& g, const Arguments& a) { return Result(g.LockInput(a.integer(0))); }},
        {L"MoveTo", {I, I},
            [](SimulatedGame& g, const Arguments& a) { return Result(g.MoveTo(a.integer(0), a.integer(1))); }},
        {L"LeftClick", {}, [](SimulatedGame& g, const Arguments&) { return Result(g.LeftClick()); }},
        {L"UnBindWindow", {}, [](SimulatedGame& g, const Arguments&) { return Result(g.UnBindWindow()); }},
    };
    return table;
}

VARTYPE expectedType(Kind kind)
{
    switch (kind) {
    case Kind::Integer:
        return VT_I4;
    case Kind::Real:
        return VT_R8;
    case Kind::Text:
        return VT_BSTR;
    case Kind::Output:
        return VT_BYREF | VT_VARIANT;
    }
    return VT_EMPTY;
}

HRESULT raise(EXCEPINFO* exception, const std::wstring& description)
{
    if (exception) {
        *exception = EXCEPINFO{};
        exception->bstrSource = SysAllocString(L"zandrel test server");
        exception->bstrDescription = SysAllocString(description.c_str());
        exception->scode = E_FAIL;
    }
    return DISP_E_EXCEPTION;
}

} // namespace

std::atomic<long>& serverUsers()
{
    static std::atomic<long> users{0};
    return users;
}

GameLog::GameLog(const std::wstring& file)
{
    if (!file.empty())
        m_out.open(std::filesystem::path(file), std::ios::binary | std::ios::app);
}

void GameLog::write(const std::string& line)
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_out.is_open())
        m_out << line << '\n' << std::flush;
}

GameObject::GameObject()
    : m_apartmentThread(GetCurrentThreadId()),
      m_failingCall(environment(failingCallVariable)),
      m_unreadableIgnoredResults(!environment(unreadableIgnoredResultsVariable).empty()),
      m_log(environment(gameLogVariable)),
      m_game(scenarioFromEnvironment(), realClock(), [this](const std::string& line) { m_log.write(line); })
{
    ++serverUsers();
}

GameObject::~GameObject()
{
    --serverUsers();
}

HRESULT GameObject::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDispatch) {
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG GameObject::AddRef()
{
    return ++m_references;
}

ULONG GameObject::Release()
{
    const ULONG left = --m_references;
    if (left == 0)
        delete this;
    return left;
}

HRESULT GameObject::GetTypeInfoCount(UINT* count)
{
    if (!count)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT GameObject::GetTypeInfo(UINT, LCID, ITypeInfo** info)
{
    if (info)
        *info = nullptr;
    return DISP_E_BADINDEX;
}

HRESULT GameObject::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids)
{
    if (GetCurrentThreadId() != m_apartmentThread)
        return RPC_E_WRONG_THREAD;
    if (!names || !ids || count == 0)
        return E_INVALIDARG;
    for (UINT i = 0; i < count; ++i)
        ids[i] = DISPID_UNKNOWN;
    m_log.write("GetIDsOfNames " + toUtf8(names[0]));
    const std::vector<Method>& table = methods();
    for (size_t i = 0; i < table.size(); ++i) {
        // Automation names are not case-sensitive.
        if (CompareStringOrdinal(names[0], -1, table[i].name, -1, TRUE) == CSTR_EQUAL) {
            ids[0] = static_cast<DISPID>(i + 1);
            return count == 1 ? S_OK : DISP_E_UNKNOWNNAME; // the methods have no named parameters
        }
    }
    return DISP_E_UNKNOWNNAME;
}

HRESULT GameObject::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* parameters, VARIANT* result,
    EXCEPINFO* exception, UINT* badArgument)
{
    if (GetCurrentThreadId() != m_apartmentThread)
        return RPC_E_WRONG_THREAD;
    const std::vector<Method>& table = methods();
    if (id < 1 || static_cast<size_t>(id) > table.size() || !(flags & DISPATCH_METHOD))
        return DISP_E_MEMBERNOTFOUND;
    if (!parameters)
        return E_INVALIDARG;
    if (parameters->cNamedArgs != 0)
        return DISP_E_NONAMEDARGS;
    const Method& method = table[static_cast<size_t>(id - 1)];
    if (parameters->cArgs != method.kinds.size())
        return DISP_E_BADPARAMCOUNT;
    for (UINT position = 0; position < parameters->cArgs; ++position) {
        const UINT slot = parameters->cArgs - 1 - position;
        if (V_VT(&parameters->rgvarg[slot]) != expectedType(method.kinds[position])) {
            if (badArgument)
                *badArgument = slot;
            return DISP_E_TYPEMISMATCH;
        }
    }
    if (!m_failingCall.empty() && m_failingCall == method.name)
        return raise(exception, m_failingCall + L" fails on purpose");

    Result answer;
    try {
        answer = method.run(m_game, Arguments(*parameters, m_unreadableIgnoredResults));
    } catch (const std::exception& error) {
        return raise(exception, toWide(error.what()));
    }
    if (result && m_unreadableIgnoredResults && resultIgnored(method.name)) {
        VariantInit(result);
        V_VT(result) = VT_BSTR;
        V_BSTR(result) = SysAllocString(Arguments::unreadableText);
    } else if (result) {
        VariantInit(result);
        if (const long* number = std::get_if<long>(&answer)) {
            V_VT(result) = VT_I4;
            V_I4(result) = *number;
        } else {
            V_VT(result) = VT_BSTR;
            V_BSTR(result) = SysAllocString(toWide(std::get<std::string>(answer)).c_str());
        }
    }
    return S_OK;
}
