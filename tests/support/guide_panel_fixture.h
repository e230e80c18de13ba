#pragma once
// What the guide panel tests share: a small catalogue, guides built from JSON as the guide feed
// delivers them, and a working directory whose pictures each have a colour of their own, so that
// a test can tell which picture a label shows.

#include "gamedata/lineup.h"
#include "gamedata/records.h"

#include "picture_writer.h"
#include "working_directory.h"

#include <QColor>
#include <QImage>
#include <QLabel>
#include <QLayout>

#include <map>
#include <string>
#include <vector>

namespace panels_test {

using Json = nlohmann::ordered_json;

// The layout of a panel's column, top to bottom (inside the panel's scroll area).
inline QLayout* columnOf(const QWidget& panel)
{
    const auto* column = panel.findChild<QWidget*>(QStringLiteral("panelColumn"));
    return column ? column->layout() : nullptr;
}

inline ChessRecord champion(const std::string& id, const std::string& displayName, const std::string& price,
    const std::string& jobIds, const std::string& raceIds)
{
    return ChessRecord(Json{{"chessId", id}, {"title", "T" + id}, {"name", id + ".png"}, {"displayName", displayName},
        {"raceIds", raceIds}, {"jobIds", jobIds}, {"price", price}, {"skillName", "S"}, {"skillIntroduce", "I"}});
}

inline Json tiers(const std::vector<std::string>& counts)
{
    Json level = Json::object();
    for (const std::string& count : counts)
        level[count] = "effect " + count;
    return level;
}

inline JobRecord job(const std::string& id, const std::string& name, Json level)
{
    return JobRecord(Json{{"jobId", id}, {"name", name}, {"introduce", "about " + name}, {"alias", "job" + id + ".png"},
        {"level", std::move(level)}, {"TFTID", id}, {"imagePath", "https://a/job" + id + ".png"}});
}

inline RaceRecord race(const std::string& id, const std::string& name, Json level)
{
    return RaceRecord(
        Json{{"raceId", id}, {"name", name}, {"introduce", "about " + name}, {"alias", "race" + id + ".png"},
            {"level", std::move(level)}, {"TFTID", id}, {"imagePath", "https://a/race" + id + ".png"}});
}

inline EquipRecord item(const std::string& id, const std::string& formula, const Json& jobId)
{
    return EquipRecord(Json{{"equipId", id}, {"type", formula.empty() ? "1" : "2"}, {"name", "item " + id},
        {"effect", "E"}, {"keywords", ""}, {"formula", formula}, {"imagePath", "https://a/equip/" + id + ".png"},
        {"TFTID", id}, {"jobId", jobId}});
}

// Champions 101 to 106 (106 has no class and no origin), classes 1, 2, 3, 5, origins 1, 11, 12,
// 13, components 301 to 303 and four combined items; 410 grants class 1.
inline Catalogue catalogue()
{
    Catalogue c;
    c.chess = {champion("101", "Alpha", "1", "1", "11"), champion("102", "Bravo", "2", "1", "12"),
        champion("103", "Charlie", "3", "2", "12"), champion("104", "Delta", "4", "2,1", "13"),
        champion("105", "Echo", "5", "3", "11"), champion("106", "Foxtrot", "1", "", "")};
    c.job = {job("1", "斗士", tiers({"2", "4", "6"})), job("2", "法师", tiers({"2", "4", "6", "8"})),
        job("3", "独行", tiers({"3"})), job("5", "天选职业", tiers({"2", "4", "6"}))};
    c.race = {race("1", "起源一", tiers({"2", "4"})), race("11", "龙", tiers({"3"})),
        race("12", "星", tiers({"2", "4"})), race("13", "月", tiers({"2", "4", "6"}))};
    c.equip = {item("301", "", "0"), item("302", "", "0"), item("303", "", "0"), item("401", "301,302", "0"),
        item("402", "301,303", nullptr), item("410", "302,303", "1"), item("411", "301,399", "0")};
    return c;
}

// A guide as the feed delivers it: the required fields, "" for every optional field, then the
// given fields.
inline Strategy guide(const Json& fields)
{
    Json g = Json::object();
    for (const Strategy::Field& field : Strategy::fieldKeys)
        g[std::string(field.key)] = field.required ? Json(std::string(field.key) + " text") : Json("");
    g["hero_location"] = Json::array();
    for (const auto& [key, value] : fields.items())
        g[key] = value;
    return Strategy(std::move(g));
}

inline Json member(const std::string& heroId, const std::string& location = "1,1", const std::string& equipment = "")
{
    return Json{{"hero_id", heroId}, {"location", location}, {"equipment_id", equipment}};
}

inline Json chosenMember(const std::string& heroId, Json chosen, const std::string& equipment = "")
{
    Json m = member(heroId, "1,1", equipment);
    m["isChosenHero"] = std::move(chosen);
    return m;
}

// The working directory of the whole test program: a picture for every file the catalogue and
// the panels name, each filled with its own colour. Pictures are read once per path and kept, so
// the directory is made once, before the first panel, and stays for the program's life.
class PictureFiles {
public:
    static PictureFiles& get()
    {
        static PictureFiles files;
        return files;
    }

    QColor colourOf(const std::string& path) const { return m_colours.at(path); }
    // The path whose picture has this colour, or "".
    std::string pathOf(QColor colour) const
    {
        for (const auto& [path, own] : m_colours)
            if (own.rgb() == colour.rgb())
                return path;
        return {};
    }

private:
    PictureFiles()
    {
        std::vector<std::string> paths = {
            "data/img/none.png", "data/img/bg1.png", "data/img/bg2.png", "data/img/bg3.png", "data/img/bg4.png"};
        const Catalogue c = catalogue();
        for (const ChessRecord& champion : c.chess)
            paths.push_back("data/chess/" + std::string(champion.name()));
        for (const JobRecord& trait : c.job)
            for (const char* folder : {"data/job/", "data/job2/"})
                paths.push_back(folder + std::string(trait.alias()));
        for (const RaceRecord& trait : c.race)
            for (const char* folder : {"data/race/", "data/race2/"})
                paths.push_back(folder + std::string(trait.alias()));
        for (const EquipRecord& equip : c.equip)
            paths.push_back("data/equip/" + std::string(equip.equipId()) + ".png");

        for (size_t i = 0; i < paths.size(); ++i) {
            const QColor colour(int(40 + i * 5), int(250 - i * 3), int(i * 37 % 256));
            writePicture(QString::fromStdString(paths[i]), QSize(8, 8), colour, QImage::Format_ARGB32);
            m_colours[paths[i]] = colour;
        }
    }

    TemporaryWorkingDirectory m_dir;
    std::map<std::string, QColor> m_colours;
};

// The path of the picture the label shows, or "" when it shows none of the test's pictures.
inline std::string shownPath(const QLabel* label)
{
    const QPixmap picture = label->pixmap(Qt::ReturnByValue);
    return picture.isNull() ? std::string() : PictureFiles::get().pathOf(picture.toImage().pixelColor(0, 0));
}

inline bool shows(const QLabel* label, const std::string& path)
{
    return shownPath(label) == path;
}

} // namespace panels_test
