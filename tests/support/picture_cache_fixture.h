#pragma once
// The picture cache's fixture: a temporary working directory with the picture directories made, a
// real loopback server whose files the test puts in place, and a catalogue hosted on it.

#include "gamedata/cache_files.h"
#include "gamedata/paths.h"
#include "gamedata/tft.h"

#include "feed_fixtures.h"
#include "files.h"
#include "mirror_server.h"
#include "picture_fixtures.h"
#include "working_directory.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

inline constexpr char Champions[] = "/images/lol/act/img/tft/champions/";
inline constexpr char WideChampions[] = "/images/lol/tft/cham-icons/624x318/";

class PictureCache : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* dir : {Path_chess, Path_chess_D, Path_equip, Path_job, Path_race, Path_job2, Path_race2})
            std::filesystem::create_directories(dir);
        m_server.start();
        m_base = m_server.baseUrl();
    }

    // Puts a file on the server at the request path.
    void host(const std::string& path, const std::string& bytes) { writeFile(m_root.path() / path.substr(1), bytes); }

    using json = nlohmann::ordered_json;

    ChessRecord champion(const json& name) { return ChessRecord(feedElement(ChessRecord::keys, {{"name", name}})); }
    template <class Record>
    Record addressed(const json& imagePath)
    {
        return Record(feedElement(Record::keys, {{"imagePath", imagePath}}));
    }

    // Two champions, two items, one class, one origin, all of them hosted.
    Catalogue hostedCatalogue()
    {
        for (const char* name : {"Aatrox", "Miss Fortune"}) {
            host(Champions + std::string(name) + ".png", std::string("square ") + name);
            host(WideChampions + std::string(name) + ".jpg", std::string("wide ") + name);
        }
        host("/img/equip/301.png", "item 301");
        host("/img/equip/302.png", "item 302");
        host("/img/job/1.png", iconWithAlpha());
        host("/img/race/5.png", iconWithAlpha());
        Catalogue catalogue;
        catalogue.chess = {champion("Aatrox.png"), champion("Miss Fortune.png")};
        catalogue.equip = {addressed<EquipRecord>(m_base + "/img/equip/301.png"),
            addressed<EquipRecord>(m_base + "/img/equip/302.png")};
        catalogue.job = {addressed<JobRecord>(m_base + "/img/job/1.png")};
        catalogue.race = {addressed<RaceRecord>(m_base + "/img/race/5.png")};
        return catalogue;
    }

    // Every file under the working directory, relative to it.
    std::set<std::string> filesWritten() const
    {
        std::set<std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_work.path()))
            if (!entry.is_directory())
                files.insert(std::filesystem::relative(entry.path(), m_work.path()).generic_string());
        return files;
    }

    TempDir m_work;
    WorkingDirectory m_cwd{m_work.path()};
    TempDir m_root;
    MirrorServer m_server{m_root.path()};
    std::string m_base;
    std::unique_ptr<HttpClient> m_http = createCurlHttpClient();
};

// The temporary files in a directory of the working directory.
inline std::vector<std::string> temporaryFilesIn(const std::filesystem::path& directory)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        if (isTemporaryName(entry.path().filename().string()))
            names.push_back(entry.path().filename().string());
    return names;
}
