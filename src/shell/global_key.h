#pragma once
// One key that reaches the program while any program has the focus (the game, mostly): a key grab
// on X11, a system-wide hot key on Windows. The platform part lives in platform/<name>/, picked by
// CMake.

#include <QKeySequence>
#include <QObject>

#include <memory>
#include <string>

class GlobalKey : public QObject {
    Q_OBJECT
public:
    ~GlobalKey() override = default;

signals:
    // Once per press; holding the key down does not repeat it.
    void pressed();
};

// Takes the key for the program until the object is destroyed; on the GUI thread, after the Qt
// application exists. Nothing, and why in `failure`, when the key cannot be had: another program
// holds it, the keyboard has no such key, or there is no desktop to take it from.
std::unique_ptr<GlobalKey> grabGlobalKey(const QKeySequence& key, std::string& failure);
