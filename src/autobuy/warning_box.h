#pragma once
// The warning the shop watcher shows when it gives up on binding the game window.

#include <string>

// A modal warning without an owner window; warn returns when the user has dismissed it.
class WarningBox {
public:
    virtual ~WarningBox() = default;
    virtual void warn(const std::string& text, const std::string& caption) = 0;
};
