#pragma once
// What the four guide panels share: a frameless tool window that stays above the game, a column
// of widgets with a spacing of 2 px, and the Title and Doc labels that the guide panel look styles.

#include "views/qt_text.h"

#include <QDialog>
#include <QString>

#include <string_view>

class QLabel;
class QVBoxLayout;

// A label named Title (white, 12 pt) or Doc (grey, 10 pt, words wrapped); both take rich text
// when the text holds markup.
QLabel* titleLabel(const QString& text, QWidget* parent = nullptr);
QLabel* docLabel(const QString& text, QWidget* parent = nullptr);

// The base of the guide panels: the window and its column; each panel fills the column and sets
// its own sheet and widths. The column scrolls down, with the dark scroll bar, in a panel capped
// lower than its content.
class GuidePanel : public QDialog {
    Q_OBJECT

public:
    // The height the panel's content needs at its width.
    int contentHeight() const;
    // The panel as tall as its content, or `room` when that is less; the rest scrolls.
    void fitHeight(int room);

protected:
    GuidePanel(const QString& objectName, QWidget* parent);

    QVBoxLayout* column() const { return m_column; }

    // A translucent window paints no background of its own: the sheet's border and background
    // of the panel window are drawn here.
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* m_column;
    class ColumnScroll* m_scroll;
};
