#pragma once
// Where the picture cache and the interface pictures lie (relative to the working directory),
// and how a record's picture is named there.

#include "gamedata/records.h"

#include <string>
#include <string_view>

inline constexpr char Path_chess[] = "data/chess/"; // square champion pictures
inline constexpr char Path_chess_D[] = "data/chess_d/"; // wide champion pictures
inline constexpr char Path_equip[] = "data/equip/"; // item pictures
inline constexpr char Path_job[] = "data/job/"; // class icons, recoloured white
inline constexpr char Path_race[] = "data/race/"; // origin icons, recoloured white
inline constexpr char Path_job2[] = "data/job2/"; // class icons as downloaded
inline constexpr char Path_race2[] = "data/race2/"; // origin icons as downloaded
inline constexpr char Path_img[] = "data/img/"; // interface pictures, never downloaded
inline constexpr char CacheLockPath[] = "data/cache.lock"; // held while the cache is refreshed
// Copies of the wide champion pictures scaled to the size the browser's cards draw them, one
// folder per size ("204x102/"), made from data/chess_d/ and never counted with it.
inline constexpr char Path_chess_D_scaled[] = "data/chess_d_scaled/";

// The size in pixels at which a browser card draws its wide picture on a screen of ordinary
// density: the 208 x 106 card less its 1 px margin and 1 px border on every side.
inline constexpr int WideCardPictureWidth = 204;
inline constexpr int WideCardPictureHeight = 102;

// A champion picture's stem: its file name up to the first "." (all of it when there is none).
inline std::string_view pictureStem(std::string_view name)
{
    return name.substr(0, name.find('.'));
}

// The last "/"-separated segment of an address: the cached file name of an item or trait icon.
inline std::string_view lastSegment(std::string_view address)
{
    const size_t slash = address.rfind('/');
    return slash == std::string_view::npos ? address : address.substr(slash + 1);
}

// The file name of a champion's wide picture: the stem of its square picture, then ".jpg".
inline std::string widePictureName(std::string_view name)
{
    return std::string(pictureStem(name)) + ".jpg";
}

// Cached picture paths of one record, as the views open them.
inline std::string chessPicturePath(const ChessRecord& chess)
{
    return Path_chess + std::string(chess.name());
}
inline std::string chessWidePicturePath(const ChessRecord& chess)
{
    return Path_chess_D + widePictureName(chess.name());
}
// A champion's wide picture scaled to width x height, as BMP: lossless, so that it holds exactly
// what scaling the wide picture gives, and the quickest to read.
inline std::string chessWideScaledPath(const ChessRecord& chess, int width, int height)
{
    return Path_chess_D_scaled + std::to_string(width) + 'x' + std::to_string(height) + '/' +
           std::string(pictureStem(chess.name())) + ".bmp";
}
inline std::string equipPicturePath(const EquipRecord& equip)
{
    return Path_equip + std::string(lastSegment(equip.imagePath()));
}
// A trait's icon: white in data/job/ (data/race/), as downloaded in data/job2/ (data/race2/).
inline std::string traitIconPath(const JobRecord& job)
{
    return Path_job + std::string(job.alias());
}
inline std::string traitIconPath(const RaceRecord& race)
{
    return Path_race + std::string(race.alias());
}
inline std::string traitOriginalIconPath(const JobRecord& job)
{
    return Path_job2 + std::string(job.alias());
}
inline std::string traitOriginalIconPath(const RaceRecord& race)
{
    return Path_race2 + std::string(race.alias());
}
