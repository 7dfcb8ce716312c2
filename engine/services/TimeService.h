#pragma once
// Internet time: what the daily calendar judges days by, never the device clock.
// A service of the scene set: scripts find it with world().find_system<TimeService>().
// Implementations: SntpClient (desktop and runner) and FakeTimeService (tests, console).
//
// The connection flag is true while the last fetch succeeded. A fetch is waitable:
//   auto f = time->fetch();
//   WaitUntil fetched = until(f);  // named: GCC mishandles a temporary in a co_await
//   co_await fetched;              // then f->done(); f->succeeded()
// and its results (current()) are the moment the server reported, in UTC.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/World.h"

namespace fh {

// A moment in UTC, to the second.
struct NetworkTime {
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0;

    static NetworkTime from_unix(std::int64_t seconds);
    // "2026-12-25T10:00:00Z"; nothing when the text is not such a moment.
    static std::optional<NetworkTime> parse(std::string_view text);
    // Nothing when the components form no valid date and time.
    std::optional<std::int64_t> to_unix() const;

    std::string text() const;  // "2026-12-25T10:00:00Z"
    // Month, day and year digits one after another, read as one number: 12252026.
    int date() const;
    bool operator==(const NetworkTime&) const = default;
};

class TimeFetch {
public:
    bool done() const { return done_; }
    bool succeeded() const { return succeeded_; }

private:
    friend class TimeService;
    bool done_ = false;
    bool succeeded_ = false;
};

class TimeService : public System {
public:
    ~TimeService() override;

    bool connected() const { return connected_; }
    // Starts a fetch, or joins the one under way.
    std::shared_ptr<const TimeFetch> fetch();
    bool fetching() const { return pending_ != nullptr; }
    // The results of the last successful fetch; all zero before one.
    const NetworkTime& current() const { return current_; }

protected:
    // Starts the work of a fetch; the implementation ends it with end_fetch.
    virtual void begin_fetch() = 0;
    // Ends the fetch under way: with a time it succeeded, without one it failed.
    void end_fetch(const NetworkTime* time);
    void set_state(bool connected, const NetworkTime& time) {
        connected_ = connected;
        current_ = time;
    }

private:
    bool connected_ = false;
    NetworkTime current_;
    std::shared_ptr<TimeFetch> pending_;
};

}  // namespace fh
