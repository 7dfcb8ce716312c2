/*
 * Plays a time server over a UDP loopback socket, one planned answer for each request. The
 * constructor binds the socket and starts a thread that works through the plan; the test reads
 * port() and points its client there. Each reply begins as a correct one and is then spoiled in a
 * single respect. The test thread and the server thread share the clock value, which is why it is
 * atomic, and the destructor joins the thread before the socket closes.
 */
#pragma once
// An SNTP server for tests, on 127.0.0.1: it answers each request with the next answer
// of its plan (right, late, wrong originate, stratum 0, ...), then stops listening.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

namespace fh::test {

// silent uses up a request without replying, and short_reply sends only the first 40 bytes of a
// correct answer.
enum class Answer { right, late, wrong_originate, stratum0, stratum16, alarm, client_mode, zero_transmit, short_reply, silent };

// Seconds from 1900 to 1970: 25567 days × 86400.
inline constexpr std::uint64_t ntp_from_unix = 2208988800ull;
inline constexpr std::uint64_t christmas_ntp = ntp_from_unix + 1798192800ull;  // 2026-12-25T10:00:00Z

// Answers one request per planned answer, in order, then stops.
class Responder {
public:
    explicit Responder(std::vector<Answer> plan, std::chrono::milliseconds late = std::chrono::milliseconds(600))
        : plan_(std::move(plan)), late_(late) {
        sock_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::bind(sock_, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        // No port was asked for, so the system picks a free one and getsockname reads it back.
        socklen_t len = sizeof a;
        ::getsockname(sock_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        timeval tv{5, 0};  // a test that goes wrong does not hang here
        ::setsockopt(sock_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        // Started last, when the socket is bound and has its timeout.
        thread_ = std::thread([this] { serve(); });
    }
    ~Responder() {
        ::shutdown(sock_, SHUT_RDWR);
        // Joined before the close, so the thread is not left using a closed descriptor.
        thread_.join();
        ::close(sock_);
    }
    std::uint16_t port() const { return port_; }
    // The server's clock, NTP seconds, for the answers from now on.
    void set_seconds(std::uint64_t ntp_seconds) { seconds_ = ntp_seconds; }

private:
    void serve() {
        for (Answer answer : plan_) {
            std::array<unsigned char, 48> in{};
            sockaddr_in from{};
            socklen_t len = sizeof from;
            // A timeout, a shutdown or a shorter request ends the whole plan.
            if (::recvfrom(sock_, in.data(), in.size(), 0, reinterpret_cast<sockaddr*>(&from), &len) != 48) return;
            if (answer == Answer::silent) continue;
            std::array<unsigned char, 48> out{};
            out[0] = 0 << 6 | 4 << 3 | 4;  // server
            out[1] = 2;
            std::copy(in.begin() + 40, in.begin() + 48, out.begin() + 24);  // originate = their transmit
            // Big-endian seconds: 4007181600 goes out as EE D8 BD 20. The fraction stays 0.
            for (int i = 0; i < 4; ++i) out[40 + i] = static_cast<unsigned char>(seconds_.load() >> (24 - 8 * i));
            switch (answer) {
                // Flipping one bit guarantees a mismatch with the client's own transmit time.
                case Answer::wrong_originate: out[31] ^= 1; break;
                case Answer::stratum0:
                    out[1] = 0;
                    std::copy_n("RATE", 4, out.begin() + 12);
                    break;
                case Answer::stratum16: out[1] = 16; break;
                // Sets both leap bits, which mark an unsynchronised clock.
                case Answer::alarm: out[0] |= 3 << 6; break;
                case Answer::client_mode: out[0] = (out[0] & ~7) | 3; break;
                case Answer::zero_transmit: std::fill(out.begin() + 40, out.end(), 0); break;
                case Answer::late: std::this_thread::sleep_for(late_); break;
                default: break;
            }
            const size_t size = answer == Answer::short_reply ? 40 : 48;
            ::sendto(sock_, out.data(), size, 0, reinterpret_cast<sockaddr*>(&from), len);
        }
    }
    std::vector<Answer> plan_;
    std::chrono::milliseconds late_;
    std::atomic<std::uint64_t> seconds_{christmas_ntp};
    int sock_ = -1;
    std::uint16_t port_ = 0;
    std::thread thread_;
};

}  // namespace fh::test
