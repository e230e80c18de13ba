#pragma once
// What the engine has to tell the player beyond the log: a part of the program's folder that
// auto-buy needs and cannot find, or auto-buy stopping in the middle of a game. A program started
// from Explorer has no console, so these go to whoever subscribes: the start-up box, a tray icon.

#include <functional>
#include <mutex>
#include <string>
#include <vector>

// The subscribers of the engine's notices. Thread-safe; a subscriber is called on the thread that
// says the notice (the GUI thread at start-up, the shop watcher's thread later), so one that
// touches widgets must pass the text on to its own thread.
class PlayerNotices {
public:
    using Subscriber = std::function<void(const std::string& text)>;

    void subscribe(Subscriber subscriber)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_subscribers.push_back(std::move(subscriber));
    }

    void say(const std::string& text) const
    {
        std::vector<Subscriber> subscribers;
        {
            std::lock_guard<std::mutex> hold(m_lock);
            subscribers = m_subscribers;
        }
        for (const Subscriber& subscriber : subscribers)
            subscriber(text);
    }

private:
    mutable std::mutex m_lock;
    std::vector<Subscriber> m_subscribers;
};
