#include "views/hero_browser.h"

#include "autobuy/auto_o_playing_chess.h"
#include "common/diag.h"
#include "gamedata/lookups.h"
#include "gamedata/paths.h"
#include "gamedata/split.h"
#include "views/auto_list_strip.h"
#include "views/champion_card.h"
#include "views/looks.h"
#include "views/pixmap_cache.h"
#include "views/tool_window.h"
#include "views/tooltips.h"
#include "views/qt_text.h"

#include "ui_Form_hero.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int cardsPerRow = 4;
constexpr int cardColumnWidth = 208;
constexpr int cardRowHeight = 130;

const QString allValues = QStringLiteral("全部");
const QString coinUnit = QStringLiteral("金币");

QString browserSheet()
{
    // The keyword box shows the group box's dark fill through it, and a selected card has no
    // highlight of its own.
    return look::darkTable() +
           QStringLiteral("QTableView{selection-background-color:transparent;}"
                          "QLabel{font:13px \"%1\";color:rgb(255, 255, 255);}"
                          "QGroupBox{color:rgb(255, 255, 255);font:bold 11pt \"%1\";border:none;background-color:%2;}"
                          "QRadioButton{color:rgb(182, 182, 182);font:bold 10pt \"%1\";}"
                          // A thin gold frame shows where to type, before and after a click.
                          "QLineEdit{background-color:transparent;color:rgb(255, 85, 0);font:bold 12pt \"%1\";"
                          "border:1px solid %3;border-radius:4px;padding:1px 4px;}")
               .arg(look::fontFamily, look::darkFill(), look::thinGold()) +
           look::goldButton() + look::darkScrollBar(QStringLiteral("data/Center.png")) + look::tooltipFrame();
}

// One radio per text into the row, each running the filter under the tag when its check changes;
// the first one, "全部", is checked as soon as it is connected, which runs the filter once.
void addFilterRadios(
    HeroBrowserWindow& browser, QWidget& box, QBoxLayout& row, std::string_view tag, const QStringList& texts)
{
    for (const QString& text : texts) {
        auto* radio = new QRadioButton(text, &box);
        QObject::connect(
            radio, &QRadioButton::toggled, radio, [&browser, radio, tag](bool) { rb_click(browser, *radio, tag); });
        if (text == allValues)
            radio->setChecked(true);
        row.addWidget(radio);
    }
}

template <class Trait>
QStringList traitNames(const std::vector<Trait>& traits)
{
    QStringList names{allValues};
    for (const Trait& trait : traits)
        names << qtText(trait.name());
    return names;
}

// A trait row of a card: the white icon and the name, both with the trait tooltip.
template <class Trait>
QHBoxLayout* traitRow(const Trait& trait, QWidget& picture)
{
    const QString tooltip = traitTooltip(trait);
    QLabel* icon = pictureLabel(QString::fromStdString(traitIconPath(trait)), QSize(20, 20), &picture);
    icon->setToolTip(tooltip);
    auto* name = new QLabel(qtText(trait.name()), &picture);
    name->setToolTip(tooltip);

    auto* row = new QHBoxLayout;
    row->addWidget(icon);
    row->addWidget(name);
    row->addStretch();
    return row;
}

// The rows of the traits whose ids are listed; an id the catalogue lacks has no row.
template <class Trait>
void addTraitRows(QWidget& picture, QBoxLayout& rows, std::string_view ids, const std::vector<Trait>& traits,
    const Trait* (*lookup)(const std::vector<Trait>&, std::string_view))
{
    for (std::string_view id : splitIds(ids))
        if (const Trait* trait = lookup(traits, id))
            rows.addLayout(traitRow(*trait, picture));
}

struct BrowserCard {
    QFrame* frame;
    QLabel* picture;
};

