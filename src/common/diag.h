#pragma once
// Diagnostics: one line per event on standard output, written and flushed at once, so a reader
// sees each event as it happens. Safe to call from any thread; lines never interleave.

#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace diag {

inline std::mutex& lineLock()
{
    static std::mutex lock;
    return lock;
}

// Writes one line (a line break is added) and flushes it.
inline void log(std::string_view line)
{
    std::lock_guard<std::mutex> hold(lineLock());
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// A list of names as the log writes it: ['a', 'b'], or [] when empty.
inline std::string names(const std::vector<std::string>& list)
{
    std::string out = "[";
    for (size_t i = 0; i < list.size(); ++i) {
        if (i > 0)
            out += ", ";
        out += '\'';
        out += list[i];
        out += '\'';
    }
    out += ']';
    return out;
}

} // namespace diag
