#pragma once
// The one failure of the game data: a fetch, a feed's content, a download or a cached picture
// that cannot be used. The message says what failed; start-up reports it and stops.

#include <stdexcept>
#include <string>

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

// A body that cannot be read, which came with a status other than success: the host's error page,
// say, as opposed to a broken feed. It names the address and the status.
class AnswerError : public FeedError {
public:
    AnswerError(const std::string& why, std::string address, long answered)
        : FeedError("HTTP " + std::to_string(answered) + " " + address + ": " + why),
          url(std::move(address)),
          status(answered)
    {
    }

    const std::string url;
    const long status;
};
