#pragma once
// The test server's keys in the registry, written and removed in one place for the server's own
// registration and for tests that need a registration in a particular state.

#include <optional>
#include <string>

// HKCR\dm.dmsoft, naming the test server's class.
bool registerProgId();
// HKCR\CLSID\{class}: an apartment-threaded in-process server in the given DLL.
bool registerClass(const std::wstring& serverFile);
// Removes both, as on a machine where the server was never registered.
void removeRegistration();
// The DLL that the class's registration names; nothing when the class is not registered.
std::optional<std::wstring> registeredServerFile();
