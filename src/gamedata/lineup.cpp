#include "gamedata/lineup.h"

#include "gamedata/feed_error.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <numeric>

namespace {

// A sortID as an integer: a JSON integer, or a text of decimal digits with an optional sign
// (blanks around it are allowed, as an integer conversion of a text allows them).
std::optional<long long> sortKeyOf(const nlohmann::ordered_json& value)
{
    if (value.is_number_integer()) {
        constexpr auto largest = static_cast<unsigned long long>(std::numeric_limits<long long>::max());
        if (value.is_number_unsigned() && value.get<unsigned long long>() > largest)
            return std::nullopt;
        return value.get<long long>();
    }
    if (!value.is_string())
        return std::nullopt;
    std::string_view text = value.get_ref<const std::string&>();
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    if (text.size() > 1 && text.front() == '+' && text[1] != '-')
        text.remove_prefix(1);
    long long key = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), key);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return key;
}

} // namespace

std::optional<ChosenMap> HeroLocation::isChosenHero() const
{
    if (!m_member->is_object())
        return std::nullopt;
    const auto it = m_member->find("isChosenHero");
    if (it == m_member->end() || it->is_null())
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

bool Strategy::isLevel3Hero(std::string_view heroId) const
{
    const auto it = fields().find("level_3_heros");
    if (it == fields().end())
        return false;
    if (it->is_string()) {
        const std::string& text = it->get_ref<const std::string&>();
        return !text.empty() && text.find(heroId) != std::string::npos;
    }
    if (it->is_array())
        for (const auto& element : *it)
            if ((element.is_string() && element.get_ref<const std::string&>() == heroId) ||
                (element.is_number_integer() && element.dump() == heroId))
                return true;
    return false;
}

std::optional<std::string> chosenTextId(const ChosenMap& chosen, std::string_view kind)
{
    for (const ChosenMapEntry& entry : chosen)
        if (entry.kind == kind)
            return entry.idIsText ? std::optional(entry.id) : std::nullopt;
    return std::nullopt;
}

std::vector<LineSummary>& maopao(std::vector<LineSummary>& list)
{
    std::vector<long long> keys;
    keys.reserve(list.size());
    for (const LineSummary& line : list) {
        const auto it = line.fields().find("sortID");
        if (it == line.fields().end())
            throw FeedError("lineup " + std::string(line.line_id()) + " has no sortID");
        const std::optional<long long> key = sortKeyOf(*it);
        if (!key)
            throw FeedError("lineup " + std::string(line.line_id()) + ": sortID " + it->dump() + " is not an integer");
        keys.push_back(*key);
    }
    std::vector<size_t> order(list.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });

    std::vector<LineSummary> sorted;
    sorted.reserve(list.size());
    for (const size_t from : order)
        sorted.push_back(std::move(list[from]));
    list = std::move(sorted);
    return list;
}
