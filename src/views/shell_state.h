#pragma once
// The application state that the shell owns for the whole run and that the windows' free
// functions work on. Start-up fills it in its fixed order; tests build one of their own.
//
// Windows built at start-up live until the process ends; a guide panel slot holds the one open
// panel of its kind, and replacing it destroys the old one. A window built from a layout
// (LayoutWindow) owns its widget set; the state's Ui pointers point into those windows.

#include "gamedata/data_set.h"
#include "gamedata/kept_feeds.h"
#include "gamedata/lineup.h"
#include "gamedata/records.h"
#include "gamedata/tft.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QDialog>
#include <QMainWindow>

class QApplication;
class AutoOPlayingChess;
class Ui_MainWindow;
class Ui_strategyForm;
class Ui_Form_hero;
class Ui_SquadFrom;
class Ui_zdlistForm;

// The browser's filter: price, class id, origin id, keyword; "0" and "" mean "any".
using HeroFilter = std::array<std::string, 4>;

struct ShellState {
    ShellState() = default;
    ShellState(const ShellState&) = delete;
    ShellState& operator=(const ShellState&) = delete;

    // The guide selected in the lineup list (points into strategyS), or nothing.
    const Strategy* dangqianData = nullptr;
    std::unique_ptr<QDialog> spjzFrom; // the open rhythm and counter panel (SoPaiJieZou)
    std::unique_ptr<QDialog> zrzwFrom; // the open positioning board (ZhengRongZW)
    std::unique_ptr<QDialog> zqgdFrom; // the open early-transition panel (ZhaoQiGD)
    std::unique_ptr<QDialog> zbfxFrom; // the open item analysis panel (ZhuangGeiFX)
    std::vector<const ChessRecord*> heroItems; // the browser's champions, in cell order
    HeroFilter tj_chess{"0", "0", "0", ""};

    std::unique_ptr<KeptFeeds> kept; // the feeds on disk; tft reads and writes them (none in most tests)
    std::unique_ptr<TFT> tft;
    DataFreshness freshness; // which set the data is for and when it was fetched
    Catalogue catalogue; // chess, equip, job, race; never changed after start-up
    std::vector<LineSummary> line_list;
    // One entry per row of the lineup list, in row order; nothing for a guide that failed.
    std::vector<std::optional<Strategy>> strategyS;

    QApplication* app = nullptr;
    std::unique_ptr<QMainWindow> mainWindow;
    Ui_MainWindow* ui = nullptr;
    std::unique_ptr<QDialog> straForm;
    Ui_strategyForm* straFormUI = nullptr;
    std::unique_ptr<QDialog> heroForm;
    Ui_Form_hero* heroFormUI = nullptr;
    std::unique_ptr<QDialog> equipForm; // the item grid (ui_zb)
    std::unique_ptr<QDialog> squadList;
    Ui_SquadFrom* squadListUI = nullptr;
    AutoOPlayingChess* atpc = nullptr; // the one engine; owned by start-up, outlives the windows
    std::unique_ptr<QDialog> zdlistForm;
    Ui_zdlistForm* zdlistUI = nullptr;
};
