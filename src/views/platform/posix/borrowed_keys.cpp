#include "views/borrowed_keys.h"

#include <QWidget>

// The X server sends every key to the grabbing window; the game keeps the input focus.
struct BorrowedKeys::Native {};

BorrowedKeys::BorrowedKeys(QWidget& receiver) : m_receiver(receiver) {}

BorrowedKeys::~BorrowedKeys() = default;

void BorrowedKeys::take()
{
    m_receiver.grabKeyboard();
}

void BorrowedKeys::giveBack()
{
    m_receiver.releaseKeyboard();
}
