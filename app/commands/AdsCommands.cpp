/*
 * Gives the console control over the session's simulated connection and ads. The two commands
 * check their words, then call the session's reachability setting, ad networks or ad screen
 * directly; nothing is stored here. The state report reads the same objects and changes none of
 * them. A handler returns true when the command was carried out, and reports through the console's
 * error otherwise.
 */
#include "app/commands/AdsCommands.h"

#include "app/Console.h"
#include "app/Session.h"
#include "engine/core/Value.h"

namespace fh {

namespace {

// Takes on and off as well as true and false, in lower case only. For another word it prints the
// usage and leaves out untouched, so callers return at once without using it.
bool parse_switch(Console& c, const std::string& word, const char* usage, bool& out) {
    if (word == "true" || word == "on") {
        out = true;
        return true;
    }
    if (word == "false" || word == "off") {
        out = false;
        return true;
    }
    return c.error(std::string("usage: ") + usage);
}

void print_state(Console& c, Session& s) {
    c.print(std::string("reachable ") + (s.reachability().reachable() ? "true" : "false"));
    HeadlessDisplayNetwork& d = s.display_ads();
    c.print("display network " + (d.is_initialized() ? "initialised, app id " + d.app_id() : std::string("not initialised")) +
            (d.fill() ? "" : ", no fill"));
    HeadlessVideoNetwork& v = s.video_ads();
    std::string ready;
    // Each name brings its own leading space, so placements a and b end the line below with ",
    // ready: a b", and an empty string still means that nothing is ready.
    for (const std::string& p : v.ready_placements()) ready += " " + p;
    c.print("video network " + (v.is_initialized() ? "initialised, game id " + v.game_id() : std::string("not initialised")) +
            (v.fill() ? "" : ", no fill") + (ready.empty() ? ", nothing ready" : ", ready:" + ready));
    const HouseAdScreen& screen = s.ad_screen();
    for (const HouseAdScreen::Banner& b : screen.banners()) {
        HouseAdScreen::Rect r = screen.banner_rect(b);
        c.print("banner " + b.unit_id + " " + banner_size_name(b.size) + " " + std::to_string(r.width) + "x" +
                std::to_string(r.height) + " at " + ad_position_name(b.position) + (b.loaded ? ", loaded" : ", loading") +
                (b.visible ? "" : ", hidden"));
    }
    // The pointer is null when no full-screen ad is up, so it is tested before its fields are
    // read.
    if (const HouseAdScreen::Panel* p = screen.panel())
        c.print("panel " + p->kind + " " + p->source + ", up " + format_float(p->shown_s) + " s");
    else
        c.print("no panel");
}

}  // namespace

void add_ads_commands(Console& console, Session& session) {
    // The handlers copy this pointer, so the session must still exist whenever one of these
    // commands runs.
    Session* s = &session;
    console.add_command("reachable", "reachable true|false", [s](Console& c, const Console::Args& a, std::string_view) {
        bool on = false;
        if (a.size() != 1) return c.error("usage: reachable true|false");
        if (!parse_switch(c, a[0], "reachable true|false", on)) return false;
        s->reachability().set_reachable(on);
        return true;
    });
    console.add_command("ads", "ads state | ads close | ads fill true|false",
                        [s](Console& c, const Console::Args& a, std::string_view) {
                            // Each form is matched by word count as well as by word, so "ads close
                            // now" falls through to the usage at the end.
                            if (a.size() == 1 && a[0] == "state") {
                                print_state(c, *s);
                                return true;
                            }
                            if (a.size() == 1 && a[0] == "close") {
                                if (!s->ad_screen().press_close()) return c.error("ads close: no ad is on the screen");
                                return true;
                            }
                            if (a.size() == 2 && a[0] == "fill") {
                                bool on = false;
                                // Parsed before either network is touched, so a bad word cannot
                                // leave the two with different settings.
                                if (!parse_switch(c, a[1], "ads fill true|false", on)) return false;
                                s->display_ads().set_fill(on);
                                s->video_ads().set_fill(on);
                                return true;
                            }
                            return c.error("usage: ads state | ads close | ads fill true|false");
                        });
}

}  // namespace fh
