#pragma once
// Safe writing into the picture cache: only plain file names, and whole files only.

#include <filesystem>
#include <string_view>

// A name that stays inside the directory it is joined to: not empty, "." or "..", and without
// "/", "\", ":" (a drive letter or stream) or control characters.
bool isPlainFileName(std::string_view name);

// The temporary name a write into target uses until the file is complete.
std::filesystem::path temporaryPathFor(const std::filesystem::path& target);

// Writes the bytes under a temporary name in the target's directory, then renames the file into
// place, so an interrupted write never leaves a partial file under the target's name.
// Throws FeedError when the file cannot be written.
void writeFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// Removes what interrupted writes left in the directory (their temporary files), then counts the remaining entries
// (every entry, whatever its name or kind). Throws FeedError when the directory cannot be read.
size_t countCacheEntries(const std::filesystem::path& directory);
