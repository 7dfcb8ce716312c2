/*
 * Asks a time server for the time over UDP without holding up the frame. begin_fetch starts a
 * detached thread that looks up the host, sends one request and puts the outcome in a shared
 * exchange; before_frame collects it, or gives up at the deadline, and wait does the same while
 * blocking. A random number sent with the request ties the reply to it. Either way the fetch ends
 * in end_fetch, with a time or with null.
 */
#include "engine/services/SntpClient.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <random>
#include <thread>

#include "engine/core/Log.h"

namespace fh {

namespace {

using steady = std::chrono::steady_clock;

// The NTP header without extensions: the size of our request and the least accepted for a reply.
constexpr std::size_t packet_size = 48;
constexpr std::int64_t ntp_to_unix_s = 2208988800;  // 1900-01-01 to 1970-01-01

// NTP fields are big-endian, so bytes are assembled by shifting, whatever the machine's own order.
std::uint64_t read_u64(const unsigned char* p) {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v = v << 8 | p[i];
    return v;
}

void write_u64(unsigned char* p, std::uint64_t v) {
    for (int i = 7; i >= 0; --i, v >>= 8) p[i] = static_cast<unsigned char>(v);
}

std::string seconds_text(float s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g s", static_cast<double>(s));
    return buf;
}

}  // namespace

// What a fetch's thread and the frame share. The thread owns a reference too, so a
// client that goes first leaves it nothing dangling.
struct SntpExchange {
    std::mutex mutex;
    std::condition_variable changed;
    bool finished = false;
    bool ok = false;
    std::int64_t unix_ms = 0;
    std::string problem;
    int wake[2] = {-1, -1};  // a pipe: a byte ends the thread's wait early

    // Runs when the last owner lets go, so the pipe is not closed while the thread may still poll
    // it.
    ~SntpExchange() {
        for (int fd : wake)
            if (fd >= 0) ::close(fd);
    }
    // The first outcome stands and later ones are dropped. The fields are written under the lock
    // together with finished, so a reader that sees finished sees the matching result.
    void finish(bool success, std::int64_t ms, std::string why) {
        {
            std::lock_guard lock(mutex);
            if (finished) return;
            finished = true;
            ok = success;
            unix_ms = ms;
            problem = std::move(why);
        }
        changed.notify_all();
    }
    // The byte is not read back, so the pipe stays readable and a cancel made before the thread
    // reaches poll still counts. The pipe is non-blocking, so the caller is not held up.
    void cancel() {
        if (wake[1] >= 0) {
            const char b = 0;
            [[maybe_unused]] ssize_t n = ::write(wake[1], &b, 1);
        }
    }
};

namespace {

// One request and its reply, on the fetch's own thread.
void exchange_with(std::shared_ptr<SntpExchange> ex, TimeServer server, steady::time_point deadline,
                   std::uint64_t nonce) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(server.port);
    // The lookup blocks and heeds neither the deadline nor the wake pipe. That is why before_frame
    // checks the deadline itself and the thread is detached.
    if (int rc = ::getaddrinfo(server.host.c_str(), port.c_str(), &hints, &found); rc != 0) {
        ex->finish(false, 0, std::string("cannot find the server: ") + ::gai_strerror(rc));
        return;
    }
    int sock = -1;
    std::string why = "no address to send to";
    // Takes the first address whose socket connects. Connecting UDP sends nothing, so a silent
    // server does not lead to the next address. If none works, why holds the last failure.
    for (addrinfo* a = found; a && sock < 0; a = a->ai_next) {
        sock = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (sock < 0) {
            why = std::string("cannot open a socket: ") + std::strerror(errno);
            continue;
        }
        // Connected: the kernel passes on only datagrams from this address.
        if (::connect(sock, a->ai_addr, a->ai_addrlen) != 0) {
            why = std::string("cannot reach the server: ") + std::strerror(errno);
            ::close(sock);
            sock = -1;
        }
    }
    ::freeaddrinfo(found);
    if (sock < 0) {
        ex->finish(false, 0, why);
        return;
    }

    std::array<unsigned char, packet_size> request{};
    request[0] = 0 << 6 | 4 << 3 | 3;  // no leap warning, version 4, mode 3 (client)
    // Bytes 40 to 47 are the transmit timestamp. A server copies them into the reply's originate
    // field, bytes 24 to 31, where check_reply compares them; no real clock value is needed.
    write_u64(&request[40], nonce);
    const steady::time_point sent_at = steady::now();
    if (::send(sock, request.data(), request.size(), 0) != static_cast<ssize_t>(request.size())) {
        ex->finish(false, 0, std::string("cannot send the request: ") + std::strerror(errno));
        ::close(sock);
        return;
    }

