// The calendar and the settings where authored content or the network goes wrong.

#include <gtest/gtest.h>

#include <sstream>

#include "app/Console.h"
#include "app/Session.h"
#include "app/commands/SessionCommands.h"
#include "engine/core/Log.h"
#include "engine/media/AudioSource.h"
#include "engine/ui/Button.h"
#include "game/rewards/VolumeControl.h"
#include "shooter/MouseLook.h"

using namespace fh;

namespace {

// A calendar of three days only (the fourth to seventh are missing) and a hunt-like
// settings object with a sound slider only.
constexpr const char* small_scene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Panel", "active": false, "children": [
      {"name": "Day1", "children": [
        {"name": "Today", "active": false, "components": [{"type": "ItemType", "RewardType": "Cash", "GiveThisCount": 10}]},
        {"name": "Claimed", "active": false}]},
      {"name": "Day2", "children": [
        {"name": "Today", "active": false, "components": [{"type": "ItemType", "RewardType": "Gems", "GiveThisCount": 2}]},
        {"name": "Claimed", "active": false}]},
      {"name": "Day3", "children": [{"name": "Today", "active": false}]},
      {"name": "Claim", "components": [{"type": "Button"}]},
      {"name": "Close", "components": [{"type": "Button"}]}
    ]},
    {"name": "Sound", "components": [{"type": "Slider", "min": 0, "max": 1, "value": 1}]}
  ]},
  {"name": "Rewards", "components": [{"type": "DailyReward", "DailyRewardPnl": "/Canvas/Panel",
    "claimButton": "/Canvas/Panel/Claim", "cancle": "/Canvas/Panel/Close",
    "WeekDayButtons": ["/Canvas/Panel/Day1", "/Canvas/Panel/Day2", "/Canvas/Panel/Day3"]}]},
  {"name": "Music", "components": [
    {"type": "AudioSource", "clip": "HuntAmbience:90", "loop": true, "volume": 0.6},
    {"type": "VolumeControl", "soundSlider": "/Canvas/Sound", "Source": "/Music"}]},
  {"name": "Gun", "components": [{"type": "AudioSource", "clip": "RifleShot:0.4", "volume": 0.9}]}
]})";

// Each test drives a whole session through console text and then reads the world, the prefs and
// the captured log. Members are built in the order they are declared: log comes first so that it
// is there while the session starts, and console comes last because it takes the session's world,
// its prefs and out. The constructor registers the scene without loading it, so a test can set
// prefs and time first and then run "load Small".
struct Rewards : testing::Test {
    Rewards() : session(options()), console(session.world(), session.prefs(), out) {
        add_session_commands(console, session);
        session.content().add_scene_text("Small", small_scene);
    }
    // The initialiser list calls this while session is still unbuilt, hence static: it can touch
    // no member.
    static SessionOptions options() {
        SessionOptions o;
        o.memory_prefs = true;
        return o;
    }
    // Clears out first, so the returned text belongs to this batch alone, while the session keeps
    // its state from one call to the next. A non-zero result from the console fails the test and
    // prints that text.
    std::string run(const std::string& lines) {
        out.str("");
        std::istringstream in(lines);
        EXPECT_EQ(console.run(in, true), 0) << out.str();
        return out.str();
    }
    SceneObject& at(const std::string& path) {
        SceneObject* o = session.world().find_path(path);
        EXPECT_TRUE(o) << path;
        return *o;
    }
    PrefStore& prefs() { return session.prefs(); }

    LogCapture log;
    std::ostringstream out;
    Session session;
    Console console;
};

