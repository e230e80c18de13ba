#pragma once
// The one menu of the overlay's handling, opened from the tray icon and by a right-click on either
// toolbar: 显示/隐藏, 锁定位置, 透明度, 缩放, 点击穿透, 设置…, 退出. Its check marks are read from the
// controls each time it opens, never kept apart from them.

#include <QList>
#include <QMenu>

#include <functional>

class OverlayControls;

// The opacities and scales the menu offers.
inline const QList<double> menuOpacities{1.0, 0.8, 0.6, 0.4};

// The scales at which the overlay's windows are still drawn whole on the primary screen: the two
// toolbars side by side within its width, measured at the running scale.
QList<double> wholeWindowScales(const OverlayControls& controls);

class OverlayMenu : public QMenu {
public:
    explicit OverlayMenu(OverlayControls& controls);

    // Sets every check mark and text from the controls; run whenever the menu is about to open.
    void refresh();

private:
    QMenu* choiceMenu(const QString& title, const char* objectName);
    // One checkable entry per value, the current one checked.
    void fillChoices(
        QMenu& menu, const QList<double>& values, double current, const std::function<void(double)>& choose);

    OverlayControls& m_controls;
    QAction* m_showHide;
    QAction* m_lock;
    QAction* m_clickThrough;
    QMenu* m_opacity;
    QMenu* m_scale;
};

// A right-click anywhere on the toolbar (its buttons included) opens the menu at the pointer.
void openMenuOnRightClick(QWidget& toolbar, QMenu& menu);
