#pragma once
// The champion browser: radio rows for cost, class and origin, a keyword search and a table of
// champion cards, four to a row. A double-click on a card puts that champion on the auto list.

#include "gamedata/records.h"

#include <QDialog>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class AutoListStripWindow;
class QAbstractButton;
class QFrame;
class QLineEdit;
class QModelIndex;
class Ui_Form_hero;

// The browser's filter; "0" and "" mean "any".
struct HeroFilter {
    std::string price = "0";
    std::string job = "0"; // a class id
    std::string race = "0"; // an origin id
    std::string keyword;
};

// What the browser shows, kept by the shell: its filter and its champions in cell order.
struct HeroBrowsing {
    std::vector<const ChessRecord*> heroItems;
    HeroFilter tj_chess;
};

// The browser window with its widget set (heroFormUI). A double-clicked card goes to the auto list
// strip.
class HeroBrowserWindow : public QDialog {
public:
    HeroBrowserWindow(const Catalogue& catalogue, HeroBrowsing& browsing, AutoListStripWindow& strip);
    ~HeroBrowserWindow() override;

    const Catalogue& catalogue() const { return m_catalogue; }
    HeroBrowsing& browsing() const { return m_browsing; }
    AutoListStripWindow& strip() const { return m_strip; }

    // Whether the browser shows no champion, as after a filter that matched nothing.
    bool tableIsEmpty() const;

protected:
    // A filter that ran while the browser was hidden is shown now (set-up's runs among them).
    void showEvent(QShowEvent* event) override;
    // A resized table may have more rows in sight.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Puts the cards of the shown champions into the empty cells of the rows in sight, building
    // those the browser does not have yet, and takes them out of the rows gone out of sight: only
    // the rows in sight hold cards, so a rebuild or a scroll step costs what is seen, not what the
    // catalogue holds.
    void putCardsInSight();

    friend void heroFormInitialize(HeroBrowserWindow&);
    friend void rb_click(HeroBrowserWindow&, const QAbstractButton&, std::string_view);
    friend void Hero_loadingList(HeroBrowserWindow&, const std::vector<const ChessRecord*>&);

    const Catalogue& m_catalogue;
    HeroBrowsing& m_browsing;
    AutoListStripWindow& m_strip;
    std::unique_ptr<Ui_Form_hero> heroFormUI;
    // The shown champions (heroItems) changed while the browser was hidden: no card built for them yet.
    bool m_tableOutdated = false;
    // The rows whose cells hold cards: those in sight at the last placement.
    struct RowRange {
        int first = 0;
        int last = -1;
    };
    RowRange m_rowsWithCards;
    // Each champion's card, built when its cell first comes into sight and kept for every later
    // table, hidden while it is out of it: a rebuild only puts back the cards it has. Children of
    // the table's viewport.
    std::unordered_map<const ChessRecord*, QFrame*> m_cards;
};

// Builds the browser as start-up does: its widgets, then heroFormInitialize.
std::unique_ptr<HeroBrowserWindow> buildHeroBrowser(
    const Catalogue& catalogue, HeroBrowsing& browsing, AutoListStripWindow& strip);

// Window settings, the three filter rows and the connections (the widgets are built). Checking
// each row's "全部" runs the filter, so the browser shows every champion: the cards in sight are
// built when it is first shown.
void heroFormInitialize(HeroBrowserWindow& browser);

// A filter radio gained or lost its check, or the search button was pressed (tag "keyword"):
// takes the filter value from the sender's text under the tag ("price", "job", "race") and
// rebuilds the table from the filtered champions, unless it shows them already. A hidden browser
// only keeps them as its shown champions and rebuilds when it is shown.
void rb_click(HeroBrowserWindow& browser, const QAbstractButton& sender, std::string_view tag);

// The keyword box finished editing: its text becomes the keyword; the table stays as it is.
void bjk_editing(HeroBrowserWindow& browser, const QLineEdit& keywordBox);

// Rebuilds the table from the champions, in order, four to a row, and keeps them as the shown
// champions (heroItems). Only the rows in sight get their cards now, the others when they are
// scrolled into sight. A champion's card is built once and kept while it is out of the table.
void Hero_loadingList(HeroBrowserWindow& browser, const std::vector<const ChessRecord*>& champions);

// A double-click on a table cell: puts the champion shown there on the auto list and the strip,
// unless it is already wanted. An empty cell after the last card does nothing.
void double_click_Hero_Add(HeroBrowserWindow& browser, const QModelIndex& cell);
