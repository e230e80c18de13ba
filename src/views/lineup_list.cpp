#include "views/lineup_list.h"

#include "ui_SquadFrom.h"

#include "common/diag.h"
#include "gamedata/feed_error.h"
#include "gamedata/lookups.h"
#include "gamedata/paths.h"
#include "views/champion_card.h"
#include "views/looks.h"
#include "views/row_frame.h"
#include "views/tool_window.h"
#include "views/strategy_toolbar.h"
#include "views/qt_text.h"
#include "views/overlay_layout.h"

#include <QFrame>
#include <QFutureWatcher>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <map>
#include <vector>

namespace {

constexpr int BadgeColumn = 0;
constexpr int NameColumn = 1;
constexpr int FirstMemberColumn = 2;
constexpr int MaxMembers = 9;

// Every widget of a row is made inside the table's viewport, its final parent, so that each one
// takes the window's style sheet once, instead of once more when the table adopts it.
QLabel* qualityBadge(const LineSummary& line, QWidget& viewport)
{
    auto* badge = new QLabel(qtText(line.quality()), &viewport);
    badge->setAlignment(Qt::AlignCenter);
    badge->setStyleSheet(QStringLiteral("color:#98794C;font-size:28px;font-family:\"%1\";padding:1px;"
                                        "background-image:url(%2hot.png);background-position:center;")
                             .arg(look::fontFamily, QString::fromUtf8(Path_img)));
    return badge;
}

// The star row over the champion card, framed in violet for the chosen champion.
QFrame* memberCard(const ChessRecord& chess, const Catalogue& catalogue, bool threeStar, bool chosen, QWidget& viewport)
{
    auto* card = new QFrame(&viewport);
    if (chosen) {
        card->setObjectName(QStringLiteral("tpgFrame"));
        card->setStyleSheet(QStringLiteral("#tpgFrame{border:1px solid #DF8AE7;border-radius:5px;}"));
    }
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(1, 0, 1, 1);
    layout->setSpacing(1);

    // Every card keeps the star row, so all cards have the same height: 12 px, or what the stars
    // need in the font at hand, measured on the three stars whether this member has them or not.
    auto* stars = new QLabel(QStringLiteral("★★★"), card);
    stars->setAlignment(Qt::AlignCenter);
    stars->setStyleSheet(
        QStringLiteral("color:#FDBC03;font-size:12px;font-family:\"%1\";margin:1px;").arg(look::fontFamily));
    stars->setFixedSize(fittingSize(*stars, {42, 12}));
    if (!threeStar)
        stars->clear();
    layout->addWidget(stars);
    layout->addWidget(championCard(
        chess, catalogue, {.size = QSize(42, 42), .radius = 10, .extra = QStringLiteral("margin:1px;")}, card));
    return card;
}

void fillMembers(QTableWidget& table, int row, const Strategy& guide, const Catalogue& catalogue)
{
    int column = FirstMemberColumn;
    for (const HeroLocation& member : guide.hero_location()) {
        if (column == FirstMemberColumn + MaxMembers)
            return;
        // A member the catalogue lacks has no picture, colour or tooltip: its cell stays empty.
        // The chosen champion carries an isChosenHero that is not null, whatever it holds.
        if (const ChessRecord* chess = chessId_get_data(catalogue.chess, member.hero_id()))
            table.setCellWidget(row, column,
                memberCard(*chess, catalogue, guide.isLevel3Hero(member.hero_id()), member.isChosenHero().has_value(),
                    *table.viewport()));
        ++column;
    }
}

// In place of the members: the guide of this row could not be loaded.
void markNotLoaded(QTableWidget& table, int row)
{
    auto* note = new QLabel(QStringLiteral("攻略加载失败"), table.viewport());
    note->setObjectName(QStringLiteral("notLoaded"));
    note->setStyleSheet(QStringLiteral("color:#7E807D;padding:0px 6px;"));
    table.setSpan(row, FirstMemberColumn, 1, MaxMembers);
    table.setCellWidget(row, FirstMemberColumn, note);
}

} // namespace

LineupListWindow::LineupListWindow(const GameData& data, LineupGuides& guides, StrategyToolbarWindow& toolbar)
    : m_data(data), m_guides(guides), m_toolbar(toolbar), squadListUI(std::make_unique<Ui_SquadFrom>())
{
    squadListUI->setupUi(this);
}

LineupListWindow::~LineupListWindow() = default;

std::unique_ptr<LineupListWindow> buildLineupList(
    const GameData& data, LineupGuides& guides, StrategyToolbarWindow& toolbar, const QWidget& mainToolbar)
{
    auto list = std::make_unique<LineupListWindow>(data, guides, toolbar);
    squadListInitialize(*list, mainToolbar);
    return list;
}

void squadListInitialize(LineupListWindow& list, const QWidget& mainToolbar)
{
    QDialog& window = list;
    Ui_SquadFrom& ui = *list.squadListUI;
    window.resize(740, 240);
    window.setCursor(Qt::PointingHandCursor);
    ui.verticalLayout->setContentsMargins(0, 0, 0, 0);
    window.move(belowLeftEdge(mainToolbar));
    makeToolWindow(window);
    window.setStyleSheet(look::darkTable() + look::unmarkedSelection() +
                         look::darkScrollBar(QStringLiteral("data/img/Center.png")) + look::tooltipFrame());

    QTableWidget& table = *ui.tabZhengR;
    table.setEditTriggers(QAbstractItemView::NoEditTriggers);
    table.setSelectionBehavior(QAbstractItemView::SelectRows);
    table.horizontalHeader()->setVisible(false);
    table.verticalHeader()->setVisible(false);
    table.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table.setShowGrid(false);
    frameSelectedRows(table);

    QObject::connect(&table, &QTableWidget::clicked, &window, [&list, &table](const QModelIndex& clicked) {
        // The clicked row counts while it is selected; after a control-click that took it out of
        // the selection, the first row still selected counts, and with none nothing happens.
        if (table.selectionModel()->isSelected(clicked)) {
            tablistClick(list.guides(), list.toolbar(), clicked.row());
        } else if (const QList<QTableWidgetItem*> selected = table.selectedItems(); !selected.isEmpty()) {
            tablistClick(list.guides(), list.toolbar(), selected.front()->row());
        }
    });
}

