#include "views/looks.h"

#include <QFont>
#include <QPalette>
#include <QWidget>

namespace look {

QString darkColour()
{
    return QStringLiteral("rgb(22,26,32)");
}

QString darkFill()
{
    return QStringLiteral("rgba(22,26,32,200)");
}

QString goldGradient()
{
    return QStringLiteral("qconicalgradient(cx:0, cy:0, angle:135, stop:0 rgba(255, 255, 0, 69), "
                          "stop:0.375 rgba(255, 255, 0, 69), stop:0.423533 rgba(251, 255, 0, 145), "
                          "stop:0.45 rgba(247, 255, 0, 208), stop:0.477581 rgba(255, 244, 71, 130), "
                          "stop:0.518717 rgba(255, 218, 71, 130), stop:0.55 rgba(255, 255, 0, 255), "
                          "stop:0.57754 rgba(255, 203, 0, 130), stop:0.625 rgba(255, 255, 0, 69), "
                          "stop:1 rgba(255, 255, 0, 69))");
}

QString hoverRing()
{
    return QStringLiteral("qradialgradient(spread:pad, cx:0.5, cy:0.5, radius:0.5, fx:0.5, fy:0.5, "
                          "stop:0 rgba(0, 0, 0, 255), stop:0.19397 rgba(0, 0, 0, 255), "
                          "stop:0.202312 rgba(122, 97, 0, 255), stop:0.495514 rgba(76, 58, 0, 255), "
                          "stop:0.504819 rgba(255, 255, 255, 255), stop:0.79 rgba(255, 255, 255, 255), "
                          "stop:1 rgba(255, 158, 158, 255))");
}

QString thinGold()
{
    return QStringLiteral("#DDB96A");
}

void greyPlaceholder(QWidget& box)
{
    // After the style sheet's polish, which would set the hint to the text colour again.
    box.ensurePolished();
    QPalette palette = box.palette();
    palette.setColor(QPalette::PlaceholderText, QColor(150, 150, 150));
    box.setPalette(palette);
}

QString costColour(std::string_view price)
{
    if (price == "1")
        return QStringLiteral("#989898");
    if (price == "2")
        return QStringLiteral("#58B137");
    if (price == "3")
        return QStringLiteral("#3678C8");
    if (price == "4")
        return QStringLiteral("#C81FC8");
    return QStringLiteral("#FDBC03");
}

QString costFrame(std::string_view price, int radius)
{
    return QStringLiteral("border:1px solid %1;border-radius:%2px;").arg(costColour(price)).arg(radius);
}

QString descriptionText()
{
    return QStringLiteral("#A4A6A3");
}

void substituteFontFamily()
{
    QFont::insertSubstitution(fontFamily, fontFamilyStandIn);
}

QString tooltipText()
{
    return QStringLiteral("rgb(231, 231, 233)");
}

QString tooltipFrame(int paddingPx)
{
    return QStringLiteral("QToolTip{border:2px solid %1;background-color:%2;color:%3;padding:%4px;border-radius:%5px;}")
        .arg(goldGradient(), darkColour(), tooltipText())
        .arg(paddingPx)
        .arg(tooltipRadius);
}

QString goldButton()
{
    return QStringLiteral("QPushButton{color:%1;border:2px solid %1;background-color:%2;padding:4px;"
                          "border-radius:10px;font:bold 14pt \"%3\";}"
                          "QPushButton:hover{color:rgb(255, 255, 255);border:2px solid %4;}")
        .arg(goldGradient(), darkColour(), fontFamily, hoverRing());
}

QString darkTable()
{
    return QStringLiteral("QTableView{font:13px \"%1\";color:rgb(255, 255, 255);border:none;background-color:%2;}"
                          "QTableView::pane{font:13px \"%1\";color:rgb(255, 255, 255);border:none;}")
        .arg(fontFamily, darkFill());
}

QString goldSelection()
{
    return QStringLiteral("QTableView{selection-background-color:transparent;}"
                          "QTableView::item:selected{background:transparent;border:1px solid %1;}")
        .arg(thinGold());
}

QString unmarkedSelection()
{
    // No border and no box: a rule with either would shrink the selected cells' contents, so that
    // a name wraps and the cell widgets shift as the row is selected.
    return QStringLiteral("QTableView{selection-background-color:transparent;selection-color:rgb(255, 255, 255);}"
                          "QTableView::item:selected{background:transparent;}");
}

QString darkScrollBar(const QString& handlePicture)
{
    // The same look across as down: a bar drawn without it is Qt's light default.
    return QStringLiteral("QScrollBar:vertical{background:rgb(0, 0, 0);width:%2px;}"
                          "QScrollBar:horizontal{background:rgb(0, 0, 0);height:%2px;}"
                          "QScrollBar::handle{border-image:url(%1);border:none;border-radius:5px;}"
                          "QScrollBar::handle:hover{border-image:url(%1);}"
                          "QScrollBar::add-page,QScrollBar::sub-page{background:none;}"
                          // No arrow buttons at the ends: without these rules Qt draws its white bevelled ones.
                          "QScrollBar::add-line,QScrollBar::sub-line{width:0px;height:0px;border:none;background:none;}"
                          "QScrollBar::up-arrow,QScrollBar::down-arrow,QScrollBar::left-arrow,QScrollBar::right-arrow"
                          "{width:0px;height:0px;background:none;}")
        .arg(handlePicture)
        .arg(scrollBarThickness);
}

QString guidePanel(const GuidePanelLook& panel)
{
    // Every panel is opaque over the game.
    QString sheet = QStringLiteral("#%1{border-left:1px solid rgb(185, 185, 185);"
                                   "border-bottom:1px solid rgb(185, 185, 185);background-color:%2;}")
                        .arg(panel.windowObjectName, darkColour());
    sheet += QStringLiteral("QLabel#Title{color:#FFFFFF;background-color:%1;font:bold 12pt \"%2\";}"
                            "QLabel#Doc{color:%3;background-color:%1;font:bold 10pt \"%2\";}")
                 .arg(darkFill(), fontFamily, descriptionText());
    // The column scrolls inside the panel's own background.
    sheet += QStringLiteral("#panelScroll,#panelColumn{background:transparent;}") +
             darkScrollBar(QStringLiteral("data/img/Center.png"));
    if (panel.jbLabels)
        sheet += QStringLiteral("QLabel#JB{color:#FFFFFF;background-color:%1;font:bold 10pt \"%2\";}")
                     .arg(darkFill(), fontFamily);
    if (panel.tooltips)
        sheet += tooltipFrame();
    return sheet;
}

} // namespace look
