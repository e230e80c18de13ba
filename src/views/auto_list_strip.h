#pragma once
// The auto list strip: the wanted list as one row of champion cells under the main toolbar. Column
// i shows the champion at position i of the wanted list, and its tick box (a light bulb) carries i;
// unticking sets the champion aside, a double-click or the Delete key removes champions.

#include "gamedata/records.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class AutoOPlayingChess;
class QCheckBox;
class QKeyEvent;
class QModelIndex;
class Ui_zdlistForm;

// The strip window with its widget set (zdlistUI), the catalogue its cells are drawn from and, once
// zdListInitialize has set it up, the engine whose lists it shows. Start-up builds it before the
// windows that change the auto list through it, and sets it up once the engine exists.
class AutoListStripWindow : public QDialog {
public:
    explicit AutoListStripWindow(const Catalogue& catalogue);
    ~AutoListStripWindow() override;

    const Catalogue& catalogue() const { return m_catalogue; }
    // The engine given at set-up; asking a strip not set up yet throws std::bad_optional_access.
    AutoOPlayingChess& atpc() const { return m_engine.value().get(); }

    // One more column at the end with the champion's cell; the engine's lists stay as they are.
    void appendChampion(const ChessRecord& chess);

private:
    friend void zdListInitialize(AutoListStripWindow&, AutoOPlayingChess&, const QWidget&);
    friend void zdlistLoading(AutoListStripWindow&, const std::vector<std::string>&);
    friend void zidong_kuanjia(AutoListStripWindow&, const ChessRecord&, int);
    friend void keyReleaseEvent_zd(AutoListStripWindow&, const QKeyEvent&);

    const Catalogue& m_catalogue;
    // Given at set-up, never taken back.
    std::optional<std::reference_wrapper<AutoOPlayingChess>> m_engine;
    std::unique_ptr<Ui_zdlistForm> zdlistUI;
};

// Sets up the strip window (its widgets are built) for the engine, under the main toolbar, and loads
// the saved auto list into the engine; when nothing can be loaded the strip shows no champion.
void zdListInitialize(AutoListStripWindow& strip, AutoOPlayingChess& atpc, const QWidget& mainToolbar);

// Redraws the whole strip from the names, which must all be display names of the catalogue.
void zdlistLoading(AutoListStripWindow& strip, const std::vector<std::string>& names);

// Builds the cell of one champion at the column; its tick box is unticked when the champion is on
// the skip list. Drawing a cell never changes the skip list.
void zidong_kuanjia(AutoListStripWindow& strip, const ChessRecord& chess, int column);

// A tick box changed: ticked takes the champion at the box's index off the skip list, unticked
// puts it on.
void checkBoxStateChanged(AutoListStripWindow& strip, const QCheckBox& sender, int newState);

// Removes the champion of the double-clicked column from the wanted list (it stays on the skip
// list) and redraws.
void double_click_Hero_remove(AutoListStripWindow& strip, const QModelIndex& index);

// The table's key-release handling: the Delete key removes every selected champion from both lists
// and redraws; any other key does nothing.
void keyReleaseEvent_zd(AutoListStripWindow& strip, const QKeyEvent& event);
