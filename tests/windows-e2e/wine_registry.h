#pragma once
// Reads and clears keys of the Wine prefix's registry with Wine's own reg tool; the prefix is the
// one named by this process's environment.

#include <optional>
#include <string>

// The default value of the key as text, or nothing when the key or its default value is missing.
// Only ASCII values read back exactly: reg writes in the prefix's code page.
std::optional<std::string> registryDefaultValue(const std::string& key);

// Deletes the key with everything under it; a missing key is no error. False when reg failed.
bool deleteRegistryKey(const std::string& key);

// Sets a REG_DWORD value, or deletes the value when there is no number; false when reg failed.
bool setRegistryNumber(const std::string& key, const std::string& name, std::optional<unsigned long> value);
