#pragma once
// Writing files so that nothing planted in a directory can redirect a write, and two programs
// writing into the same directory never share a temporary file.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Creates the file, which must not exist in any form (a symbolic link there counts as existing
// and is never followed), and writes the bytes. Returns "" or why it failed; a file it created
// but could not fill is removed again.
std::string writeNewFile(const std::filesystem::path& file, std::string_view bytes);

// How many random letters make a temporary name unique.
inline constexpr size_t UniqueLetterCount = 12;

// The pieces of writeNewFile, for a file filled as its bytes arrive. openNewFile returns a handle
// or -1 with why in `failure`; writeToFile and closeNewFile return "" or why they failed (the
// handle is closed either way by closeNewFile).
std::intptr_t openNewFile(const std::filesystem::path& file, std::string& failure);
std::string writeToFile(std::intptr_t handle, std::string_view bytes, const std::filesystem::path& file);
std::string closeNewFile(std::intptr_t handle, const std::filesystem::path& file);

// A new name in the target's directory: the prefix, UniqueLetterCount random letters, the suffix.
std::filesystem::path temporaryNameBeside(
    const std::filesystem::path& target, std::string_view prefix, std::string_view suffix);

// The whole file when it is a regular file (a link is followed to one) of at most `largest`
// bytes; otherwise nothing, and why in `whyNot`. A named pipe or a device is refused without
// waiting on it, and a file that grows past the limit while it is read is refused too.
std::optional<std::string> readRegularFile(
    const std::filesystem::path& file, std::uintmax_t largest, std::string* whyNot = nullptr);

// Writes the bytes to a new file of a unique name in the target's directory (the prefix,
// UniqueLetterCount random letters, the suffix), created as writeNewFile creates it, then renames
// it over the target, so the target is always either its old or its new content. Returns "" or
// why it failed; the temporary file is removed again on failure.
std::string replaceFile(const std::filesystem::path& target, std::string_view bytes, std::string_view temporaryPrefix,
    std::string_view temporarySuffix);

// The file that a path finally names: each symbolic link on the way replaced by what it names (a
// relative one read from the link's own folder), however many follow each other; the path itself
// when it is no link. The file need not exist. Throws std::runtime_error on a loop of links.
std::filesystem::path linkTarget(const std::filesystem::path& file);

// Whether the file exists and must not be written: its owner may not write it (on Windows: it has
// the read-only attribute), or this process may not.
bool isReadOnlyFile(const std::filesystem::path& file);

// As replaceFile, and the new file gets the permissions (read, write, execute for owner, group
// and others) of the file it replaces, when that one exists. On Windows, where a file that can be
// replaced at all is a writable one, there is nothing to carry over.
std::string replaceFileKeepingPermissions(const std::filesystem::path& target, std::string_view bytes,
    std::string_view temporaryPrefix, std::string_view temporarySuffix);

// Holds an exclusive lock on the file (created when missing, never through a link) from its
// construction to its destruction. While another process holds the lock, constructing it calls
// `waiting` once and tries again a few times a second for up to `patience`, then gives up with
// std::runtime_error. The system releases the lock when a process ends in any way. Throws
// std::runtime_error as well when the file cannot be opened or locked.
class FileLock {
public:
    explicit FileLock(const std::filesystem::path& file,
        std::chrono::milliseconds patience = std::chrono::hours(24 * 365), const std::function<void()>& waiting = {});
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    std::intptr_t m_handle;
};
