#include "shell/game_data_startup.h"

#include "gamedata/paths.h"
#include "gamedata/picture_cache.h"
#include "gamedata/tft.h"

#include <filesystem>

void createCacheDirectories()
{
    for (const char* directory : {Path_chess, Path_chess_D, Path_equip, Path_job, Path_race, Path_job2, Path_race2})
        std::filesystem::create_directories(directory);
}

void loadGameData(ShellState& state, HttpClient& http, const std::string& assetHost, const std::string& siteHost)
{
    state.tft = std::make_unique<TFT>(http, assetHost, siteHost);
    state.catalogue.chess = state.tft->get_chess();
    state.catalogue.equip = state.tft->get_equip();
    state.catalogue.job = state.tft->get_job();
    state.catalogue.race = state.tft->get_race();
    downSJ(state.catalogue, http, assetHost);
    state.line_list = state.tft->get_linelist();
    state.strategyS.clear();
}
