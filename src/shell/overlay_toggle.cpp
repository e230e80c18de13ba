#include "shell/overlay_toggle.h"

#include "common/diag.h"
#include "shell/global_key.h"
#include "shell/overlay_window.h"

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
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && isOverlayWindow(*window))
            m_shown.emplace_back(window);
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
