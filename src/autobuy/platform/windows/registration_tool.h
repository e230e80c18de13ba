#pragma once
// The system's COM registration tool, regsvr32, run on one DLL.

#include <filesystem>

// Runs the system directory's regsvr32.exe with the DLL's full path as its one argument, without
// its silent switch (so it reports its result itself), and returns when it has ended; what it wrote
// is logged line by line, decoded from the system's code page. A tool that cannot be started is
// reported on standard error; what it achieved is left to the caller to find out.
void runRegsvr32(const std::filesystem::path& dllFullPath);
