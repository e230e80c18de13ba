// The item combination grid on a small item list: the components along the edges, the combined
// items in the upper triangle with their tooltips, a pair without a recipe, the window settings.

#include "shell/build_windows.h"
#include "views/item_grid.h"
#include "views/pixmap_cache.h"
#include "views/tooltips.h"

#include "named_child.h"
#include "picture_writer.h"
#include "working_directory.h"

#include <QFile>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

EquipRecord item(const std::string& id, const std::string& type, const std::string& formula)
{
    return EquipRecord(Json{{"equipId", id}, {"type", type}, {"name", "装备" + id}, {"effect", "效果" + id},
        {"keywords", ""}, {"formula", formula}, {"imagePath", "https://game.example/images/tft/equip/" + id + ".png"},
        {"TFTID", id}, {"jobId", "0"}});
}

std::string component(int k)
{
    return "30" + std::to_string(k + 1);
}

// The pair of components 5 and 7 (counting from 1) has no recipe.
constexpr int missingRow = 5;
constexpr int missingColumn = 7;

// The nine components, then one combined item per unordered pair, named "4" + row + column; every
// other formula lists its components the other way round, and a recipe-like component of type 1
// comes first, which the grid must not take.
std::vector<EquipRecord> itemList()
{
    std::vector<EquipRecord> equip;
    for (int k = 0; k < 9; ++k)
        equip.push_back(item(component(k), "1", ""));
    equip.push_back(item("399", "1", "301,302"));
    for (int v = 0; v < 9; ++v)
        for (int w = v; w < 9; ++w) {
            if (v + 1 == missingRow && w + 1 == missingColumn)
                continue;
            const std::string formula =
                (v + w) % 2 ? component(w) + "," + component(v) : component(v) + "," + component(w);
            equip.push_back(item("4" + std::to_string(v + 1) + std::to_string(w + 1), "2", formula));
        }
    return equip;
}

const EquipRecord& byId(const std::vector<EquipRecord>& equip, const std::string& id)
{
    for (const EquipRecord& record : equip)
        if (record.equipId() == id)
            return record;
    throw std::runtime_error("no item " + id);
}

class ItemGrid : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        clearPictureCache();
        writePicture(QStringLiteral("data/equip/301.png"), QSize(64, 64), Qt::red);
        writePicture(QStringLiteral("data/equip/419.png"), QSize(64, 64), Qt::green);
    }

    // The widget in a grid cell, or nothing.
    static QWidget* cell(const ui_zb& grid, int row, int column)
    {
        const auto* layout = static_cast<QGridLayout*>(namedChild<QLabel>(grid, "from_kj").layout());
        QLayoutItem* item = layout->itemAtPosition(row, column);
        return item ? item->widget() : nullptr;
    }

    const std::vector<EquipRecord> equip = itemList();

private:
    TemporaryWorkingDirectory m_dir;
};

TEST_F(ItemGrid, ComponentsAlongTheTopAndDownTheLeftWithoutTooltip)
{
    const ui_zb grid(equip);
    EXPECT_EQ(cell(grid, 0, 0), nullptr);
    for (int k = 0; k < 9; ++k) {
        for (QWidget* picture : {cell(grid, 0, k + 1), cell(grid, k + 1, 0)}) {
            ASSERT_NE(picture, nullptr) << k;
            EXPECT_EQ(picture->objectName(), QStringLiteral("tp_zqgd"));
            EXPECT_EQ(picture->size(), QSize(40, 40));
            EXPECT_TRUE(picture->toolTip().isEmpty());
        }
    }
    EXPECT_EQ(grid.findChildren<QLabel*>(QStringLiteral("tp_zqgd")).size(), 18);
    const auto* first = static_cast<QLabel*>(cell(grid, 0, 1));
    EXPECT_EQ(first->pixmap(Qt::ReturnByValue).toImage().pixelColor(5, 5), QColor(Qt::red)); // data/equip/301.png
    EXPECT_TRUE(static_cast<QLabel*>(cell(grid, 0, 2))->pixmap(Qt::ReturnByValue).isNull()); // 302.png is missing
}

TEST_F(ItemGrid, UpperTriangleHoldsTheCombinedItemsWithTheirTooltips)
{
    const ui_zb grid(equip);
    int combined = 0;
    for (int row = 1; row <= 9; ++row) {
        for (int column = 1; column <= 9; ++column) {
            QWidget* picture = cell(grid, row, column);
            if (column < row || (row == missingRow && column == missingColumn)) {
                EXPECT_EQ(picture, nullptr) << row << "," << column;
                continue;
            }
            ASSERT_NE(picture, nullptr) << row << "," << column;
            const EquipRecord& expected = byId(equip, "4" + std::to_string(row) + std::to_string(column));
            EXPECT_EQ(picture->objectName(), QStringLiteral("tp_zb"));
            EXPECT_EQ(picture->size(), QSize(40, 40));
            EXPECT_EQ(picture->toolTip(), tanChu_EquipData(equip, expected)) << row << "," << column;
            ++combined;
        }
    }
    EXPECT_EQ(combined, 44);
    EXPECT_EQ(grid.findChildren<QLabel*>(QStringLiteral("tp_zb")).size(), 44);
    // Row 1, column 9 is the item of 301 and 309; its picture is named after its address.
    EXPECT_EQ(static_cast<QLabel*>(cell(grid, 1, 9))->pixmap(Qt::ReturnByValue).toImage().pixelColor(5, 5),
        QColor(Qt::green));
}