// The browser card: the wide picture with the trait rows at its bottom, then title, name and cost.
// Every widget is made inside its final parent (the table's viewport for the card), so that each
// one takes the window's style sheet once, instead of once more with every reparenting.
BrowserCard browserCard(const ChessRecord& chess, const Catalogue& catalogue, QWidget& viewport)
{
    auto* card = new QFrame(&viewport);
    auto* grid = new QGridLayout(card);
    grid->setContentsMargins(0, 0, 0, 3);

    // The card's rule also draws its frame around every label inside the picture.
    QLabel* picture = championCard(chess, catalogue,
        {.size = QSize(208, 106), .radius = 10, .extra = QStringLiteral("margin:1px;"), .widePicture = true}, card);
    auto* traits = new QVBoxLayout(picture);
    traits->addStretch();
    addTraitRows(*picture, *traits, chess.jobIds(), catalogue.job, &jobId_get_data);
    addTraitRows(*picture, *traits, chess.raceIds(), catalogue.race, &raceId_get_data);
    grid->addWidget(picture, 0, 0, 1, 3);

    const std::pair<const char*, QString> captions[] = {
        {"title", qtText(chess.title())},
        {"displayName", qtText(chess.displayName())},
        {"price", qtText(chess.price()) + coinUnit},
    };
    int column = 0;
    for (const auto& [objectName, text] : captions) {
        auto* label = new QLabel(text, card);
        label->setObjectName(QLatin1String(objectName));
        label->setAlignment(Qt::AlignCenter);
        grid->addWidget(label, 1, column++);
    }
    return {card, picture};
}

// The wide pictures of the champions, or their copies at the size when the cache has them.
QStringList widePicturePaths(const std::vector<const ChessRecord*>& champions, std::optional<QSize> scaledCopies)
{
    QStringList paths;
    for (const ChessRecord* chess : champions)
        paths << QString::fromStdString(scaledCopies
                                            ? chessWideScaledPath(*chess, scaledCopies->width(), scaledCopies->height())
                                            : chessWidePicturePath(*chess));
    return paths;
}

// A card that leaves the table is only hidden (the view does that) and stays with the browser for
// the next table: nothing is deleted, so nothing is left for the event loop either.
class KeptCards : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void destroyEditor(QWidget*, const QModelIndex&) const override {}
};

} // namespace

HeroBrowserWindow::HeroBrowserWindow(const Catalogue& catalogue, HeroBrowsing& browsing, AutoListStripWindow& strip)
    : m_catalogue(catalogue), m_browsing(browsing), m_strip(strip), heroFormUI(std::make_unique<Ui_Form_hero>())
{
    heroFormUI->setupUi(this);
}

HeroBrowserWindow::~HeroBrowserWindow()
{
    // The dialog hides itself on its way out, which ends the keyword box's editing: by then there
    // is no browser left to store the keyword in.
    for (QLineEdit* keywordBox : findChildren<QLineEdit*>())
        keywordBox->blockSignals(true);
}

bool HeroBrowserWindow::tableIsEmpty() const
{
    return m_browsing.heroItems.empty();
}

void HeroBrowserWindow::showEvent(QShowEvent* event)
{
    if (m_tableOutdated)
        Hero_loadingList(*this, m_browsing.heroItems);
    QDialog::showEvent(event);
}

std::unique_ptr<HeroBrowserWindow> buildHeroBrowser(
    const Catalogue& catalogue, HeroBrowsing& browsing, AutoListStripWindow& strip)
{
    auto browser = std::make_unique<HeroBrowserWindow>(catalogue, browsing, strip);
    heroFormInitialize(*browser);
    return browser;
}

