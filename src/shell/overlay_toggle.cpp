#include "shell/overlay_toggle.h"

#include "common/diag.h"
#include "shell/global_key.h"

#include <QApplication>

void OverlayToggle::toggle()
{
    if (m_hidden) {
        for (const QPointer<QWidget>& window : m_shown)
            if (window)
                window->show();
        m_shown.clear();
        m_hidden = false;
        return;
    }
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // A tooltip or a menu goes by itself; only the overlay's own windows count.
        const Qt::WindowType type = window->windowType();
        if (window->isVisible() && type != Qt::ToolTip && type != Qt::Popup)
            m_shown.emplace_back(window);
    }
    for (const QPointer<QWidget>& window : m_shown)
        window->hide();
    m_hidden = true;
}

std::unique_ptr<GlobalKey> connectToggleKey(const std::optional<QKeySequence>& key, OverlayToggle& toggle)
{
    if (!key)
        return nullptr; // the settings said why
    std::string failure;
    std::unique_ptr<GlobalKey> grabbed = grabGlobalKey(*key, failure);
    if (!grabbed) {
        diag::log("热键不可用 " + key->toString().toStdString() + " " + failure);
        return nullptr;
    }
    QObject::connect(grabbed.get(), &GlobalKey::pressed, grabbed.get(), [&toggle] { toggle.toggle(); });
    return grabbed;
}
