#include "views/auto_list_strip.h"

#include "autobuy/auto_o_playing_chess.h"
#include "autobuy/saved_list.h"
#include "common/diag.h"
#include "gamedata/lookups.h"
#include "views/champion_card.h"
#include "views/looks.h"
#include "views/tool_window.h"

#include "ui_zdlistForm.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QTableWidget>

namespace {

constexpr int cellSize = 52;

QString stripSheet()
{
    return QStringLiteral("QTableView{border:none;background-color:transparent;}"
                          "QTableView::pane{border:none;background-color:transparent;}")
        + look::tooltipFrame()
        + QStringLiteral("QCheckBox::indicator:checked{image:url(data/img/SrvSta1.png);}"
                         "QCheckBox::indicator:unchecked{image:url(data/img/SrvSta3.png);}");
}

// Takes the table's key releases for keyReleaseEvent_zd, so the table's own handling never sees one.
class StripKeys final : public QObject {
public:
    StripKeys(ShellState& state, QObject* parent) : QObject(parent), m_state(state) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyRelease)
            return QObject::eventFilter(watched, event);
        keyReleaseEvent_zd(m_state, static_cast<const QKeyEvent&>(*event));
        return true;
    }

private:
    ShellState& m_state;
};

} // namespace

void zdListInitialize(ShellState& state)
{
    QDialog& strip = *state.zdlistForm;
    QTableWidget& table = *state.zdlistUI->tabZDlist;

    // The layout keeps the window at least as tall as the table's minimum, so it ends up taller than
    // asked; the windows placed under the strip go by its real height.
    strip.resize(566, 30);
    strip.move(0, state.mainWindow->height());
    makeToolWindow(strip);
    strip.setStyleSheet(stripSheet());

    table.setContentsMargins(0, 0, 0, 0);
    table.setEditTriggers(QAbstractItemView::NoEditTriggers);
    table.horizontalHeader()->setVisible(false);
    table.verticalHeader()->setVisible(false);
    table.setShowGrid(false);
    QObject::connect(&table, &QTableWidget::doubleClicked, &table,
                     [&state](const QModelIndex& index) { double_click_Hero_remove(state, index); });
    table.installEventFilter(new StripKeys(state, &table));

    const auto isKnownChampion = [&state](const std::string& name) {
        return chessName_get_data(state.catalogue.chess, name) != nullptr;
    };
    const std::optional<std::vector<std::string>> saved = loadSavedList(isKnownChampion);
    if (!saved) {
        zdlistLoading(state, {});
        return;
    }
    zdlistLoading(state, *saved);
    state.atpc->setChess(*saved);
    diag::log("目前的自动列表: " + diag::names(state.atpc->chessCopy()));
}

void zdlistLoading(ShellState& state, const std::vector<std::string>& names)
{
    QTableWidget& table = *state.zdlistUI->tabZDlist;
    table.setColumnCount(static_cast<int>(names.size()));
    table.setRowCount(1);
    for (size_t i = 0; i < names.size(); ++i) {
        if (const ChessRecord* chess = chessName_get_data(state.catalogue.chess, names[i]))
            zidong_kuanjia(state, *chess, static_cast<int>(i));
    }
    table.setRowHeight(0, cellSize);
}

void zidong_kuanjia(ShellState& state, const ChessRecord& chess, int column)
{
    auto* cell = new QFrame;

    QLabel* card = championCard(chess, state.catalogue,
                                ChampionCardLook{QSize(50, 50), 12, QStringLiteral("padding:1px;"),
                                                 QStringLiteral("#tp_qlb"), false},
                                cell);
    card->setObjectName(QStringLiteral("tp_qlb"));

    auto* bulb = new QCheckBox(cell);
    bulb->setObjectName(QStringLiteral("qkBts"));
    bulb->setText(QString(10, QLatin1Char(' ')) + QString::number(column));
    bulb->setStyleSheet(QStringLiteral("color:red;"));
    bulb->setChecked(!state.atpc->inChess_bn(std::string(chess.displayName())));
    bulb->adjustSize();
    // Connected only now, so drawing the cell never changes the skip list.
    QObject::connect(bulb, &QCheckBox::stateChanged, bulb,
                     [&state, bulb](int newState) { checkBoxStateChanged(state, *bulb, newState); });

    QTableWidget& table = *state.zdlistUI->tabZDlist;
    table.setCellWidget(0, column, cell);
    table.setColumnWidth(column, cellSize);
}

void checkBoxStateChanged(ShellState& state, const QCheckBox& sender, int newState)
{
    const int index = sender.text().trimmed().toInt();
    if (newState == Qt::Checked) {
        if (!state.atpc->delChess_bn(index))
            return;
    } else {
        state.atpc->Chess_bn_Add(index);
    }
    diag::log("标记不点列表 " + diag::names(state.atpc->chess_bnCopy()));
}

void double_click_Hero_remove(ShellState& state, const QModelIndex& index)
{
    state.atpc->delChess(index.column());
    zdlistLoading(state, state.atpc->chessCopy());
}

void keyReleaseEvent_zd(ShellState& state, const QKeyEvent& event)
{
    if (event.key() != Qt::Key_Delete)
        return;

    QTableWidget& table = *state.zdlistUI->tabZDlist;
    std::vector<std::string> selected;
    for (const QModelIndex& index : table.selectionModel()->selectedIndexes()) {
        if (std::optional<std::string> name = state.atpc->chessAt(index.column()))
            selected.push_back(std::move(*name));
    }
    for (const std::string& name : selected) {
        state.atpc->removeChess_bn(name);
        state.atpc->removeChess(name);
    }
    diag::log("当前自动列表: " + diag::names(state.atpc->chessCopy()));
    zdlistLoading(state, state.atpc->chessCopy());
}
