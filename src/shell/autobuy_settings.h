#pragma once
// The [autobuy] settings: corrections for a game whose shop lies a little off the places auto-buy
// reads, in 1080p pixels (scaled with everything else), a scale in place of the one the client
// size gives, and one dictionary for every size. A bad value never stops the program: it gives the
// built-in value and one log line naming the setting; an empty one is as if it were not there.

#include "autobuy/shop_geometry.h"
#include "shell/overlay_settings.h"

ShopTuning parseAutobuySettings(const SettingLookup& value);