    std::array<unsigned char, 512> reply{};
    for (;;) {
        // Worked out anew on each pass, so interrupted waits do not extend the deadline. Less than
        // a whole millisecond left rounds to 0 and counts as expired.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - steady::now()).count();
        if (left <= 0) {
            ex->finish(false, 0, "no answer");
            break;
        }
        pollfd fds[2] = {{sock, POLLIN, 0}, {ex->wake[0], POLLIN, 0}};
        const int ready = ::poll(fds, 2, static_cast<int>(left));
        if (ready < 0 && errno != EINTR) {
            ex->finish(false, 0, std::string("cannot wait for the answer: ") + std::strerror(errno));
            break;
        }
        // Tested before the socket, so a cancel wins over a reply that arrives with it.
        if (fds[1].revents) {
            ex->finish(false, 0, "cancelled");
            break;
        }
        // POLLERR is let through too, so that recv can fetch the socket's error for the message.
        if (ready <= 0 || !(fds[0].revents & (POLLIN | POLLERR))) continue;
        const ssize_t n = ::recv(sock, reply.data(), reply.size(), 0);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            ex->finish(false, 0, std::string("no answer: ") + std::strerror(errno));
            break;
        }
        std::uint64_t transmit = 0;
        std::string problem = SntpClient::check_reply(reply.data(), static_cast<std::size_t>(n), nonce, transmit);
        if (!problem.empty()) {
            ex->finish(false, 0, problem);
            break;
        }
        const auto round_trip =
            std::chrono::duration_cast<std::chrono::milliseconds>(steady::now() - sent_at).count();
        // The server's stamp is older by the trip back, taken as half the round trip: after 80 ms,
        // 40 ms are added. The steady clock keeps this free of changes to the system's time.
        ex->finish(true, SntpClient::ntp_to_unix_ms(transmit) + round_trip / 2, "");
        break;
    }
    ::close(sock);
}

}  // namespace

// Accepts host, host:port, [v6] and [v6]:port. Text with more than one colon and no brackets, such
// as a::b, is taken whole as an IPv6 host without a port. On failure error says why; on success it
// is left untouched.
std::optional<TimeServer> TimeServer::parse(std::string_view text, std::string& error) {
    TimeServer s;
    std::string_view host = text, port;
    if (!text.empty() && text.front() == '[') {
        const size_t close = text.find(']');
        if (close == std::string_view::npos) {
            error = "an IPv6 address in [ ] has no closing ]";
            return std::nullopt;
        }
        host = text.substr(1, close - 1);
        std::string_view rest = text.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') {
                error = "expected :PORT after ]";
                return std::nullopt;
            }
            port = rest.substr(1);
            if (port.empty()) {
                error = "the port after : is empty";
                return std::nullopt;
            }
        }
    } else if (const size_t colon = text.find(':'); colon != std::string_view::npos && text.rfind(':') == colon) {
        host = text.substr(0, colon);
        port = text.substr(colon + 1);
        if (port.empty()) {
            error = "the port after : is empty";
            return std::nullopt;
        }
    }
    if (host.empty()) {
        error = "no server name";
        return std::nullopt;
    }
    for (char c : host)
        if (static_cast<unsigned char>(c) <= ' ' || c == '/' || c == '\x7f') {
            error = "the server name holds a space, a control character or /";
            return std::nullopt;
        }
    s.host = std::string(host);
    // Without a port in the text, the TimeServer's default stays.
    if (!port.empty()) {
        unsigned value = 0;
        auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
        // from_chars stops at the first character that is no digit, so 12x parses as 12 and only
        // the end check refuses it. Values too large for unsigned are caught by ec, and 70000 by
        // the range.
        if (ec != std::errc() || end != port.data() + port.size() || value < 1 || value > 65535) {
            error = "the port is not a number from 1 to 65535";
            return std::nullopt;
        }
        s.port = static_cast<std::uint16_t>(value);
    }
    return s;
}