void heroFormInitialize(HeroBrowserWindow& browser)
{
    QDialog& window = browser;
    Ui_Form_hero& ui = *browser.heroFormUI;

    // Four whole columns of cards beside the scroll bar, whatever the screen's scale.
    window.resize(cardsPerRow * cardColumnWidth + look::scrollBarThickness + 2, 500);
    makeToolWindow(window);
    window.setStyleSheet(browserSheet());

    ui.verticalLayout->setContentsMargins(1, 0, 1, 0);

    ui.tabHero->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui.tabHero->horizontalHeader()->setVisible(false);
    ui.tabHero->verticalHeader()->setVisible(false);
    ui.tabHero->setShowGrid(false);
    ui.tabHero->verticalHeader()->setDefaultSectionSize(cardRowHeight);
    ui.tabHero->setItemDelegate(new KeptCards(ui.tabHero));
    QObject::connect(ui.tabHero, &QTableWidget::doubleClicked, ui.tabHero,
        [&browser](const QModelIndex& cell) { double_click_Hero_Add(browser, cell); });
    // Only the rows in sight hold cards: the others get theirs as they come into sight.
    QObject::connect(ui.tabHero->verticalScrollBar(), &QScrollBar::valueChanged, &browser,
        [&browser] { browser.putCardsInSight(); });
    ui.tabHero->viewport()->installEventFilter(&browser);

    for (QHBoxLayout* row : {ui.hbox_price, ui.hbox_job, ui.hbox_race})
        row->setContentsMargins(20, 20, 0, 0);

    QStringList prices{allValues};
    for (int price = 1; price <= 5; ++price)
        prices << QString::number(price) + coinUnit;
    addFilterRadios(browser, *ui.groupBox_price, *ui.hbox_price, "price", prices);
    auto* keywordBox = new QLineEdit(ui.groupBox_price);
    keywordBox->setPlaceholderText(QStringLiteral("搜索英雄"));
    look::greyPlaceholder(*keywordBox);
    ui.hbox_price->addWidget(keywordBox);
    takeFocusOnClick(*keywordBox);
    auto* search = new QPushButton(QStringLiteral("搜索"), ui.groupBox_price);
    ui.hbox_price->addWidget(search);
    ui.hbox_price->addStretch();

    addFilterRadios(browser, *ui.groupBox_job, *ui.hbox_job, "job", traitNames(browser.catalogue().job));
    ui.hbox_job->addStretch();
    addFilterRadios(browser, *ui.groupBox_race, *ui.hbox_race, "race", traitNames(browser.catalogue().race));
    ui.hbox_race->addStretch();

    QObject::connect(
        search, &QPushButton::clicked, search, [&browser, search] { rb_click(browser, *search, "keyword"); });
    QObject::connect(keywordBox, &QLineEdit::editingFinished, keywordBox,
        [&browser, keywordBox] { bjk_editing(browser, *keywordBox); });
}

namespace {

// The filter's row as the log names it.
std::string filterLabel(std::string_view tag)
{
    if (tag == "price")
        return "费用";
    if (tag == "job")
        return "职业";
    if (tag == "race")
        return "种族";
    return "关键字";
}

} // namespace

void rb_click(HeroBrowserWindow& browser, const QAbstractButton& sender, std::string_view tag)
{
    const QString text = sender.text();
    const std::string name = text.toStdString();
    diag::log(name + ' ' + filterLabel(tag));

    const Catalogue& catalogue = browser.catalogue();
    HeroFilter& filter = browser.browsing().tj_chess;
    const bool all = text == allValues;
    if (tag == "price") {
        filter.price = all ? "0" : QString(text).remove(coinUnit).toStdString();
    } else if (tag == "job") {
        if (all) {
            filter.job = "0";
        } else {
            diag::log("职业名 " + name);
            // The radios are made from the class records, so the name is always found.
            if (const JobRecord* job = jobName_get_data(catalogue.job, name))
                filter.job = job->id();
        }
    } else if (tag == "race") {
        if (all) {
            filter.race = "0";
        } else if (const RaceRecord* race = raceName_get_data(catalogue.race, name)) {
            filter.race = race->id();
        }
    }

    diag::log("条件列表 " + filter.price + ' ' + filter.job + ' ' + filter.race + ' ' + filter.keyword);
    std::vector<const ChessRecord*> champions =
        Hero_filter(catalogue.chess, filter.price, filter.job, filter.race, filter.keyword);
    // The table already shows these champions in this order: a rebuild would show nothing new. So
    // a radio click builds the table for the gaining radio only. A hidden browser, as set-up leaves
    // it, builds its cards when it is first shown.
    std::vector<const ChessRecord*>& shown = browser.browsing().heroItems;
    if (champions == shown)
        return;
    if (browser.isVisible()) {
        Hero_loadingList(browser, champions);
    } else {
        shown = std::move(champions);
        browser.m_tableOutdated = true;
    }
}

void bjk_editing(HeroBrowserWindow& browser, const QLineEdit& keywordBox)
{
    std::string& keyword = browser.browsing().tj_chess.keyword;
    keyword = keywordBox.text().toStdString();
    diag::log(keyword);
}

void Hero_loadingList(HeroBrowserWindow& browser, const std::vector<const ChessRecord*>& champions)
{
    QTableWidget& table = *browser.heroFormUI->tabHero;
    // The cards leave the table with their rows and wait, hidden, for the cells they go to next.
    // Every new row is as high as a card (the header's default size), so no row is resized.
    table.setRowCount(0);
    table.setColumnCount(cardsPerRow);
    for (int column = 0; column < cardsPerRow; ++column)
        table.setColumnWidth(column, cardColumnWidth);
    browser.m_rowsWithCards = {};
    browser.browsing().heroItems = champions;
    browser.m_tableOutdated = false;
    table.setRowCount(int((champions.size() + cardsPerRow - 1) / cardsPerRow));
    browser.putCardsInSight();
}

