// The saved auto list: the input is the content of data/zdlist.ini, read under a UTF-8 locale with
// the sample game's champions as the catalogue. A list that loads has no empty name and no white
// space in a name, and saving it and loading it again gives the same list, under that locale and
// under one whose code page (ASCII) holds none of the names.

#include "autobuy/saved_list.h"
#include "fuzz_check.h"

#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <set>

namespace {

const std::set<std::string> sampleChampions = {
    "岩铠", "阿琳", "诺瓦", "墨瞳", "赫刃", "炎拳", "星弩", "雪姬", "梦璃", "铁轮", "夜刃"};

bool isKnownChampion(const std::string& name)
{
    return sampleChampions.contains(name);
}

std::filesystem::path g_dir;

void removeDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(g_dir, ignored);
}

bool hasWhiteSpace(const std::string& name)
{
    return name.find_first_of(" \t\n\r\v\f") != std::string::npos;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::setlocale(LC_ALL, "C.UTF-8");
    g_dir = std::filesystem::temp_directory_path() / ("zandrel-fuzz-saved-list-" + std::to_string(getpid()));
    std::filesystem::create_directories(g_dir);
    std::atexit(removeDir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::filesystem::path file = g_dir / "zdlist.ini";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    const std::optional<std::vector<std::string>> names = loadSavedList(isKnownChampion, file);
    if (!names)
        return 0;
    fuzzCheck(
        std::none_of(names->begin(), names->end(),
            [](const std::string& name) { return name.empty() || hasWhiteSpace(name) || !isKnownChampion(name); }),
        "every loaded name is a known champion without white space");

    const std::filesystem::path again = g_dir / "again.ini";
    std::filesystem::remove(again);
    saveSavedList(*names, again);
    if (names->empty()) {
        fuzzCheck(!std::filesystem::exists(again), "an empty list is not written");
        return 0;
    }
    fuzzCheck(loadSavedList(isKnownChampion, again) == names, "a saved list loads back the same");

    std::setlocale(LC_ALL, "C");
    std::filesystem::remove(again);
    const SavedListWrite written = saveSavedList(*names, again);
    const bool same = loadSavedList(isKnownChampion, again) == names;
    std::setlocale(LC_ALL, "C.UTF-8");
    fuzzCheck(written == SavedListWrite::AsUtf8,
        "Chinese names are written as UTF-8 where the code page has no place for them");
    fuzzCheck(same, "a list saved as UTF-8 loads back the same");
    return 0;
}
