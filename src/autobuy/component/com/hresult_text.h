#pragma once
// An HRESULT as a person reads it in an error message.

#include <windows.h>

#include <string>

// "0x800401F3 Invalid class string", or the number alone when the system has no text for it.
std::string hresultText(HRESULT result);
