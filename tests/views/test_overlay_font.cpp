// The overlay's Chinese in its simplified forms where its font family is missing, whatever
// language fontconfig is told to prefer: here Japanese, whose face draws 直, 骨 and 边 otherwise.

#include "views/looks.h"

#include <QApplication>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace {

// The families that draw the text in the overlay's family, run by run.
QStringList familiesDrawing(const QString& text)
{
    QFont font(look::fontFamily);
    font.setPixelSize(14);
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList families;
    for (const QGlyphRun& run : layout.glyphRuns())
        families << run.rawFont().familyName();
    return families;
}

TEST(OverlayFont, ChineseTextIsDrawnInTheSimplifiedForms)
{
    ASSERT_TRUE(
        familiesDrawing(QStringLiteral("直骨边")).contains(QStringLiteral("Noto Sans CJK JP"), Qt::CaseInsensitive))
        << "fontconfig prefers another face here; the check below proves nothing";
    look::substituteFontFamily();
    // One face for the whole text, Latin included; Qt names a substitute in small letters.
    const QStringList families = familiesDrawing(QStringLiteral("早期过渡 直骨边 12"));
    ASSERT_EQ(families.size(), 1) << families.join(", ").toStdString();
    EXPECT_EQ(families.front().compare(look::fontFamilyStandIn, Qt::CaseInsensitive), 0)
        << families.front().toStdString();
}

} // namespace

int main(int argc, char** argv)
{
    // Read once, when fontconfig loads its configuration at the first text.
    qputenv("FC_LANG", "ja");
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
