#include "views/item_grid.h"

#include "gamedata/lookups.h"
#include "gamedata/paths.h"
#include "views/champion_card.h"
#include "views/looks.h"
#include "views/pixmap_cache.h"
#include "views/tool_window.h"
#include "views/tooltips.h"
#include "views/overlay_layout.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>

#include <string>
#include <vector>

namespace {

constexpr int componentCount = 9;
constexpr QSize cellSize(40, 40);

// Component k (from 0): "301" to "309".
std::string componentId(int k)
{
    return "30" + std::to_string(k + 1);
}

QString gridSheet()
{
    // Combined items are framed like the tooltips, with the same 2 px padding, in one rule.
    return QStringLiteral("QToolTip,#tp_zb{border:2px solid %1;background-color:%2;padding:2px;border-radius:10px;}"
                          "QToolTip{color:%5;}"
                          "#from_kj{background-color:%3;}"
                          "#tp_zb:hover{border:2px solid %4;background-color:%2;border-radius:10px;}")
        .arg(look::goldGradient(), look::darkColour(), look::darkFill(), look::hoverRing(), look::tooltipText());
}

std::string componentPath(const std::string& id)
{
    return Path_equip + id + ".png";
}

QLabel* componentPicture(const std::string& id)
{
    QLabel* picture = pictureLabel(QString::fromStdString(componentPath(id)), cellSize);
    picture->setToolTip(QString());
    picture->setObjectName(QStringLiteral("tp_zqgd"));
    return picture;
}

QLabel* combinedPicture(const std::vector<EquipRecord>& equip, const EquipRecord& item)
{
    QLabel* picture = pictureLabel(QString::fromStdString(equipPicturePath(item)), cellSize);
    picture->setToolTip(tanChu_EquipData(equip, item));
    picture->setObjectName(QStringLiteral("tp_zb"));
    return picture;
}

// A combined item and the cell it goes to. The lookup takes a pair without order, so the lower
// triangle would repeat the upper one; a pair the catalogue has no recipe for keeps an empty cell.
struct Combination {
    int v, w;
    const EquipRecord* item;
};

std::vector<Combination> combinationsOf(const std::vector<EquipRecord>& equip)
{
    std::vector<Combination> combinations;
    for (int v = 0; v < componentCount; ++v)
        for (int w = v; w < componentCount; ++w)
            if (const EquipRecord* item = equip_get_dj_Data(equip, componentId(v), componentId(w)))
                combinations.push_back({v, w, item});
    return combinations;
}

// The grid's pictures in the order its cells are built: the components, then the combined items.
QStringList picturePaths(const std::vector<Combination>& combinations)
{
    QStringList paths;
    for (int k = 0; k < componentCount; ++k)
        paths << QString::fromStdString(componentPath(componentId(k)));
    for (const Combination& combination : combinations)
        paths << QString::fromStdString(equipPicturePath(*combination.item));
    return paths;
}

// At the size the cells draw them (as pictureLabel asks for them): no item picture is held whole.
QSize pictureSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return cellSize * (screen ? screen->devicePixelRatio() : 1.0);
}

} // namespace

// A tool window from the start: its 63 labels are polished under the grid's sheet once, not again
// when equipFormInitialize makes it one.
ui_zb::ui_zb(const std::vector<EquipRecord>& equipList, QWidget* parent)
    : QDialog(parent, toolWindowFlags()), equip(equipList)
{
    initshow();
}

void ui_zb::initshow()
{
    from_kj = new QLabel(this);
    from_kj->setObjectName(QStringLiteral("from_kj"));
    from_kj->setContentsMargins(0, 0, 0, 0);
    from_kj->setMinimumSize(500, 500);
    auto* grid = new QGridLayout;

    const std::vector<Combination> combinations = combinationsOf(equip);
    // Read several at a time while the grid is built, unless start-up has read them ahead: each
    // goes to the cache just before its cells are built.
    const QStringList paths = picturePaths(combinations);
    PictureReadAhead pictures(paths, pictureSize());

    int next = 0;
    for (int k = 0; k < componentCount; ++k) {
        const std::string id = componentId(k);
        pictures.handOver(paths[next++]);
        grid->addWidget(componentPicture(id), 0, k + 1);
        grid->addWidget(componentPicture(id), k + 1, 0);
    }
    for (const Combination& combination : combinations) {
        pictures.handOver(paths[next++]);
        grid->addWidget(combinedPicture(equip, *combination.item), combination.v + 1, combination.w + 1);
    }

    from_kj->setLayout(grid);
    setStyleSheet(gridSheet());
}

std::unique_ptr<PictureReadAhead> readItemGridPicturesAhead(const std::vector<EquipRecord>& equip)
{
    return std::make_unique<PictureReadAhead>(picturePaths(combinationsOf(equip)), pictureSize());
}

std::unique_ptr<ui_zb> buildItemGrid(const std::vector<EquipRecord>& equip, const QWidget& mainToolbar)
{
    auto grid = std::make_unique<ui_zb>(equip);
    equipFormInitialize(*grid, mainToolbar);
    return grid;
}

void equipFormInitialize(ui_zb& grid, const QWidget& mainToolbar)
{
    grid.setContentsMargins(0, 0, 0, 0);
    makeToolWindow(grid);
    grid.move(belowLeftEdge(mainToolbar));
}