TEST_F(Rewards, DaysMissingFromTheCalendarAreSkippedAndPayNothing) {
    // Day 3 exists but its Today has no ItemType and there is no Claimed child; day 5 has no
    // button in WeekDayButtons. Both gaps must end the same way.
    for (int day : {3, 5}) {
        SCOPED_TRACE(day);
        log.clear();
        // The session is shared by both rounds, so what day 3 stored has to go before day 5 is set
        // up.
        prefs().delete_all();
        // The stored date is five days before the clock, so an offer is due. Prefs and time are
        // set before the load, because the scene has to start with them in place, and the three
        // steps let the check finish before the claim is called.
        run("pref set-int Week 1\npref set-int WeekDay " + std::to_string(day) +
            "\npref set-string Time 2026-12-20T10:00:00Z\npref set-int Year 2026\npref set-int Month 12\n"
            "pref set-int Day 20\ntime at 2026-12-25T10:00:00Z\nload Small\nstep 3\n"
            "call #DailyReward ClaimRewardButtonFnc\nstep 1\n");
        EXPECT_TRUE(at("/Canvas/Panel").active_self()) << "offered, though the day cannot be shown";
        // Day 2 lies before both tested days, so its Claimed mark shows in either round.
        EXPECT_TRUE(at("/Canvas/Panel/Day2/Claimed").active_self());
        EXPECT_TRUE(at("/Canvas/Panel/Close").get_component<Button>()->interactable) << "the panel can be closed";
        EXPECT_EQ(prefs().get_int("Cash"), 0);
        EXPECT_EQ(prefs().get_int("WeekDay"), day) << "a day that pays nothing does not move the calendar";
        EXPECT_TRUE(log.contains("no reward on offer; the claim pays nothing"));
    }
}

TEST_F(Rewards, AFetchThatFailsInTheCheckOffersAndStoresNothing) {
    // The clock works for the first frame and goes offline after it, so the failure falls in the
    // later check and not in the loading of the scene.
    run("pref set-string Time 2026-12-20T10:00:00Z\npref set-int Year 2026\npref set-int Month 12\npref set-int Day 20\n"
        "time at 2026-12-25T10:00:00Z\nload Small\nstep 1\n"
        "time offline\nstep 3\n");
    EXPECT_FALSE(at("/Canvas/Panel").active_self());
    EXPECT_EQ(prefs().get_string("Time"), "2026-12-20T10:00:00Z");
    EXPECT_TRUE(log.contains("the time fetch failed; nothing is offered or stored"));
}

TEST_F(Rewards, BeforeTheFirstFrameTheSoundSliderMovesOnlyTheMasterVolume) {
    run("load Small\n");
    auto* control = at("/Music").get_component<VolumeControl>();
    // Called directly and before any step, so it runs ahead of the control's own first frame.
    control->SoundControl(0.4f);
    EXPECT_FLOAT_EQ(session.media().audio.master_volume(), 0.4f);
    EXPECT_FLOAT_EQ(prefs().get_float("Sound"), 0.4f);
    EXPECT_FLOAT_EQ(at("/Gun").get_component<AudioSource>()->volume, 0.9f) << "no sources found yet";
    // Now the slider itself moves and one frame runs: the gun goes from its authored 0.9 to 0.3,
    // while the music, which is the control's own Source, stays at 0.6.
    run("set /Canvas/Sound#Slider.value 0.3\nstep 1\n");
    EXPECT_FLOAT_EQ(at("/Gun").get_component<AudioSource>()->volume, 0.3f);
    EXPECT_FLOAT_EQ(at("/Music").get_component<AudioSource>()->volume, 0.6f) << "the music keeps its volume";
    EXPECT_TRUE(at("/Music").get_component<AudioSource>()->clip_playing()) << "started at creation";
}

TEST_F(Rewards, QuittingOnAGameOversSilenceKeepsThePlayersSoundVolume) {
    run("pref set-int 1 1\npref set-float Sound 0.7\nload Small\nstep 1\n");
    session.media().audio.set_master_volume(0);  // what the game over does
    // The master volume is 0 at this moment. Storing it on quit would overwrite the player's 0.7
    // with silence.
    session.world().quit();
    EXPECT_FLOAT_EQ(prefs().get_float("Sound"), 0.7f);
    EXPECT_FLOAT_EQ(prefs().get_float("CurVol"), 0.6f) << "the music source's volume";
}

}  // namespace
