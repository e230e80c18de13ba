#pragma once
// The catalogue's four record types and the Catalogue itself. Every record keeps all the fields
// its feed lists, as delivered; the accessors read the fields the program uses ("" for nothing).

#include "gamedata/feed_record.h"

#include <array>
#include <string_view>
#include <utility>
#include <vector>

// One champion of the shop.
class ChessRecord : public FeedRecord {
public:
    using FeedRecord::FeedRecord;

    // The keys every element of the champion feed must carry.
    static constexpr std::array<std::string_view, 27> keys = {"chessId", "title", "name", "displayName", "raceIds",
        "jobIds", "price", "skillName", "skillType", "skillImage", "skillIntroduce", "skillDetail", "magic",
        "startMagic", "armor", "spellBlock", "attackMag", "attackSpeed", "attackRange", "crit", "TFTID", "recEquip",
        "proStatus", "races", "jobs", "attackData", "lifeData"};

    std::string_view chessId() const { return textOr("chessId"); }
    std::string_view title() const { return textOr("title"); }
    std::string_view name() const { return textOr("name"); } // file name of the square picture
    std::string_view displayName() const { return textOr("displayName"); }
    std::string_view raceIds() const { return textOr("raceIds"); } // ids joined by ","
    std::string_view jobIds() const { return textOr("jobIds"); } // ids joined by ","
    std::string_view price() const { return textOr("price"); } // "1" to "5"
    std::string_view skillName() const { return textOr("skillName"); }
    std::string_view skillIntroduce() const { return textOr("skillIntroduce"); }
};

// One item: a base component or an item combined from two of them.
class EquipRecord : public FeedRecord {
public:
    using FeedRecord::FeedRecord;

    static constexpr std::array<std::string_view, 9> keys = {
        "equipId", "type", "name", "effect", "keywords", "formula", "imagePath", "TFTID", "jobId"};

    std::string_view equipId() const { return textOr("equipId"); }
    std::string_view type() const { return textOr("type"); } // "2" for a combined item
    std::string_view name() const { return textOr("name"); }
    std::string_view effect() const { return textOr("effect"); }
    std::string_view formula() const { return textOr("formula"); } // component ids joined by ","
    std::string_view imagePath() const { return textOr("imagePath"); } // full picture address
    std::string_view jobId() const { return textOr("jobId"); } // class granted; "" or "0" for none
};

// One tier of a trait: the unit count and the effect at that count, both as delivered.
struct TraitLevel {
    std::string_view count;
    std::string_view effect;
};

// What a class and an origin share; IdField names the id field through IdField::key.
template <class IdField>
class TraitRecord : public FeedRecord {
public:
    using FeedRecord::FeedRecord;

    static constexpr std::array<std::string_view, 7> keys = {
        IdField::key, "name", "introduce", "alias", "level", "TFTID", "imagePath"};

    std::string_view id() const { return textOr(IdField::key); }
    std::string_view name() const { return textOr("name"); }
    std::string_view introduce() const { return textOr("introduce"); }
    std::string_view alias() const { return textOr("alias"); } // file name of the cached icon
    std::string_view imagePath() const { return textOr("imagePath"); }

    // The tiers in feed order; a tier whose effect is not a text has the effect "".
    std::vector<TraitLevel> level() const
    {
        std::vector<TraitLevel> tiers;
        const auto it = fields().find("level");
        if (it == fields().end() || !it->is_object())
            return tiers;
        tiers.reserve(it->size());
        for (const auto& [count, effect] : it->items())
            tiers.push_back({count, effect.is_string() ? std::string_view(effect.template get_ref<const std::string&>())
                                                       : std::string_view()});
        return tiers;
    }
};

struct JobIdField {
    static constexpr std::string_view key = "jobId";
};
struct RaceIdField {
    static constexpr std::string_view key = "raceId";
};

// One class (job).
class JobRecord : public TraitRecord<JobIdField> {
public:
    using TraitRecord::TraitRecord;
};

// One origin (race).
class RaceRecord : public TraitRecord<RaceIdField> {
public:
    using TraitRecord::TraitRecord;
};

// The whole catalogue, each list in its feed's order; built once at start and only read after.
struct Catalogue {
    std::vector<ChessRecord> chess;
    std::vector<EquipRecord> equip;
    std::vector<JobRecord> job;
    std::vector<RaceRecord> race;
};
