#include "game_setting.h"

#include "test_server_contract.h"

namespace {

const char dictionary[] = "岩铠\n阿琳\n诺瓦\n墨瞳\n赫刃\n";
const std::string eventPrefix = "模拟游戏: ";
const std::string lookupPrefix = "GetIDsOfNames ";

} // namespace

GameSetting::GameSetting(const std::string& scenarioJson)
    : m_directory(m_temp.path()),
      m_workingDirectory(m_directory),
      m_scenario(scenarioVariable, m_temp.write("scenario.json", scenarioJson)),
      m_gameLog(gameLogVariable, m_directory / "game.log")
{
    m_temp.write("1920.txt", dictionary);
}

std::vector<std::string> GameSetting::events() const
{
    std::vector<std::string> events;
    for (const std::string& line : readLines(m_directory / "game.log")) {
        if (!line.starts_with(eventPrefix))
            continue;
        const std::string event = line.substr(eventPrefix.size());
        events.push_back(event.substr(0, event.rfind(' ')));
    }
    return events;
}

std::vector<std::string> GameSetting::lookups() const
{
    std::vector<std::string> names;
    for (const std::string& line : readLines(m_directory / "game.log")) {
        if (line.starts_with(lookupPrefix))
            names.push_back(line.substr(lookupPrefix.size()));
    }
    return names;
}
