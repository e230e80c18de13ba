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

std::optional<ChosenTrait> HeroLocation::isChosenHero() const
{
    if (!m_member->is_object())
        return std::nullopt;
    const auto it = m_member->find("isChosenHero");
    if (it == m_member->end() || !it->is_object())
        return std::nullopt;
    for (const auto& [kind, id] : it->items())
        if (kind == "job" || kind == "race")
            return ChosenTrait{kind, id.is_string() ? std::string_view(id.get_ref<const std::string&>())
                                                    : std::string_view()};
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
