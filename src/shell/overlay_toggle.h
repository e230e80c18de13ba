#pragma once
// Hiding the whole overlay and bringing back exactly what was shown, for the toggle key.

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class OverlayToggle {
public:
    // The first call hides every visible window of the program; the next one shows exactly those
    // again (the ones that still exist), and so on.
    void toggle();
    bool hidden() const { return m_hidden; }

private:
    struct Hidden {
        QPointer<QWidget> window;
        QPoint place; // where the program had it, given back when it is shown again
    };
    std::vector<Hidden> m_shown; // what the last hiding hid, in stacking order
    bool m_hidden = false;
};

class GlobalKey;
class QKeySequence;

// Takes the toggle key for the toggle; nothing, and one log line, when there is no key or it
// cannot be had. The program then runs without it.
std::unique_ptr<GlobalKey> connectToggleKey(const std::optional<QKeySequence>& key, OverlayToggle& toggle);