namespace {

// The first fill of the table: the guides are fetched on a worker thread, and each one, in row
// order, puts its member cards into its row on the GUI thread. It lives as a child of the window,
// so the window knows its table is filled or being filled; when it goes, it waits for the worker,
// which uses the data client.
class GuideFill final : public QObject {
public:
    GuideFill(QObject& window, QTableWidget& table, const GameData& data, LineupGuides& guides,
        std::function<void()> whenFilled)
        : QObject(&window), m_table(table), m_data(data), m_guides(guides), m_whenFilled(std::move(whenFilled))
    {
        setObjectName(QStringLiteral("guideFill"));
    }
    ~GuideFill() override { m_worker.waitForFinished(); }
    GuideFill(const GuideFill&) = delete;
    GuideFill& operator=(const GuideFill&) = delete;

    void start()
    {
        std::vector<std::string> ids;
        for (const LineSummary& line : m_data.line_list)
            ids.emplace_back(line.line_id());
        QObject::connect(&m_watcher, &QFutureWatcher<void>::finished, this, [this] { finish(); });
        m_worker = QtConcurrent::run([this, ids = std::move(ids), tft = m_data.tft.get()] { fetch(*tft, ids); });
        m_watcher.setFuture(m_worker);
    }

private:
    // On the worker thread: the guides as they come, handed on to the GUI thread in row order.
    void fetch(const TFT& tft, const std::vector<std::string>& ids)
    {
        std::map<size_t, std::pair<std::optional<Strategy>, std::string>> early; // arrived before their turn
        size_t next = 0;
        const auto arrived = [&](size_t index, std::optional<Strategy> guide, const std::string& error) {
            early.emplace(index, std::make_pair(std::move(guide), error));
            for (auto it = early.find(next); it != early.end(); it = early.find(++next)) {
                QMetaObject::invokeMethod(
                    this,
                    [this, row = next, result = std::move(it->second)]() mutable {
                        addGuide(row, std::move(result.first), result.second);
                    },
                    Qt::QueuedConnection);
                early.erase(it);
            }
        };
        try {
            tft.get_strategies(ids, arrived);
        } catch (const std::exception& error) {
            // The client itself failed: every guide still missing fails with it, in row order.
            for (size_t index = next; index < ids.size(); ++index)
                if (early.count(index) == 0)
                    arrived(index, std::nullopt, error.what());
        }
    }

    void addGuide(size_t row, std::optional<Strategy> fetched, const std::string& error)
    {
        const LineSummary& line = m_data.line_list[row];
        // Reserved for every row up front, so that a selected guide never moves.
        std::optional<Strategy>& guide = m_guides.strategyS.emplace_back(std::move(fetched));
        if (guide) {
            fillMembers(m_table, int(row), *guide, m_data.catalogue);
            m_table.resizeRowToContents(int(row));
            m_table.resizeColumnsToContents();
        } else {
            diag::log("攻略加载失败 " + std::string(line.line_id()) + " " + error);
            m_notLoaded.push_back(int(row));
        }
    }

    void finish()
    {
        m_table.resizeRowsToContents();
        m_table.resizeColumnsToContents();
        // Marked only now: the note spans the member columns and must not widen the first of them.
        for (const int row : m_notLoaded)
            markNotLoaded(m_table, row);
        if (m_whenFilled)
            m_whenFilled();
    }

    QTableWidget& m_table;
    const GameData& m_data;
    LineupGuides& m_guides;
    std::function<void()> m_whenFilled;
    std::vector<int> m_notLoaded;
    QFuture<void> m_worker;
    QFutureWatcher<void> m_watcher;
};

} // namespace

bool loadingList(LineupListWindow& list, std::function<void()> whenFilled)
{
    const GameData& data = list.data();
    QTableWidget& table = *list.squadListUI->tabZhengR;
    // The guides are fetched once per run; a second fill would misalign strategyS with the rows.
    if (table.rowCount() > 0 || data.line_list.empty() ||
        list.findChild<QObject*>(QStringLiteral("guideFill"), Qt::FindDirectChildrenOnly))
        return false;
    table.setRowCount(int(data.line_list.size()));
    table.setColumnCount(11);
    list.guides().strategyS.reserve(data.line_list.size());
    for (int row = 0; row < int(data.line_list.size()); ++row) {
        const LineSummary& line = data.line_list[size_t(row)];
        table.setCellWidget(row, BadgeColumn, qualityBadge(line, *table.viewport()));
        table.setItem(row, NameColumn, new QTableWidgetItem(qtText(line.line_name())));
    }
    // The badges fit their rows while the guides are still on their way.
    table.resizeRowsToContents();
    table.resizeColumnsToContents();
    (new GuideFill(list, table, data, list.guides(), std::move(whenFilled)))->start();
    return true;
}

void tablistClick(LineupGuides& guides, StrategyToolbarWindow& toolbar, int row)
{
    if (row < 0 || row >= int(guides.strategyS.size()) || !guides.strategyS[size_t(row)])
        return;
    guides.dangqianData = &*guides.strategyS[size_t(row)];
    showZaoQiGD(toolbar, true);
    showZhuangBeiFX(toolbar, true);
}
