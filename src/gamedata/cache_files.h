#pragma once
// Safe writing into the picture cache: only plain file names, and whole files only.

#include <filesystem>
#include <memory>
#include <string_view>

// A name that stays inside the directory it is joined to and that every system can create: not
// empty, "." or "..", at most 255 bytes, without "/", "\\", ":" (a drive letter or stream) or
// control characters, and not one of the device names of Windows (CON, PRN, AUX, NUL, COM0 to
// COM9, LPT0 to LPT9, in any case and with any extension, such as "nul.png").
bool isPlainFileName(std::string_view name);

// The length of every name that a write into the cache gives its temporary file.
size_t temporaryNameLength();

// Whether the name is one that a write into the cache gives its temporary file.
bool isTemporaryName(std::string_view name);

// Writes the bytes to a new temporary file of a short unique name in the target's directory
// (created exclusively, never through a planted link), then renames it into place, so an
// interrupted write never leaves a partial file under the target's name and two programs
// writing the same picture never share a file. Throws FeedError when the file cannot be written.
void writeFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// Removes what interrupted writes left in the directory (their temporary files). Throws FeedError
// when the directory cannot be read.
void removeLeftOverParts(const std::filesystem::path& directory);

// Removes the left-over temporary files, then counts the remaining entries (every entry,
// whatever its name or kind). Throws FeedError when the directory cannot be read.
size_t countCacheEntries(const std::filesystem::path& directory);

// Held while the picture cache is brought up to date, so a second program started in the same
// folder waits and then finds the cache complete. Throws FeedError when it cannot be taken.
class CacheLock {
public:
    CacheLock();
    ~CacheLock();
    CacheLock(const CacheLock&) = delete;
    CacheLock& operator=(const CacheLock&) = delete;

private:
    struct Held;
    std::unique_ptr<Held> m_held;
};
