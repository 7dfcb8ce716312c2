/*
 * Switches the session between a fake time source and an SNTP server, and prints what the time
 * service reports; "clipboard" shows the share service's text. Each call asks the session for its
 * current service or client, so a switch made by one command is seen by the next. The session is
 * kept by pointer and must outlive the commands.
 */
#include "app/commands/TimeCommands.h"

#include "app/Console.h"
#include "app/Session.h"

namespace fh {

namespace {

void print_time(Console& c, Session& s) {
    TimeService& t = s.time();
    // Year 0 marks that no time has been reported yet, which prints as "none".
    const bool any = t.current().year != 0;
    // The presence of an SNTP client tells the two sources apart. With no answer yet, a line can
    // read "time = none, not connected, fetching, sntp HOST".
    const std::string source = s.time_client() ? "sntp " + s.time_client()->server().text() : std::string("fake");
    c.print("time = " + (any ? t.current().text() : std::string("none")) +
            (t.connected() ? ", connected" : ", not connected") + (t.fetching() ? ", fetching" : "") + ", " +
            source);
}

}  // namespace

std::string time_server_problem(const std::string& text) {
    std::string error;
    return TimeServer::parse(text, error) ? std::string() : error;
}

void add_time_commands(Console& console, Session& session) {
    Session* s = &session;
    const char* usage =
        "time offline | time at YYYY-MM-DDTHH:MM:SSZ | time now | time server HOST[:PORT] | time wait";
    console.add_command("time", usage, [s, usage](Console& c, const Console::Args& a, std::string_view) {
        if (a.size() == 1 && a[0] == "offline") {
            s->use_fake_time().set_offline();
            return true;
        }
        if (a.size() == 2 && a[0] == "at") {
            // Parsed before the switch to fake time, so a bad moment leaves the present source in
            // place.
            auto moment = NetworkTime::parse(a[1]);
            if (!moment) return c.error("time at: \"" + a[1] + "\" is no moment like 2026-12-25T10:00:00Z");
            s->use_fake_time().set_time(*moment);
            return true;
        }
        if (a.size() == 1 && a[0] == "now") {
            print_time(c, *s);
            return true;
        }
        if (a.size() == 1 && a[0] == "wait") {
            // Without an SNTP client there is nothing to wait for, and the command succeeds at
            // once.
            if (SntpClient* client = s->time_client()) client->wait();
            return true;
        }
        if (a.size() == 2 && a[0] == "server") {
            std::string error;
            auto server = TimeServer::parse(a[1], error);
            if (!server) return c.error("time server: " + error);
            s->use_time_server(*server);
            return true;
        }
        return c.error(std::string("usage: ") + usage);
    });
    console.add_command("clipboard", "clipboard", [s](Console& c, const Console::Args& a, std::string_view) {
        if (!a.empty()) return c.error("usage: clipboard");
        std::string shown;
        // A line break is shown as a backslash and an n, which keeps a shared text of several
        // lines on one console line.
        for (char ch : s->share().clipboard()) shown += ch == '\n' ? std::string("\\n") : std::string(1, ch);
        c.print("clipboard = \"" + shown + "\"");
        return true;
    });
}

}  // namespace fh
