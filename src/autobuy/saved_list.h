#pragma once
// The saved auto list "data/zdlist.ini": the wanted names in list order, each followed by one
// space, in the system's locale code page; when a name has no place in that code page (a Chinese
// list on a Western Windows), in UTF-8 after a byte-order mark. Only the wanted list is stored.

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
// catalogue has champions. The text is read in the locale's code page first; when that gives no
// list and the file is UTF-8 (after a byte-order mark or without one), it is read as UTF-8.
// Nothing when the file cannot be read, is larger than LargestSavedList (a line says so), or
// neither reading decodes with every name passing isKnownChampion; an empty file gives an empty
// list.
std::optional<std::vector<std::string>> loadSavedList(
    const std::function<bool(const std::string& name)>& isKnownChampion,
    const std::filesystem::path& file = savedListPath);

// How a save ended, for the close button's log line.
enum class SavedListWrite {
    NotNeeded, // the list is empty: the file keeps what it held
    InCodePage, // every name converts exactly to the locale's code page
    AsUtf8, // some name does not: written as UTF-8 after a byte-order mark
    Failed, // the file could not be written: it keeps what it held
};

// Writes the names in place of the file's content; an empty list writes nothing. The text goes to
// a new temporary file of a unique name beside it (created exclusively, never through a planted
// link) that is then renamed over it, so a write that fails keeps the earlier list.
SavedListWrite saveSavedList(const std::vector<std::string>& names, const std::filesystem::path& file = savedListPath);
