#pragma once
// Whether the program can keep its files in its own folder: it writes data/ there (the picture
// cache, the kept feeds, the lock, the saved list), so data/ must be writable, and every path it
// makes there must fit what the system allows (on Windows without long-path support, MAX_PATH).
// Checked once at start, before anything is written; a folder that fails is said in the player's
// words with the full folder and what to do, never as a relative path or a raw system error.

#include <cstddef>
#include <filesystem>
#include <stdexcept>

// A folder the program cannot keep its files in; its text is the whole message for the player.
class ProgramFolderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The longest full path of a file and of a folder that the system creates, in the units of its
// paths (UTF-16 units on Windows, bytes elsewhere).
struct PathLimits {
    size_t file = 0;
    size_t folder = 0;
};

// This system's limits: on Windows those without long-path support, whatever the manifest and the
// system allow, since the MinGW runtime's directory iterator fails on folders past MAX_PATH.
PathLimits systemPathLimits();

// The longest folder the program can run in under these limits, in the same units.
size_t longestProgramFolder(const PathLimits& limits);

// Throws ProgramFolderError with the player's message when the program cannot keep its files in
// the folder: a path too long for the limits, or data/ that cannot be made or written to. Makes
// data/ when it is missing and leaves nothing else behind.
void checkProgramFolder(const std::filesystem::path& folder, const PathLimits& limits);

// The check of the working directory, the program's own folder, under this system's limits.
void checkProgramFolder();