// Puts the brackets back around a host with colons, so parse can read the result again.
std::string TimeServer::text() const {
    const bool v6 = host.find(':') != std::string::npos;
    return (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

SntpClient::SntpClient(TimeServer server, float timeout_s) : server_(std::move(server)), timeout_s_(timeout_s) {}

// Does not wait for the thread, which keeps its own reference to the exchange; one still in a name
// lookup ends after that returns.
SntpClient::~SntpClient() {
    if (exchange_) exchange_->cancel();
}

// Returns an empty string for a usable reply; only then may transmit be used. The first byte packs
// leap (2 bits), version (3) and mode (3): 36 means leap 0, version 4, mode 4.
std::string SntpClient::check_reply(const unsigned char* data, std::size_t size, std::uint64_t sent,
                                    std::uint64_t& transmit) {
    // Must come first: the checks below read fixed offsets up to byte 47.
    if (size < packet_size) return "the reply is too short (" + std::to_string(size) + " bytes)";
    const int leap = data[0] >> 6;
    const int mode = data[0] & 7;
    const int stratum = data[1];
    if (mode != 4) return "the reply is not a server's (mode " + std::to_string(mode) + ")";
    if (stratum == 0) {
        // A kiss-o'-death: the reference id holds four letters saying why.
        std::string code;
        // Only capital letters are kept, as the code goes into the log.
        for (int i = 12; i < 16; ++i)
            if (data[i] >= 'A' && data[i] <= 'Z') code += static_cast<char>(data[i]);
        return "the server refused (stratum 0" + (code.empty() ? std::string() : ", " + code) + ")";
    }
    if (stratum > 15) return "the server is not synchronised (stratum " + std::to_string(stratum) + ")";
    if (leap == 3) return "the server's clock is not synchronised (leap indicator alarm)";
    if (read_u64(data + 24) != sent) return "the reply does not answer our request (originate timestamp differs)";
    transmit = read_u64(data + 40);
    if (transmit == 0) return "the reply has no transmit timestamp";
    return "";
}

// The upper 32 bits are seconds, the lower 32 a binary fraction: a fraction of 0x80000000 gives
// 500 ms.
std::int64_t SntpClient::ntp_to_unix_ms(std::uint64_t timestamp) {
    std::int64_t seconds = static_cast<std::int64_t>(timestamp >> 32);
    // The 32-bit count wraps in 2036, so a clear top bit is read as the next era: second 0 becomes
    // 4294967296, which is Unix time 2085978496.
    if (!(seconds & 0x80000000)) seconds += std::int64_t{1} << 32;  // 2036 and later
    const std::int64_t ms = static_cast<std::int64_t>(((timestamp & 0xffffffffu) * 1000) >> 32);
    return (seconds - ntp_to_unix_s) * 1000 + ms;
}

// Each fetch gets an exchange of its own, so a late thread from an earlier fetch cannot write into
// this one.
void SntpClient::begin_fetch() {
    auto ex = std::make_shared<SntpExchange>();
    if (::pipe2(ex->wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        exchange_.reset();
        fail(std::string("cannot start a fetch: ") + std::strerror(errno));
        return;
    }
    std::random_device random;
    // Zero is drawn again, because a reply with a blank originate field would match it.
    std::uint64_t nonce = 0;
    while (nonce == 0) nonce = std::uint64_t{random()} << 32 | random();
    // Thread and frame share this one deadline, so the time spent on the name lookup counts too.
    deadline_ = steady::now() + std::chrono::milliseconds(static_cast<long>(timeout_s_ * 1000));
    exchange_ = ex;
    // The arguments are copied into the thread, so it does not touch the client.
    std::thread(exchange_with, ex, server_, deadline_, nonce).detach();
}

void SntpClient::before_frame(float) {
    if (!exchange_) return;
    bool finished, ok;
    std::int64_t ms;
    std::string problem;
    {
        // Held just long enough to copy; the thread does its network work without this lock.
        std::lock_guard lock(exchange_->mutex);
        finished = exchange_->finished;
        ok = exchange_->ok;
        ms = exchange_->unix_ms;
        problem = exchange_->problem;
    }
    if (!finished) {
        if (steady::now() < deadline_) return;
        exchange_->cancel();  // a name lookup may still hold the thread; its answer is not wanted
        problem = "no answer";
    }
    // Dropped before the outcome is reported, so a fetch begun in response would not be wiped out
    // here.
    exchange_.reset();
    if (!ok || !finished) {
        // Thread and frame can each notice the timeout. Giving both the same wording lets fail
        // recognise a repeat.
        if (problem == "no answer") problem += " within " + seconds_text(timeout_s_);
        fail(problem);
        return;
    }
    last_problem_.clear();
    // Rounds down for times before 1970 as well: -1 ms gives second -1, where plain division would
    // give 0.
    const std::int64_t seconds = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
    const NetworkTime time = NetworkTime::from_unix(seconds);
    // Logs the first success, and the first after a failure, since fail clears the flag.
    if (!said_connected_) {
        said_connected_ = true;
        log_line("time service: " + server_.text() + " says " + time.text());
    }
    end_fetch(&time);
}

// Blocks until the thread finishes or the deadline passes, then delivers the outcome through
// before_frame on the calling thread. Returns at once when no fetch is under way.
void SntpClient::wait() {
    if (!exchange_) return;
    {
        std::unique_lock lock(exchange_->mutex);
        // The condition is tested before sleeping, so a result that came in earlier is not missed.
        exchange_->changed.wait_until(lock, deadline_, [&] { return exchange_->finished; });
    }
    before_frame(0);
    if (exchange_) {  // woken at the deadline by a hair early: the fetch has timed out
        exchange_->cancel();
        exchange_.reset();
        fail("no answer within " + seconds_text(timeout_s_));
    }
}

void SntpClient::fail(const std::string& problem) {
    said_connected_ = false;
    const std::string line = "time service: " + server_.text() + ": " + problem;
    // The same problem on repeated fetches is logged once; a success or a different problem makes
    // it news again.
    if (line != last_problem_) {
        last_problem_ = line;
        log_line(line);
    }
    // Null stands for failure, and it is reported even when the log line was held back.
    end_fetch(nullptr);
}

}  // namespace fh
