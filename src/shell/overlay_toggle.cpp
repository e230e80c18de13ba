#include "shell/overlay_toggle.h"

#include "common/diag.h"
#include "shell/global_key.h"
#include "shell/overlay_window.h"

#include <QApplication>
#include <QEvent>
#include <QWindow>

namespace {

// A window manager that frames windows can leave Qt with the frame's inner place for a window
// shown again (0,0) while the window stands where it was: once the window is on the screen, its
// own place is given to it again, which also makes Qt read the true one back.
class PlaceOnceExposed final : public QObject {
public:
    PlaceOnceExposed(QWidget& window, QPoint place) : QObject(&window), m_window(window), m_place(place) {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && m_window.windowHandle()->isExposed()) {
            if (m_window.pos() != m_place)
                m_window.move(m_place);
            deleteLater();
        }
        return false;
    }

private:
    QWidget& m_window;
    QPoint m_place;
};

} // namespace

void OverlayToggle::toggle()
{
    if (m_hidden) {
        for (const Hidden& hidden : m_shown)
            if (hidden.window) {
                hidden.window->show();
                hidden.window->windowHandle()->installEventFilter(new PlaceOnceExposed(*hidden.window, hidden.place));
            }
        m_shown.clear();
        m_hidden = false;
        return;
    }
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && isOverlayWindow(*window))
            m_shown.push_back({window, window->pos()});
    for (const Hidden& hidden : m_shown)
        hidden.window->hide();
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
