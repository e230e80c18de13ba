#pragma once
// Safe writing into the picture cache: only plain file names, and whole files only.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// A name that stays inside the directory it is joined to and that every system can create: not
// empty, "." or "..", at most 255 bytes, without "/", "\\", ":" (a drive letter or stream) or
// control characters, not ending in "." or a blank (Windows drops those, so the file would get
// another name), and not one of the device names of Windows (CON, PRN, AUX, NUL, COM0 to COM9,
// LPT0 to LPT9, in any case and with any extension, such as "nul.png").
bool isPlainFileName(std::string_view name);

// The length of every name that a write into the cache gives its temporary file.
size_t temporaryNameLength();

// Whether a file of that name in the directory (a whole path, in UTF-8), and the temporary file
// it is written through, stay within what Windows takes without long-path support: 259 UTF-16
// units from the drive on.
bool fitsWindowsPath(std::string_view directory, std::string_view name);

// Whether a file of that plain name can be made in the directory: on Windows, whole paths that
// fit as fitsWindowsPath says.
bool isStorableName(const std::filesystem::path& directory, std::string_view name);

// Throws FeedError when any folder on the (relative) path is a link, or not a folder: a write
// through it would land outside data/.
void refuseLinkedFolders(const std::filesystem::path& directory);

// Makes the folder with any missing parent, one level at a time, never through a link: a link
// (or a file) at any level throws FeedError, and nothing is made below it.
void makeOwnDirectory(const std::filesystem::path& directory);

// Whether the name is one that a write into the cache gives its temporary file.
bool isTemporaryName(std::string_view name);

// Writes the bytes to a new temporary file of a short unique name in the target's directory
// (created exclusively, never through a planted link), then renames it into place, so an
// interrupted write never leaves a partial file under the target's name and two programs
// writing the same picture never share a file. No folder on the path may be a link. Throws
// FeedError when the file cannot be written.
void writeFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// A file being written under a temporary name in its target's directory (made as
// writeFileAtomically makes it), renamed into place by commit(); one that is never committed is
// removed. No folder on the path may be a link. Throws FeedError when it cannot be made.
class PartFile {
public:
    explicit PartFile(const std::filesystem::path& target);
    ~PartFile();
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    // False (and why in failure()) when the bytes could not be written; every later write fails too.
    bool write(std::string_view bytes);
    // Renames the file over the target. Throws FeedError when it was not written whole or cannot
    // be renamed.
    void commit();
    // Removes the file now; the target stays as it was.
    void discard();
    const std::string& failure() const { return m_failure; }
    const std::filesystem::path& target() const { return m_target; }

private:
    std::filesystem::path m_target;
    std::filesystem::path m_temporary;
    std::intptr_t m_handle = -1;
    std::string m_failure;
};

// Removes what interrupted writes left in the directory (their temporary files). Throws FeedError
// when the directory cannot be read.
void removeLeftOverParts(const std::filesystem::path& directory);

// Held while the picture cache is brought up to date, so a second program started in the same
// folder waits and then finds the cache complete. While another program holds it, says so in one
// log line; after `patience` it gives up with FeedError naming the lock, as it does when the
// lock cannot be taken at all.
class CacheLock {
public:
    explicit CacheLock(std::chrono::seconds patience = std::chrono::seconds(300));
    ~CacheLock();
    CacheLock(const CacheLock&) = delete;
    CacheLock& operator=(const CacheLock&) = delete;

private:
    struct Held;
    std::unique_ptr<Held> m_held;
};
