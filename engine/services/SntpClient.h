#pragma once
// The time service over the network: a simple NTP client (SNTP, RFC 4330) asking one
// server by UDP. A fetch runs on a thread of its own (the name lookup can block), so no
// frame waits for it; the frame only collects the answer. A reply counts only when it
// comes from the server asked (a connected socket), is a server's reply (mode 4), with
// stratum 1-15, no alarm leap indicator, our transmit timestamp as its originate
// timestamp and a non-zero transmit timestamp. Anything else, or no reply within the
// timeout, fails the fetch: one log line, and the same problem is not logged again
// until a fetch succeeds.
//
// The request's transmit timestamp is a random number, not the device clock: the
// device clock is never read, and the reply's time is the server's transmit time plus
// half the round trip (measured on the steady clock).

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/services/TimeService.h"

namespace fh {

struct SntpExchange;  // what a fetch's thread and the frame share

struct TimeServer {
    static constexpr std::string_view default_host = "pool.ntp.org";
    static constexpr std::uint16_t default_port = 123;

    std::string host{default_host};
    std::uint16_t port = default_port;

    // "HOST", "HOST:PORT" or "[IPV6]:PORT"; nothing, with the reason in error, otherwise.
    static std::optional<TimeServer> parse(std::string_view text, std::string& error);
    std::string text() const;  // "HOST:PORT"
};

class SntpClient : public TimeService {
public:
    static constexpr float default_timeout_s = 2.0f;

    explicit SntpClient(TimeServer server = {}, float timeout_s = default_timeout_s);
    ~SntpClient() override;

    const TimeServer& server() const { return server_; }
    float timeout_s() const { return timeout_s_; }

    // Collects the answer of the fetch under way, or fails it at its timeout.
    void before_frame(float unscaled_dt) override;
    // Blocks until the fetch under way has ended (at most its timeout); used once,
    // before the first scene, so that it can see the first fetch's answer.
    void wait();

    // What is wrong with a reply to a request sent with transmit timestamp `sent`, or
    // "" when it counts; then `transmit` is the server's transmit timestamp.
    static std::string check_reply(const unsigned char* data, std::size_t size, std::uint64_t sent,
                                   std::uint64_t& transmit);
    // An NTP timestamp (seconds since 1900, 32.32 fixed point) in Unix milliseconds;
    // seconds with the top bit clear are read as the era that begins in 2036.
    static std::int64_t ntp_to_unix_ms(std::uint64_t timestamp);

protected:
    void begin_fetch() override;

private:
    void fail(const std::string& problem);

    TimeServer server_;
    float timeout_s_;
    std::shared_ptr<SntpExchange> exchange_;  // the fetch under way
    std::chrono::steady_clock::time_point deadline_{};
    std::string last_problem_;  // logged; not logged again until a fetch succeeds
    bool said_connected_ = false;
};

}  // namespace fh
