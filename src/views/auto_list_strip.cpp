#include "views/auto_list_strip.h"

#include "autobuy/auto_o_playing_chess.h"
#include "autobuy/saved_list.h"
#include "common/diag.h"
#include "gamedata/lookups.h"
#include "views/borrowed_keys.h"
#include "views/champion_card.h"
#include "views/looks.h"
#include "views/tool_window.h"
#include "views/overlay_layout.h"

#include "ui_zdlistForm.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTableWidget>

namespace {

constexpr int cellSize = 52;
// The windows placed under the strip cover its lowest 18 pixels: below the row of cards, where
// the strip's sideways scroll bar lies.
constexpr int coveredBelowCards = 18;

QString stripSheet()
{
    return QStringLiteral("QTableView{border:none;background-color:transparent;}"
                          "QTableView::pane{border:none;background-color:transparent;}") +
           look::goldSelection() + look::tooltipFrame() + look::darkScrollBar(QStringLiteral("data/img/Center.png")) +
           QStringLiteral("QCheckBox::indicator:checked{image:url(data/img/SrvSta1.png);}"
                          "QCheckBox::indicator:unchecked{image:url(data/img/SrvSta3.png);}");
}

// The strip's keys and wheel. The strip never takes the focus from the game, so it takes the
// keyboard from a click on its cards until the pointer leaves it: Ctrl+A and Delete work on the
// cards just clicked, and every other key goes to the game again as soon as the pointer leaves.
// (Taken on the pointer's mere arrival, the keyboard would cost the strip its tooltips.) Its key
// releases go to keyReleaseEvent_zd, so the table's own handling never sees one. The wheel
// scrolls the strip sideways, to the cards beyond its width.
class StripKeys final : public QObject {
public:
    StripKeys(AutoListStripWindow& strip, QTableWidget& table)
        : QObject(&table), m_strip(strip), m_table(table), m_viewport(*table.viewport()), m_keys(table)
    {
        strip.installEventFilter(this);
        table.installEventFilter(this);
        m_viewport.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_strip) {
            if (event->type() == QEvent::Leave || event->type() == QEvent::Hide)
                m_keys.giveBack();
        } else if (watched == &m_viewport && event->type() == QEvent::MouseButtonPress) {
            m_keys.take();
        } else if (watched == &m_table && event->type() == QEvent::KeyRelease) {
            keyReleaseEvent_zd(m_strip, static_cast<const QKeyEvent&>(*event));
            return true;
        } else if (watched == &m_viewport && event->type() == QEvent::Wheel) {
            QCoreApplication::sendEvent(m_table.horizontalScrollBar(), event);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    AutoListStripWindow& m_strip;
    QTableWidget& m_table;
    // Compared by address only: while the table is destroyed, its viewport still sends events.
    QWidget& m_viewport;
    BorrowedKeys m_keys;
};

} // namespace

AutoListStripWindow::AutoListStripWindow(const Catalogue& catalogue)
    : m_catalogue(catalogue), zdlistUI(std::make_unique<Ui_zdlistForm>())
{
    zdlistUI->setupUi(this);
}

AutoListStripWindow::~AutoListStripWindow() = default;

void AutoListStripWindow::appendChampion(const ChessRecord& chess)
{
    QTableWidget& table = *zdlistUI->tabZDlist;
    table.setColumnCount(table.columnCount() + 1);
    zidong_kuanjia(*this, chess, table.columnCount() - 1);
}

void zdListInitialize(AutoListStripWindow& strip, AutoOPlayingChess& atpc, const QWidget& mainToolbar)
{
    strip.m_engine = std::ref(atpc);
    QTableWidget& table = *strip.zdlistUI->tabZDlist;

    // The layout keeps the window at least as tall as the table's minimum (the row of cards and the
    // strip's part that the lower windows cover), so it ends up taller than asked; the windows placed
    // under the strip go by its real height.
    strip.resize(566, 30);
    strip.move(belowLeftEdge(mainToolbar));
    makeToolWindow(strip);
    strip.setStyleSheet(stripSheet());

    table.setContentsMargins(0, 0, 0, 0);
    table.setMinimumHeight(cellSize + coveredBelowCards);
    table.setEditTriggers(QAbstractItemView::NoEditTriggers);
    table.horizontalHeader()->setVisible(false);
    table.verticalHeader()->setVisible(false);
    table.setShowGrid(false);
    QObject::connect(&table, &QTableWidget::doubleClicked, &table,
        [&strip](const QModelIndex& index) { double_click_Hero_remove(strip, index); });
    new StripKeys(strip, table);

    const auto isKnownChampion = [&strip](const std::string& name) {
        return chessName_get_data(strip.catalogue().chess, name) != nullptr;
    };
    const std::optional<std::vector<std::string>> saved = loadSavedList(isKnownChampion);
    if (!saved) {
        zdlistLoading(strip, {});
        return;
    }
    zdlistLoading(strip, *saved);
    strip.atpc().setChess(*saved);
    diag::log("目前的自动列表: " + diag::names(strip.atpc().chessCopy()));
}

void zdlistLoading(AutoListStripWindow& strip, const std::vector<std::string>& names)
{
    QTableWidget& table = *strip.zdlistUI->tabZDlist;
    table.setColumnCount(static_cast<int>(names.size()));
    table.setRowCount(1);
    for (size_t i = 0; i < names.size(); ++i) {
        if (const ChessRecord* chess = chessName_get_data(strip.catalogue().chess, names[i]))
            zidong_kuanjia(strip, *chess, static_cast<int>(i));
    }
    table.setRowHeight(0, cellSize);
}

void zidong_kuanjia(AutoListStripWindow& strip, const ChessRecord& chess, int column)
{
    auto* cell = new QFrame;

    QLabel* card = championCard(chess, strip.catalogue(),
        ChampionCardLook{QSize(50, 50), 12, QStringLiteral("padding:1px;"), QStringLiteral("QLabel#tp_qlb"), false},
        cell);
    card->setObjectName(QStringLiteral("tp_qlb"));

    auto* bulb = new QCheckBox(cell);
    bulb->setObjectName(QStringLiteral("qkBts"));
    bulb->setText(QString(10, QLatin1Char(' ')) + QString::number(column));
    bulb->setStyleSheet(QStringLiteral("color:red;"));
    bulb->setChecked(!strip.atpc().inChess_bn(std::string(chess.displayName())));
    bulb->adjustSize();
    // Connected only now, so drawing the cell never changes the skip list.
    QObject::connect(bulb, &QCheckBox::stateChanged, bulb,
        [&strip, bulb](int newState) { checkBoxStateChanged(strip, *bulb, newState); });

    QTableWidget& table = *strip.zdlistUI->tabZDlist;
    table.setCellWidget(0, column, cell);
    table.setColumnWidth(column, cellSize);
}

void checkBoxStateChanged(AutoListStripWindow& strip, const QCheckBox& sender, int newState)
{
    AutoOPlayingChess& atpc = strip.atpc();
    const int index = sender.text().trimmed().toInt();
    if (newState == Qt::Checked) {
        if (!atpc.delChess_bn(index))
            return;
    } else {
        atpc.Chess_bn_Add(index);
    }
    diag::log("标记不点列表 " + diag::names(atpc.chess_bnCopy()));
}

void double_click_Hero_remove(AutoListStripWindow& strip, const QModelIndex& index)
{
    strip.atpc().delChess(index.column());
    zdlistLoading(strip, strip.atpc().chessCopy());
}

void keyReleaseEvent_zd(AutoListStripWindow& strip, const QKeyEvent& event)
{
    if (event.key() != Qt::Key_Delete)
        return;

    AutoOPlayingChess& atpc = strip.atpc();
    QTableWidget& table = *strip.zdlistUI->tabZDlist;
    std::vector<std::string> selected;
    for (const QModelIndex& index : table.selectionModel()->selectedIndexes()) {
        if (std::optional<std::string> name = atpc.chessAt(index.column()))
            selected.push_back(std::move(*name));
    }
    for (const std::string& name : selected) {
        atpc.removeChess_bn(name);
        atpc.removeChess(name);
    }
    diag::log("当前自动列表: " + diag::names(atpc.chessCopy()));
    zdlistLoading(strip, atpc.chessCopy());
}
