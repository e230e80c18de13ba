#include "registration.h"

#include "test_server_contract.h"

#include <windows.h>

namespace {

const std::wstring classKey = std::wstring(L"CLSID\\") + testServerClassId;
const std::wstring serverKey = classKey + L"\\InprocServer32";
const wchar_t description[] = L"Zandrel test component";

// Sets a value of the key (its default value when name is null), creating the key as needed.
bool setValue(const std::wstring& key, const wchar_t* name, const std::wstring& value)
{
    HKEY handle = nullptr;
    if (RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &handle, nullptr) !=
        ERROR_SUCCESS)
        return false;
    const LONG written = RegSetValueExW(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
        static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(handle);
    return written == ERROR_SUCCESS;
}

} // namespace

bool registerProgId()
{
    const std::wstring progIdKey = testServerProgId;
    return setValue(progIdKey, nullptr, description) && setValue(progIdKey + L"\\CLSID", nullptr, testServerClassId);
}

bool registerClass(const std::wstring& serverFile)
{
    return setValue(classKey, nullptr, description) && setValue(classKey + L"\\ProgID", nullptr, testServerProgId) &&
           setValue(serverKey, nullptr, serverFile) && setValue(serverKey, L"ThreadingModel", L"Apartment");
}

void removeRegistration()
{
    RegDeleteTreeW(HKEY_CLASSES_ROOT, testServerProgId);
    RegDeleteTreeW(HKEY_CLASSES_ROOT, classKey.c_str());
}

std::optional<std::wstring> registeredServerFile()
{
    wchar_t file[MAX_PATH * 2];
    DWORD size = sizeof file;
    if (RegGetValueW(HKEY_CLASSES_ROOT, serverKey.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, file, &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    return std::wstring(file);
}
