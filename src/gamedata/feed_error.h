#pragma once
// The one failure of the game data: a fetch, a feed's content, a download or a cached picture
// that cannot be used. The message says what failed; start-up reports it and stops.

#include <stdexcept>

class FeedError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A fetch that got no answer at all (no connection, a TLS error, a time-out): the network failed,
// not the feed. Only this lets a start fall back on the kept feeds.
class TransportError : public FeedError {
public:
    using FeedError::FeedError;
};
