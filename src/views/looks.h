#pragma once
// The looks that recur in the windows' style sheets, written once. Each function gives a value or
// a whole rule; windows compose their sheets from them.

#include <QString>

#include <string_view>

class QWidget;

namespace look {

// How thick the dark scroll bars are, down and across.
inline constexpr int scrollBarThickness = 10;

// The font family of every text a style sheet sets.
inline const QString fontFamily = QStringLiteral("微软雅黑");
// What draws the family's texts where it is missing (Linux, and the Windows package's tests under
// Wine): the Chinese in its simplified forms, where outside a Chinese locale fontconfig falls back
// on a face that draws them in their Japanese ones.
inline const QString fontFamilyStandIn = QStringLiteral("Noto Sans CJK SC");
// Makes the stand-in the family's substitute; once the application is made, before any text.
void substituteFontFamily();

QString darkColour(); // rgb(22,26,32)
QString darkFill(); // the dark colour at 200 of 255 opacity
QString goldGradient();
QString hoverRing();
// The plain gold of thin frames: the keyword box, the selected lineup row and strip card.
QString thinGold();

// The grey of a box's placeholder text, which Qt would draw in the text colour. Call it once the
// box is in its window, whose style sheet is set.
void greyPlaceholder(QWidget& box);

// The colour of a champion's cost, from its price compared as text.
QString costColour(std::string_view price);
// 1 px solid border in the cost colour with the given corner radius (declarations only).
QString costFrame(std::string_view price, int radius);

// The grey of the guide panels' descriptions, readable on the dark colour (at least 4.5:1).
QString descriptionText();
// The corner radius of every tooltip's frame.
inline constexpr int tooltipRadius = 10;
// The text colour of every tooltip, light on the dark tooltip background.
QString tooltipText();
// "QToolTip{...}": gold border, dark background, light text, rounded.
QString tooltipFrame(int paddingPx = 4);
// "QPushButton{...} QPushButton:hover{...}".
QString goldButton();
// The table rule and its pane.
QString darkTable();
// A selected cell framed in thin gold on no background of its own, instead of Qt's blue: a strip card.
QString goldSelection();
// Selected cells drawn exactly as unselected ones, for a table whose rows are framed as a whole
// (frameSelectedRows, views/row_frame.h): a lineup row.
QString unmarkedSelection();
// The scroll bars, down and across, black with a picture handle.
QString darkScrollBar(const QString& handlePicture);

// The shared sheet of a guide panel: the window rule selected by its object name (left and
// bottom edges only, on the dark background), Title and Doc labels, the dark scroll bar of its
// column, optionally the JB labels and the tooltip frame.
struct GuidePanelLook {
    QString windowObjectName;
    bool jbLabels = false;
    bool tooltips = true;
};
QString guidePanel(const GuidePanelLook& panel);

} // namespace look
