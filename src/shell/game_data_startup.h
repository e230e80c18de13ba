#pragma once
// The start-up steps that run before any window exists: the cache directories, the catalogue,
// the picture cache and the lineup list. Any failure throws; start-up then stops with status 1.

#include "gamedata/http_client.h"
#include "views/shell_state.h"

#include <string>

// The seven picture cache directories, in the order they are made.
void createCacheDirectories();

// Fetches the catalogue (champions, items, classes, origins), brings the picture cache up to
// date and fetches the lineup list into the state; the state's tft is created here.
void loadGameData(ShellState& state, HttpClient& http, const std::string& assetHost,
                  const std::string& siteHost);
