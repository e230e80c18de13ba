#include "catalogue_builder.h"

#include <stdexcept>

using Json = nlohmann::ordered_json;

ChessRecord numberedChampion(int number, const std::string& displayName, const std::string& price,
    const std::string& jobIds, const std::string& raceIds)
{
    const std::string id = std::to_string(number);
    return ChessRecord(
        Json{{"chessId", id}, {"title", "称号" + id}, {"name", id + ".png"}, {"displayName", displayName},
            {"raceIds", raceIds}, {"jobIds", jobIds}, {"price", price}, {"skillName", ""}, {"skillIntroduce", ""}});
}

Catalogue oneTraitCatalogue(const std::vector<std::string>& names, const std::vector<std::string>& prices)
{
    if (names.size() != prices.size())
        throw std::invalid_argument("a price for every champion");
    Catalogue catalogue;
    catalogue.job.emplace_back(Json{{"jobId", "1"}, {"name", "法师"}, {"introduce", ""}, {"alias", "1.png"}});
    catalogue.race.emplace_back(Json{{"raceId", "101"}, {"name", "灵魂莲华"}, {"introduce", ""}, {"alias", "101.png"}});
    for (size_t i = 0; i < names.size(); ++i)
        catalogue.chess.push_back(numberedChampion(int(i + 1), names[i], prices[i], "1", "101"));
    return catalogue;
}
