#include "views/panels/chosen_map.h"

namespace {

std::optional<ChosenMap> chosenMapOf(const nlohmann::ordered_json& member)
{
    if (!member.is_object())
        return std::nullopt;
    const auto it = member.find("isChosenHero");
    if (it == member.end() || it->is_null())
        return std::nullopt;
    ChosenMap entries;
    if (!it->is_object())
        return entries;
    for (const auto& [kind, id] : it->items()) {
        ChosenMapEntry entry{kind, {}, id.is_string()};
        if (id.is_string())
            entry.id = id.get<std::string>();
        else if (id.is_number())
            entry.id = id.dump();
        entries.push_back(std::move(entry));
    }
    return entries;
}

} // namespace

std::vector<GuideMember> guideMembers(const Strategy& guide)
{
    std::vector<GuideMember> members;
    const auto list = guide.fields().find("hero_location");
    if (list == guide.fields().end() || !list->is_array())
        return members;
    members.reserve(list->size());
    for (const auto& member : *list)
        members.push_back({HeroLocation(member), chosenMapOf(member)});
    return members;
}

std::optional<std::string> chosenTextId(const ChosenMap& chosen, std::string_view kind)
{
    for (const ChosenMapEntry& entry : chosen)
        if (entry.kind == kind)
            return entry.idIsText ? std::optional(entry.id) : std::nullopt;
    return std::nullopt;
}
