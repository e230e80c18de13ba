#pragma once
// A working directory for one simulated game behind the test server: the OCR dictionary, the
// scenario that objects created from now on play, and the file their events are written to.

#include "seam_fakes.h"
#include "wine_test_support.h"

#include <filesystem>
#include <string>
#include <vector>

// Lives for one test; objects of the test server created while it lives play its scenario.
class GameSetting {
public:
    // The scenario in the simulated game's JSON form. The dictionary holds every name the tests use.
    explicit GameSetting(const std::string& scenarioJson);

    const std::filesystem::path& directory() const { return m_directory; }
    // The game's events so far, without the "模拟游戏: " prefix and the time: "买下 岩铠 输入已锁定".
    std::vector<std::string> events() const;
    // The names looked up through GetIDsOfNames, in order.
    std::vector<std::string> lookups() const;

private:
    TempDir m_temp;
    const std::filesystem::path m_directory;
    WorkingDirectory m_workingDirectory;
    EnvironmentVariable m_scenario;
    EnvironmentVariable m_gameLog;
};
