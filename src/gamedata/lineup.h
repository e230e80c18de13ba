#pragma once
// The official lineups: one summary per lineup of the list, and the guide of one lineup with
// its members. Values are kept as the site delivered them.

#include "gamedata/feed_record.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One official lineup of the list, with its display name from its own name script.
class LineSummary : public FeedRecord {
public:
    using FeedRecord::FeedRecord;

    // The keys each lineup of the list must carry; line_name comes from the name script.
    static constexpr std::array<std::string_view, 7> listKeys = {
        "season", "edition", "quality", "pub_time", "sortID", "line_id", "extend"};

    std::string_view season() const { return textOr("season"); }
    std::string_view edition() const { return textOr("edition"); }
    std::string_view quality() const { return textOr("quality"); } // text of the quality badge
    std::string_view pub_time() const { return textOr("pub_time"); }
    std::string_view sortID() const { return textOr("sortID"); } // "" when delivered as a number
    std::string_view line_id() const { return textOr("line_id"); }
    std::string_view extend() const { return textOr("extend"); }
    std::string_view line_name() const { return textOr("line_name"); }
};

// One entry of a member's chosen map: the trait kind ("job" or "race") and the trait id.
struct ChosenMapEntry {
    std::string kind;
    std::string id; // a text as delivered, a number in its decimal form, else ""
    bool idIsText = false; // the id was delivered as a text
};
// A chosen map as delivered: its entries in order; none when the value is not a map.
using ChosenMap = std::vector<ChosenMapEntry>;

// The id of the first entry of that kind when it was delivered as a text; nothing otherwise.
std::optional<std::string> chosenTextId(const ChosenMap& chosen, std::string_view kind);

// One member of a lineup (an element of hero_location); a view, valid while its Strategy lives.
class HeroLocation {
public:
    explicit HeroLocation(const nlohmann::ordered_json& member) : m_member(&member) {}

    std::string_view hero_id() const { return textOr("hero_id"); } // a chessId
    std::string_view location() const { return textOr("location"); } // "row,column", from 1
    std::string_view equipment_id() const { return textOr("equipment_id"); } // ids joined by ","
    // Nothing when the member is not the lineup's chosen champion (no isChosenHero, or null);
    // otherwise what its map holds.
    std::optional<ChosenMap> isChosenHero() const;

private:
    std::string_view textOr(std::string_view key) const
    {
        return textField(*m_member, key).value_or(std::string_view());
    }
    const nlohmann::ordered_json* m_member;
};

// One group of alternatives (an element of hero_replace); a view, valid while its Strategy lives.
class HeroReplace {
public:
    explicit HeroReplace(const nlohmann::ordered_json& entry) : m_entry(&entry) {}

    std::string_view hero_id() const { return textField(*m_entry, "hero_id").value_or(""); }
    std::string_view replace_heros() const { return textField(*m_entry, "replace_heros").value_or(""); }

private:
    const nlohmann::ordered_json* m_entry;
};

// The guide of one lineup: fifteen fields; an optional field the guide lacks holds "".
class Strategy : public FeedRecord {
public:
    using FeedRecord::FeedRecord;

    struct Field {
        std::string_view key;
        bool required;
    };
    static constexpr std::array<Field, 15> fieldKeys = {{
        {"lineup_name", true},
        {"author_name", true},
        {"hero_location", true},
        {"early_heros", false},
        {"metaphase_heros", false},
        {"level_3_heros", false},
        {"hero_replace", false},
        {"early_chosen_heros", false},
        {"replace_chosen_heros", false},
        {"early_info", true},
        {"d_time", true},
        {"equipment_info", false},
        {"location_info", false},
        {"enemy_info", false},
        {"_time", true},
    }};

    std::string_view lineup_name() const { return textOr("lineup_name"); }
    std::string_view author_name() const { return textOr("author_name"); }
    std::string_view early_heros() const { return textOr("early_heros"); } // chessIds
    std::string_view metaphase_heros() const { return textOr("metaphase_heros"); } // chessIds
    std::string_view level_3_heros() const { return textOr("level_3_heros"); }
    // Whether the member is to be raised to three stars. The site sends level_3_heros either as
    // a list of ids (membership) or as one text (any occurrence, even inside a longer id); the
    // empty text marks nobody.
    bool isLevel3Hero(std::string_view heroId) const;
    std::string_view early_chosen_heros() const { return textOr("early_chosen_heros"); }
    std::string_view replace_chosen_heros() const { return textOr("replace_chosen_heros"); }
    std::string_view early_info() const { return textOr("early_info"); }
    std::string_view d_time() const { return textOr("d_time"); }
    std::string_view equipment_info() const { return textOr("equipment_info"); }
    std::string_view location_info() const { return textOr("location_info"); }
    std::string_view enemy_info() const { return textOr("enemy_info"); }
    std::string_view _time() const { return textOr("_time"); }

    // The members in guide order (none when hero_location is not a list).
    std::vector<HeroLocation> hero_location() const { return listOf<HeroLocation>("hero_location"); }
    // The alternatives in guide order (none when the guide has no list of them).
    std::vector<HeroReplace> hero_replace() const { return listOf<HeroReplace>("hero_replace"); }

private:
    template <class View>
    std::vector<View> listOf(std::string_view key) const
    {
        std::vector<View> views;
        const auto it = fields().find(key);
        if (it == fields().end() || !it->is_array())
            return views;
        views.reserve(it->size());
        for (const auto& element : *it)
            views.emplace_back(element);
        return views;
    }
};

// Sorts the lineups by the integer value of sortID, keeping the delivered order among equals;
// fails with FeedError, leaving the list as it was, when a sortID is not an integer.
std::vector<LineSummary>& maopao(std::vector<LineSummary>& list);