void HeroBrowserWindow::putCardsInSight()
{
    if (m_tableOutdated)
        return; // the rows are not those of the shown champions yet
    QTableWidget& table = *heroFormUI->tabHero;
    QWidget& viewport = *table.viewport();
    const int top = table.rowAt(0);
    if (top < 0 || viewport.height() <= 0)
        return; // no rows, or none can be seen
    int bottom = table.rowAt(viewport.height() - 1);
    if (bottom < 0)
        bottom = table.rowCount() - 1; // the last row ends above the viewport's bottom

    // The rows gone out of sight give their cards back, hidden, so that each scroll step lays out
    // the cards in sight only.
    for (int row = m_rowsWithCards.first; row <= m_rowsWithCards.last; ++row)
        if (row < top || row > bottom)
            for (int column = 0; column < cardsPerRow; ++column)
                table.QAbstractItemView::closePersistentEditor(table.model()->index(row, column));
    m_rowsWithCards = {top, bottom};

    const std::vector<const ChessRecord*>& heroItems = m_browsing.heroItems;
    std::vector<int> emptyCells; // entries of heroItems, as cells are numbered
    std::vector<const ChessRecord*> unbuilt;
    for (int index = top * cardsPerRow; index < (bottom + 1) * cardsPerRow && index < int(heroItems.size()); ++index) {
        if (table.cellWidget(index / cardsPerRow, index % cardsPerRow) != nullptr)
            continue;
        emptyCells.push_back(index);
        if (m_cards.count(heroItems[size_t(index)]) == 0)
            unbuilt.push_back(heroItems[size_t(index)]);
    }
    if (emptyCells.empty())
        return;

    // The first card built tells the size at which the cards keep their pictures; the pictures of
    // the other new cards are read ahead at that size, several at a time, each handed to the cache
    // just before its card is built: the cache's copies at that size when it has the first one's,
    // else the wide pictures, scaled as they are read.
    std::optional<PictureReadAhead> pictures;
    QStringList picturePaths;
    int built = 0;
    for (int index : emptyCells) {
        const ChessRecord& chess = *heroItems[size_t(index)];
        QFrame*& card = m_cards[&chess];
        if (card == nullptr) {
            if (pictures)
                pictures->handOver(picturePaths[built]);
            const BrowserCard made = browserCard(chess, m_catalogue, viewport);
            card = made.frame;
            if (built == 0) {
                const QSize size = cardPictureSize(*made.picture);
                const QString firstCopy =
                    QString::fromStdString(chessWideScaledPath(chess, size.width(), size.height()));
                if (cachedPicture(firstCopy).size() == size) { // read for the first card already
                    picturePaths = widePicturePaths(unbuilt, size);
                    pictures.emplace(picturePaths);
                } else {
                    picturePaths = widePicturePaths(unbuilt, std::nullopt);
                    pictures.emplace(picturePaths, size);
                }
            }
            ++built;
        }
        table.setCellWidget(index / cardsPerRow, index % cardsPerRow, card);
    }
    // In their cells at once, not at the table's next layout: the next frame (the first of a
    // browser opened just now, or the one after a scroll) shows every card in place.
    table.doItemsLayout();
}

bool HeroBrowserWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && watched == heroFormUI->tabHero->viewport())
        putCardsInSight();
    return QDialog::eventFilter(watched, event);
}

void double_click_Hero_Add(HeroBrowserWindow& browser, const QModelIndex& cell)
{
    if (!cell.isValid())
        return;
    const std::vector<const ChessRecord*>& heroItems = browser.browsing().heroItems;
    const size_t index = size_t(cell.column() + cell.row() * cardsPerRow);
    if (index >= heroItems.size())
        return; // an empty cell after the last card
    const ChessRecord& chess = *heroItems[index];
    const std::string name(chess.displayName());
    AutoListStripWindow& strip = browser.strip();
    AutoOPlayingChess& atpc = strip.atpc();
    if (atpc.inChess(name))
        return;

    strip.appendChampion(chess);
    atpc.chessAdd(name);
    diag::log("目前的自动列表: " + diag::names(atpc.chessCopy()));
}
