#pragma once
// Changes to zandrel.ini made while the program runs (the menu, the settings window): the given
// keys set, every other line, comment and the file's encoding kept.

#include <filesystem>
#include <string>
#include <vector>

struct SettingChange {
    std::string section; // without the brackets: "ui"
    std::string key;
    std::string value;
};

// Writes the changes into the file (created when missing). A failure is one log line and leaves the
// file as it was; the result says whether the changes were written.
bool saveSettingChanges(const std::filesystem::path& file, const std::vector<SettingChange>& changes);
