#pragma once
// Keys for a window that never takes the input focus from the game: while the player works in it,
// the window takes the keys it handles (Delete, Ctrl+A) and its widget receives them as if it had
// the focus; afterwards the keys go to the game again. One implementation per platform: X11 grabs
// the whole keyboard through Qt; Windows registers the keys as hot keys of the window.

#include <memory>

class QWidget;

class BorrowedKeys {
public:
    explicit BorrowedKeys(QWidget& receiver); // receiver: the widget that gets the key events
    ~BorrowedKeys();
    BorrowedKeys(const BorrowedKeys&) = delete;
    BorrowedKeys& operator=(const BorrowedKeys&) = delete;

    void take();
    void giveBack(); // nothing when not taken

private:
    struct Native;
    QWidget& m_receiver;
    std::unique_ptr<Native> m_native;
};
