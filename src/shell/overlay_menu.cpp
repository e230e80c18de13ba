#include "shell/overlay_menu.h"

#include "shell/overlay_controls.h"
#include "views/looks.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>
#include <functional>

namespace {

QString percent(double value)
{
    return QStringLiteral("%1 %").arg(qRound(value * 100));
}

bool same(double a, double b)
{
    return std::abs(a - b) < 0.001;
}

// Every child of the toolbar sends its right-click up here: the buttons have no menu of their own.
class RightClickMenu : public QObject {
public:
    RightClickMenu(QWidget& toolbar, QMenu& menu) : QObject(&toolbar), m_menu(menu) {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::ContextMenu)
            return false;
        m_menu.popup(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }

private:
    QMenu& m_menu;
};

// The overlay's dark colour with gold text and a gold rim, as its buttons; the submenus take it too.
QString menuLook()
{
    return QStringLiteral("QMenu { background: %1; color: rgb(232,200,114); border: 1px solid rgb(200,150,30); "
                          "font-family: \"%2\"; font-size: 10pt; font-weight: 75; padding: 4px 0; }"
                          "QMenu::item { padding: 5px 28px 5px 26px; }"
                          "QMenu::item:selected { background: rgb(70,54,18); color: white; }"
                          "QMenu::separator { height: 1px; background: rgb(120,94,30); margin: 4px 10px; }")
        .arg(look::darkColour(), look::fontFamily);
}

} // namespace

QList<double> wholeWindowScales(const OverlayControls& controls)
{
    const ShellWindows& windows = controls.state().windows;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double started = controls.choices().startedScale;
    int width = windows.mainWindow ? windows.mainWindow->width() : 0;
    if (windows.straForm)
        width += windows.straForm->width();
    // Sizes are logical pixels, the same at every scale; the screen holds fewer of them the larger
    // the scale: its width at the running scale times that scale, divided by the new one.
    const double room = screen ? screen->availableGeometry().width() * started : 0;
    QList<double> scales;
    for (const double scale : {1.0, 1.25, 1.5, 1.75, 2.0})
        if (scale == 1.0 || width * scale <= room)
            scales.push_back(scale);
    return scales;
}

OverlayMenu::OverlayMenu(OverlayControls& controls) : m_controls(controls)
{
    setObjectName(QStringLiteral("overlayMenu"));
    setStyleSheet(menuLook());
    m_showHide = addAction(QStringLiteral("显示/隐藏"), &controls, &OverlayControls::toggleOverlay);
    m_showHide->setObjectName(QStringLiteral("menuShowHide"));
    m_lock = addAction(QStringLiteral("锁定位置"), &controls, &OverlayControls::setLocked);
    m_lock->setObjectName(QStringLiteral("menuLock"));
    m_lock->setCheckable(true);
    m_opacity = choiceMenu(QStringLiteral("透明度"), "menuOpacity");
    m_scale = choiceMenu(QStringLiteral("缩放"), "menuScale");
    m_clickThrough = addAction(QStringLiteral("攻略面板点击穿透"), &controls, &OverlayControls::setClickThrough);
    m_clickThrough->setObjectName(QStringLiteral("menuClickThrough"));
    m_clickThrough->setCheckable(true);
    addSeparator();
    addAction(QStringLiteral("设置…"), &controls, &OverlayControls::openSettings)
        ->setObjectName(QStringLiteral("menuSettings"));
    addAction(QStringLiteral("退出"), &controls, &OverlayControls::quit)->setObjectName(QStringLiteral("menuQuit"));
    connect(this, &QMenu::aboutToShow, this, &OverlayMenu::refresh);
    refresh();
}

QMenu* OverlayMenu::choiceMenu(const QString& title, const char* objectName)
{
    QMenu* menu = addMenu(title);
    menu->setObjectName(QString::fromLatin1(objectName));
    return menu;
}

void OverlayMenu::refresh()
{
    const std::optional<QKeySequence>& key = m_controls.choices().toggleKey;
    m_showHide->setText(key ? QStringLiteral("显示/隐藏 (%1)").arg(key->toString(QKeySequence::NativeText))
                            : QStringLiteral("显示/隐藏"));
    m_lock->setChecked(m_controls.state().layout.locked);
    m_clickThrough->setChecked(m_controls.clickThrough());

    // The two lists are built again: the scales that fit depend on the toolbars' sizes.
    fillChoices(*m_opacity, menuOpacities, m_controls.state().layout.opacity,
        [this](double opacity) { m_controls.setOpacity(opacity); });
    fillChoices(*m_scale, wholeWindowScales(m_controls), m_controls.choices().scale,
        [this](double scale) { m_controls.setScale(scale); });
}

void OverlayMenu::fillChoices(
    QMenu& menu, const QList<double>& values, double current, const std::function<void(double)>& choose)
{
    menu.clear(); // its actions, and with them their places in the menu's one group
    auto* group = menu.findChild<QActionGroup*>();
    if (!group)
        group = new QActionGroup(&menu);
    for (const double value : values) {
        QAction* action = menu.addAction(percent(value), &m_controls, [choose, value] { choose(value); });
        action->setCheckable(true);
        action->setChecked(same(value, current));
        group->addAction(action);
    }
}

void openMenuOnRightClick(QWidget& toolbar, QMenu& menu)
{
    auto* filter = new RightClickMenu(toolbar, menu);
    toolbar.installEventFilter(filter);
    for (QWidget* child : toolbar.findChildren<QWidget*>())
        child->installEventFilter(filter);
}
