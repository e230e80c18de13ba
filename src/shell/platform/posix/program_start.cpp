#include "shell/program_start.h"

#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <system_error>

void enterProgramFolder()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error)
        std::filesystem::current_path(program.parent_path(), error);
    if (error)
        throw std::runtime_error("cannot make the program's folder the working directory: " + error.message());
}

void reportStartupFailure(const std::string& reason)
{
    std::fprintf(stderr, "%s\n", reason.c_str());
    std::fflush(stderr);
}

void keepFontsForTheNextApplication()
{
    // Never released: the process keeps its one configuration to the end.
    FcConfigReference(nullptr);
}
