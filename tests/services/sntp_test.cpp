// The SNTP client against a responder on 127.0.0.1 that answers the way each test asks:
// right, late, with the wrong originate timestamp, with stratum 0, not at all, ...

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/Log.h"
#include "engine/services/SntpClient.h"
#include "services/SntpResponder.h"

using namespace fh;
using namespace fh::test;

namespace {

// Holds the world and captured log for tests that step frames. A client is a local of its test and
// dies before this world does, so each test that adds one removes it again before returning.
struct Sntp : testing::Test {
    // Steps frames until the fetch ends; returns the frames it took.
    int fetch_and_wait(SntpClient& client) {
        // The client must already be in the world, because the steps below are what bring the
        // fetch to its end.
        auto f = client.fetch();
        EXPECT_FALSE(f->done()) << "a fetch ends in a frame, never in the call";
        int frames = 0;
        // The limit is in real time, so a fetch that never ends fails the check after the loop
        // instead of hanging the run.
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!f->done() && std::chrono::steady_clock::now() < give_up) {
            world.step(1.0f / 60);
            ++frames;
            // The reply travels over a real socket at its own pace; the pause keeps the loop from
            // racing through frames while the responder works.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_TRUE(f->done());
        return frames;
    }
    LogCapture log;
    World world;
};

// The moment carried by the responder's right answer. It is the same moment as christmas_ntp,
// which counts it in NTP seconds.
const NetworkTime christmas{2026, 12, 25, 10, 0, 0};

TEST_F(Sntp, ARightAnswerConnectsAndGivesTheServersTimeInUtc) {
    Responder r({Answer::right});
    SntpClient client({"127.0.0.1", r.port()}, 0.5f);
    world.add_system(&client);
    EXPECT_FALSE(client.connected()) << "not connected before a fetch";
    fetch_and_wait(client);
    EXPECT_TRUE(client.connected());
    EXPECT_EQ(client.current(), christmas);
    EXPECT_EQ(client.current().text(), "2026-12-25T10:00:00Z");
    EXPECT_EQ(client.current().date(), 12252026);
    world.remove_system(&client);
}

TEST_F(Sntp, EveryReplyThatDoesNotCountLeavesTheFlagFalseWithItsReason) {
    struct Case {
        Answer answer;
        const char* logged;
    };
    // Each text is a fragment of the expected log line. Late and silent share one because both run
    // out the client's 0.3 s; the other replies arrive in time and are turned down for what they
    // contain. The short one has 40 bytes where an NTP header needs 48.
    const Case cases[] = {
        {Answer::late, "no answer within 0.3 s"},
        {Answer::silent, "no answer within 0.3 s"},
        {Answer::wrong_originate, "originate timestamp differs"},
        {Answer::stratum0, "stratum 0, RATE"},
        {Answer::stratum16, "stratum 16"},
        {Answer::alarm, "leap indicator alarm"},
        {Answer::client_mode, "mode 3"},
        {Answer::zero_transmit, "no transmit timestamp"},
        {Answer::short_reply, "too short (40 bytes)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        // The log lives as long as the test, so without this the line left by the late case would
        // also satisfy the silent case, which expects the same text.
        log.clear();
        Responder r({c.answer});
        SntpClient client({"127.0.0.1", r.port()}, 0.3f);
        world.add_system(&client);
        const int frames = fetch_and_wait(client);
        EXPECT_FALSE(client.connected());
        EXPECT_EQ(client.current(), NetworkTime{}) << "no time from a reply that does not count";
        EXPECT_TRUE(log.contains(c.logged)) << (log.lines().empty() ? "" : log.lines().back());
        if (c.answer == Answer::late || c.answer == Answer::silent) {
            EXPECT_GT(frames, 3) << "frames went on while the client waited";
        }
        world.remove_system(&client);
    }
}

TEST_F(Sntp, AProblemIsLoggedOnceUntilAFetchSucceedsAndAFailureDropsTheFlag) {
    // The four fetches below use these answers in order: two refusals, a success, a refusal.
    Responder r({Answer::stratum0, Answer::stratum0, Answer::right, Answer::stratum0});
    SntpClient client({"127.0.0.1", r.port()}, 0.5f);
    world.add_system(&client);
    auto refusals = [&] {
        return std::count_if(log.lines().begin(), log.lines().end(),
                             [](const std::string& l) { return l.find("stratum 0") != std::string::npos; });
    };
    fetch_and_wait(client);
    fetch_and_wait(client);
    // The second refusal in a row adds no line. The success that follows arms the logging again,
    // so the fourth fetch brings the count to 2.
    EXPECT_EQ(refusals(), 1);
    fetch_and_wait(client);
    EXPECT_TRUE(client.connected());
    fetch_and_wait(client);
    EXPECT_FALSE(client.connected()) << "the flag says whether the last fetch succeeded";
    EXPECT_EQ(client.current(), christmas) << "the results stay those of the last good fetch";
    EXPECT_EQ(refusals(), 2);
    world.remove_system(&client);
}

TEST_F(Sntp, TheFirstFetchCanBeWaitedForBeforeAnyFrame) {
    Responder r({Answer::right});
    SntpClient client({"127.0.0.1", r.port()}, 0.5f);
    // This client is in no world, so no frame can finish the fetch; wait() has to complete it in
    // the calling thread.
    client.fetch();
    client.wait();
    EXPECT_TRUE(client.connected());
    EXPECT_FALSE(client.fetching());
}

TEST_F(Sntp, AServerThatCannotBeFoundFailsTheFetch) {
    // The .invalid domain is reserved for names that do not resolve, so the lookup fails without a
    // responder being needed.
    SntpClient client({"no-such-host.invalid", 123}, 0.5f);
    world.add_system(&client);
    fetch_and_wait(client);
    EXPECT_FALSE(client.connected());
    EXPECT_TRUE(log.contains("time service: no-such-host.invalid:123: ")) << log.lines().size();
    world.remove_system(&client);
}

TEST(TimeServer, ParsesHostAndPort) {
    struct Case {
        const char* text;
        const char* host;  // null: refused
        int port;
    };
    // Without a port the result is 123. Brackets separate an IPv6 address from its port, while a
    // bare ::1 is all host in spite of its colons. After a colon, nothing, 0, 70000 and 12x are
    // all refused.
    const Case cases[] = {
        {"pool.ntp.org", "pool.ntp.org", 123}, {"127.0.0.1:12345", "127.0.0.1", 12345},
        {"[::1]:999", "::1", 999},              {"::1", "::1", 123},
        {"host:", nullptr, 0},                  {"host:0", nullptr, 0},
        {"host:70000", nullptr, 0},             {"host:12x", nullptr, 0},
        {"", nullptr, 0},                       {"bad host", nullptr, 0},
        {"[::1", nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        auto s = TimeServer::parse(c.text, error);
        // ASSERT_EQ leaves the test on a mismatch, so a wrongly refused text never gets as far as
        // reading s->host from an empty result.
        ASSERT_EQ(s.has_value(), c.host != nullptr) << error;
        if (!s) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(s->host, c.host);
        EXPECT_EQ(s->port, c.port);
    }
}

TEST(NetworkTime, ReadsWritesAndChecksMoments) {
    // An NTP timestamp keeps whole seconds since 1900 in its upper 32 bits and the fraction in the
    // lower 32, hence the shift.
    EXPECT_EQ(SntpClient::ntp_to_unix_ms(christmas_ntp << 32), 1798192800000);
    // The 32-bit second count wraps in 2036, and 2208988800 is the number of seconds from 1900 to
    // 1970. Second 1 after the wrap is therefore 4294967296 + 1 - 2208988800 = 2085978497 in Unix
    // seconds.
    EXPECT_EQ(SntpClient::ntp_to_unix_ms(std::uint64_t{1} << 32), ((std::int64_t{1} << 32) + 1 - 2208988800) * 1000)
        << "a timestamp whose top bit is clear lies after 2036";
    // 0x80000000 is half of 2^32, so the fraction is half a second and adds 500 ms.
    EXPECT_EQ(SntpClient::ntp_to_unix_ms(christmas_ntp << 32 | 0x80000000u), 1798192800500);
    EXPECT_EQ(NetworkTime::from_unix(1798192800), christmas);
    EXPECT_EQ(NetworkTime::parse("2026-12-25T10:00:00Z"), christmas);
    // One second past the end of a leap day has to carry through minute, hour and day into March.
    EXPECT_EQ(NetworkTime::from_unix(*NetworkTime{2028, 2, 29, 23, 59, 59}.to_unix() + 1),
              (NetworkTime{2028, 3, 1, 0, 0, 0}));
    // Month, day and year are put side by side without padding: 1, 5 and 2027 give 152027.
    EXPECT_EQ((NetworkTime{2027, 1, 5, 0, 0, 0}.date()), 152027);
    // Each text has one flaw: a day February lacks, month 13, a space for the T, hour 24, no Z,
    // and a year that starts with a letter.
    for (const char* bad : {"2026-02-30T10:00:00Z", "2026-13-01T10:00:00Z", "2026-12-25 10:00:00Z",
                            "2026-12-25T24:00:00Z", "2026-12-25T10:00:00", "x026-12-25T10:00:00Z"})
        EXPECT_FALSE(NetworkTime::parse(bad)) << bad;
    EXPECT_FALSE((NetworkTime{2026, 0, 1, 0, 0, 0}.to_unix()));
}

}  // namespace
