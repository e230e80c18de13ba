#pragma once
// An automation object called by method name through IDispatch, with integers, floating-point
// numbers, text and output values as its arguments. For the one thread of the object's apartment.

#include <windows.h>
#include <oaidl.h>

#include <initializer_list>
#include <map>
#include <string>
#include <variant>

// A VARIANT that owns its value and clears it when it goes.
class Variant {
public:
    Variant() { VariantInit(&m_value); }
    ~Variant() { VariantClear(&m_value); }
    Variant(Variant&& other) noexcept : m_value(other.m_value) { VariantInit(&other.m_value); }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
    Variant& operator=(Variant&&) = delete;

    VARIANT* get() { return &m_value; }
    const VARIANT& value() const { return m_value; }

private:
    VARIANT m_value;
};

// One argument: an integer (VT_I4), a floating-point number (VT_R8), UTF-8 text (a BSTR), or an
// output value that the method writes through a reference (VT_BYREF | VT_VARIANT).
using Argument = std::variant<long, double, std::string, Variant*>;

// Takes over one reference to the object and releases it when it goes.
class LateBoundObject {
public:
    // label names the object in error messages, e.g. its ProgID.
    LateBoundObject(IDispatch* object, std::string label);
    ~LateBoundObject();
    LateBoundObject(const LateBoundObject&) = delete;
    LateBoundObject& operator=(const LateBoundObject&) = delete;

    // Calls the method with the arguments in their written order and gives its result as an
    // integer or as text. Throws ComponentError when the call fails or its result is neither.
    long callForNumber(const std::wstring& method, std::initializer_list<Argument> arguments);
    std::string callForText(const std::wstring& method, std::initializer_list<Argument> arguments);

    // Calls the method for what it does; its result is left as it came, whatever its type.
    void callIgnoringResult(const std::wstring& method, std::initializer_list<Argument> arguments);

    // An output value as an integer; one that the method left empty reads as 0.
    long number(const std::wstring& method, const Variant& output) const;

private:
    Variant call(const std::wstring& method, std::initializer_list<Argument> arguments);
    DISPID dispatchId(const std::wstring& method);
    [[noreturn]] void fail(const std::wstring& method, const std::string& why) const;

    IDispatch* m_object;
    const std::string m_label;
    std::map<std::wstring, DISPID> m_dispatchIds; // each name is looked up once
};
