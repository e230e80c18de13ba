#pragma once
// The saved auto list "data/zdlist.ini": the wanted names in list order, each followed by one
// space, in the system's locale code page. Only the wanted list is stored.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

inline const std::filesystem::path savedListPath = "data/zdlist.ini";

// No list the program writes comes near this: a larger file is not loaded, so that start-up stays
// quick and small whatever lies in data/.
inline constexpr size_t LargestSavedList = 1024 * 1024;

// The names of the file, split at every run of white space, each name once where it first stands
// (a line says how many repeats were dropped), so the list never holds more names than the
// catalogue has champions. Nothing when the file cannot be read, is larger than LargestSavedList
// (a line says so), its text does not decode, or any name fails isKnownChampion; an empty file
// gives an empty list.
std::optional<std::vector<std::string>> loadSavedList(
    const std::function<bool(const std::string& name)>& isKnownChampion,
    const std::filesystem::path& file = savedListPath);

// Writes the names in place of the file's content; an empty list writes nothing. The text goes to
// a new temporary file of a unique name beside it (created exclusively, never through a planted
// link) that is then renamed over it, so a write that fails keeps the earlier list. Failures are
// ignored: the caller has nothing to do about them.
void saveSavedList(const std::vector<std::string>& names, const std::filesystem::path& file = savedListPath);
