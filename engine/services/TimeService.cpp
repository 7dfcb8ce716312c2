/*
 * Converts UTC moments between calendar fields, Unix seconds and text, and keeps the life cycle of
 * a fetch. fetch() makes one shared TimeFetch and hands the work to begin_fetch(). end_fetch()
 * stores the outcome, marks that object done and lets go of it, so the next fetch() starts afresh.
 * Callers asking in between share the pending object.
 */
#include "engine/services/TimeService.h"

#include <charconv>
#include <chrono>
#include <cstdio>

namespace fh {

namespace {

using namespace std::chrono;

constexpr std::int64_t seconds_per_day = 86400;

// from_chars alone would take a leading minus and stop quietly at a non-digit, so "-1" and "1x"
// are turned away first.
bool read_int(std::string_view s, int& out) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return std::from_chars(s.data(), s.data() + s.size(), out).ec == std::errc();
}

}  // namespace

NetworkTime NetworkTime::from_unix(std::int64_t seconds) {
    std::int64_t days = seconds / seconds_per_day;
    std::int64_t rest = seconds % seconds_per_day;
    // Division truncates toward zero: -1 gives day 0, rest -1, corrected to day -1, rest 86399,
    // which is 1969-12-31T23:59:59.
    if (rest < 0) {
        rest += seconds_per_day;
        --days;
    }
    const year_month_day ymd{sys_days{std::chrono::days{days}}};
    NetworkTime t;
    t.year = static_cast<int>(ymd.year());
    t.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    t.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

std::optional<NetworkTime> NetworkTime::parse(std::string_view s) {
    // YYYY-MM-DDTHH:MM:SSZ
    if (s.size() != 20 || s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' || s[16] != ':' || s[19] != 'Z')
        return std::nullopt;
    NetworkTime t;
    if (!read_int(s.substr(0, 4), t.year) || !read_int(s.substr(5, 2), t.month) || !read_int(s.substr(8, 2), t.day) ||
        !read_int(s.substr(11, 2), t.hour) || !read_int(s.substr(14, 2), t.minute) ||
        !read_int(s.substr(17, 2), t.second))
        return std::nullopt;
    // to_unix() serves as the validity check, so 2026-02-30 is refused here.
    if (!t.to_unix()) return std::nullopt;
    return t;
}

std::optional<std::int64_t> NetworkTime::to_unix() const {
    if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    const year_month_day ymd{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                             std::chrono::day{static_cast<unsigned>(day)}};
    if (!ymd.ok() || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    const std::int64_t days = sys_days{ymd}.time_since_epoch().count();
    return days * seconds_per_day + hour * 3600 + minute * 60 + second;
}

std::string NetworkTime::text() const {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02dZ", year, month, day, hour, minute, second);
    return buf;
}

int NetworkTime::date() const {
    // Nothing is padded: 5 January 2026 gives 152026.
    const std::string digits = std::to_string(month) + std::to_string(day) + std::to_string(year);
    int out = 0;
    if (std::from_chars(digits.data(), digits.data() + digits.size(), out).ec != std::errc()) return 0;
    return out;
}

TimeService::~TimeService() {
    // A waiter must not wait for a service that is gone.
    if (pending_) pending_->done_ = true;
}

std::shared_ptr<const TimeFetch> TimeService::fetch() {
    if (pending_) return pending_;
    pending_ = std::make_shared<TimeFetch>();
    // begin_fetch() may call end_fetch(), which empties pending_; this copy keeps the finished
    // fetch for the caller.
    std::shared_ptr<TimeFetch> mine = pending_;
    begin_fetch();  // may end the fetch at once
    return mine;
}

void TimeService::end_fetch(const NetworkTime* time) {
    // A failure clears the flag but keeps the last good time in current_.
    connected_ = time != nullptr;
    if (time) current_ = *time;
    if (!pending_) return;
    std::shared_ptr<TimeFetch> f = std::move(pending_);
    f->done_ = true;
    f->succeeded_ = time != nullptr;
}

}  // namespace fh