TEST_F(ItemGrid, FullCatalogueGivesFortyFiveCombinedItems)
{
    std::vector<EquipRecord> full = equip;
    full.push_back(item("4" + std::to_string(missingRow) + std::to_string(missingColumn), "2",
        component(missingColumn - 1) + "," + component(missingRow - 1)));
    const ui_zb grid(full);
    EXPECT_EQ(grid.findChildren<QLabel*>(QStringLiteral("tp_zb")).size(), 45);
    EXPECT_EQ(cell(grid, missingRow, missingColumn)->toolTip(), tanChu_EquipData(full, full.back()));
    EXPECT_EQ(grid.equip.size(), full.size());
}

TEST_F(ItemGrid, CatalogueWithoutRecipesStillBuildsTheGrid)
{
    std::vector<EquipRecord> componentsOnly(equip.begin(), equip.begin() + 9);
    const ui_zb grid(componentsOnly);
    EXPECT_EQ(grid.findChildren<QLabel*>(QStringLiteral("tp_zqgd")).size(), 18);
    EXPECT_TRUE(grid.findChildren<QLabel*>(QStringLiteral("tp_zb")).isEmpty());
}

// Start-up reads the grid's pictures while it builds the windows before the grid: once handed over,
// the grid draws them without reading a file.
TEST_F(ItemGrid, PicturesReadAheadAreWhatTheGridDraws)
{
    {
        const std::unique_ptr<PictureReadAhead> pictures = readItemGridPicturesAhead(equip);
        pictures->handOverAll();
    }
    ASSERT_TRUE(QFile::remove(QStringLiteral("data/equip/301.png")));
    ASSERT_TRUE(QFile::remove(QStringLiteral("data/equip/419.png")));

    const ui_zb grid(equip);
    EXPECT_EQ(
        static_cast<QLabel*>(cell(grid, 0, 1))->pixmap(Qt::ReturnByValue).toImage().pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(
        static_cast<QLabel*>(cell(grid, 1, 0))->pixmap(Qt::ReturnByValue).toImage().pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(static_cast<QLabel*>(cell(grid, 1, 9))->pixmap(Qt::ReturnByValue).toImage().pixelColor(5, 5),
        QColor(Qt::green));
}

// The sheet is checked by what it paints: Qt drops a rule it cannot parse without a word.
TEST_F(ItemGrid, CombinedItemsSitInAGoldFrameOnDark)
{
    ui_zb grid(equip);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    const QImage painted = cell(grid, 1, 9)->grab().toImage();
    const QColor border = painted.pixelColor(0, 20);
    EXPECT_GT(border.red(), border.blue() + 40) << border.name().toStdString();
    EXPECT_EQ(painted.pixelColor(3, 20), QColor(22, 26, 32)); // the 2 px padding inside the 2 px border
    EXPECT_EQ(painted.pixelColor(20, 20), QColor(Qt::green));

    const QImage component = cell(grid, 0, 1)->grab().toImage();
    EXPECT_EQ(component.pixelColor(0, 20), QColor(Qt::red)); // no frame: the picture reaches the edge
}

TEST_F(ItemGrid, WindowIsAToolWindowAsLargeAsItsGridUnderTheToolbar)
{
    ShellState state;
    buildToolbarStandIn(state, {566, 47});
    state.windows.equipForm = std::make_unique<ui_zb>(equip);
    equipFormInitialize(*state.windows.equipForm, *state.windows.mainWindow);
    QDialog& window = *state.windows.equipForm;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    EXPECT_EQ(window.pos(), QPoint(0, 47));
    EXPECT_EQ(window.size(), QSize(500, 500));
    EXPECT_EQ(namedChild<QLabel>(window, "from_kj").geometry(), QRect(0, 0, 500, 500));
    EXPECT_EQ(window.windowType(), Qt::Tool);
    EXPECT_EQ(window.windowFlags() & ~Qt::WindowType_Mask, Qt::WindowMaximizeButtonHint | Qt::WindowStaysOnTopHint |
                                                               Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    EXPECT_TRUE(window.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(window.cursor().shape(), Qt::PointingHandCursor);
}

} // namespace
