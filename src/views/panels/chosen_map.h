#pragma once
// The chosen-champion maps of a guide's members, read as delivered. The early-transition panel
// and the trait tally need more of a member's isChosenHero than its first class or origin entry:
// whether it is there at all, every entry in order, and numbers as well as texts.

#include "gamedata/lineup.h"

#include <optional>
#include <string>
#include <vector>

// One entry of a chosen map: the trait kind ("job", "race") and the trait id.
struct ChosenMapEntry {
    std::string kind;
    std::string id;          // a text as delivered, a number in its decimal form, else ""
    bool idIsText = false;   // the id was delivered as a text
};
using ChosenMap = std::vector<ChosenMapEntry>;

// One member of a guide with what its isChosenHero holds: nothing when the member has no such
// field or holds null there, otherwise its entries in order (none when the value is not a map).
struct GuideMember {
    HeroLocation entry;
    std::optional<ChosenMap> chosen;
};

// The members of hero_location in guide order (none when it is not a list).
std::vector<GuideMember> guideMembers(const Strategy& guide);

// The id of the first entry of that kind when it was delivered as a text; nothing otherwise.
std::optional<std::string> chosenTextId(const ChosenMap& chosen, std::string_view kind);
