// The daily calendar, the settings sliders and the share control through the real menu
// scene, with the time service set by the console ("time at", "time offline").

#include <algorithm>
#include <cstdio>

#include "app/commands/TimeCommands.h"
#include "e2e/RoadFixture.h"
#include "engine/media/AudioSource.h"
#include "engine/media/AudioSystem.h"
#include "shooter/MouseLook.h"

using namespace fh;
using namespace fh::test;

namespace {

// Console lines set the time, load scenes and press controls, and the tests then read widgets,
// stored values and the log back through the same console. The calendar tests share one pattern:
// visit() loads the menu at a given moment, offered() tells whether the panel came up, and claim()
// takes the reward. The store lives on between the visits of a test, so every visit is judged
// against the stamp left by an earlier one and the order of the visits matters. The other tests
// follow slider values into the store and the audio system, and the share texts to the clipboard.
constexpr const char* christmas = "2026-12-25T10:00:00Z";

struct RewardsRoad : RoadFixture {
    // The base fixture is built first, so its console and session exist when the time commands are
    // added to them.
    RewardsRoad() { add_time_commands(console, session); }

    // A visit of the menu while the time service reports `moment`.
    void visit(const std::string& moment) { run("time at " + std::string(moment) + "\nload Menu\nstep 2\n"); }
    // Presses the claim control where it is drawn, as a finger does, and waits for the panel to go.
    void claim() {
        const std::string r = answer("rect /Canvas/DailyRewardPanel/Claim");  // "(X, Y, W, H)"
        float x = 0, y = 0, w = 0, h = 0;
        // A fatal assertion in a helper leaves only the helper. The test itself goes on, and its
        // next check of the stored day then fails as well.
        ASSERT_EQ(std::sscanf(r.c_str(), "(%f, %f, %f, %f)", &x, &y, &w, &h), 4) << r;
        // The middle of the rect: (100, 200, 80, 40) is touched at 140, 220.
        const std::string at = std::to_string(x + w / 2) + " " + std::to_string(y + h / 2);
        // Touch down and touch up fall in separate frames. The 1.1 seconds after them outlast the
        // one second that the panel stays up after a claim.
        run("touch " + at + " begin\nstep 1\ntouch " + at + " end\nstep 1\nstep-seconds 1.1\n");
    }
    // day(2, "Today") gives /Canvas/DailyRewardPanel/Days/Day2/Today.
    static std::string day(int d, const std::string& marker) {
        return "/Canvas/DailyRewardPanel/Days/Day" + std::to_string(d) + "/" + marker;
    }
    bool offered() { return shown("/Canvas/DailyRewardPanel"); }
    // A marker's own flag: it counts while the panel around it is hidden too.
    bool marked(const std::string& path) {
        SceneObject* o = session.world().find_path(path);
        EXPECT_TRUE(o) << path;
        // A missing object has already been reported as a failure, so the false returned here
        // cannot let an EXPECT_FALSE pass unnoticed.
        return o && o->active_self();
    }
    bool interactable(const std::string& button) { return value(button + "#Button.interactable") == "true"; }
    std::string stamp() { return value("pref get Time"); }
    int pref(const std::string& key) {
        const std::string v = value("pref get " + key);
        // A key that is not stored reads as 0, so amounts can be compared before anything was
        // paid. A stored 0 looks the same; where the difference matters, compare value() with
        // "none".
        return v == "none" ? 0 : std::stoi(v);
    }
    bool logged(const std::string& fragment) { return log.contains(fragment); }
    // What a console command printed after " = ".
    std::string answer(const std::string& command) {
        const std::string printed = run(command + "\n");
        // The last " = " is used, so a command that prints several lines answers with its last
        // value. Three characters are skipped after it and the text runs to the end of that line.
        const size_t at = printed.rfind(" = ");
        return at == std::string::npos ? printed : printed.substr(at + 3, printed.find('\n', at) - at - 3);
    }
};

TEST_F(RewardsRoad, AFreshStoreOffersDayOneAtOnceAndTheClaimPaysItOnce) {
    // visit() would take two steps at once. The state between the first frame and the answer to
    // the fetch can be seen only after a single step.
    run("time at " + std::string(christmas) + "\nload Menu\nstep 1\n");
    EXPECT_TRUE(offered()) << "shown at once, before the fetch has answered";
    EXPECT_TRUE(shown(day(1, "Today")));
    EXPECT_FALSE(interactable("/Canvas/DailyRewardPanel/Close")) << "no closing without a claim";
    EXPECT_EQ(stamp(), "none") << "the stamp is stored after the fetch";
    run("step 1\n");
    EXPECT_EQ(stamp(), "\"2026-12-25T10:00:00Z\"");
    // Month, day and year written one after the other: 12, 25 and 2026 give 12252026.
    EXPECT_EQ(pref("Date"), 12252026);
    EXPECT_EQ(pref("Hour"), 10);
    EXPECT_EQ(pref("Week"), 1);

    const int cash = pref("Cash");
    // The panel is still up for the second click, so it is the offer, already used, that must stop
    // a second payment.
    run("click /Canvas/DailyRewardPanel/Claim\n"
        "click /Canvas/DailyRewardPanel/Claim\n"  // again, within the second before the panel hides
        "step-seconds 0.5\n");
    EXPECT_EQ(pref("Cash"), cash + 100) << "day 1 pays its cash once";
    EXPECT_TRUE(logged("CashAdd" + std::to_string(cash)));
    EXPECT_TRUE(logged("no reward on offer; the claim pays nothing"));
    EXPECT_EQ(pref("WeekDay"), 2);
    EXPECT_TRUE(shown(day(1, "Claimed")));
    EXPECT_FALSE(shown(day(1, "Today")));
    EXPECT_TRUE(offered()) << "the panel hides a second after the claim";
    // Together with the 0.5 seconds above this makes 1.1, just past the second after which the
    // panel hides.
    run("step-seconds 0.6\n");
    EXPECT_FALSE(offered());
    EXPECT_TRUE(interactable("/Canvas/DailyRewardPanel/Close"));
}

TEST_F(RewardsRoad, ADayIsAWholeDayOfTheTimeServicesStampsSinceTheLastOffer) {
    visit(christmas);
    claim();
    ASSERT_EQ(pref("WeekDay"), 2);

    visit("2026-12-26T09:00:00Z");  // 23 hours later
    EXPECT_FALSE(offered());
    EXPECT_TRUE(marked(day(1, "Claimed"))) << "the calendar would show day 1 claimed";
    EXPECT_FALSE(marked(day(1, "Today")));
    EXPECT_FALSE(marked(day(2, "Today")));
    EXPECT_FALSE(interactable("/Canvas/DailyRewardPanel/Claim"));
    EXPECT_EQ(stamp(), "\"2026-12-25T10:00:00Z\"") << "no offer, no new stamp";
    // From 10:00 on the 25th to 09:00 on the 26th the date changes but only 23 hours pass, so the
    // difference is 0 days and 23 hours.
    EXPECT_TRUE(logged("NEWDay : 0"));
    EXPECT_TRUE(logged("NEWHour : 23"));

    // The refused visit left the stamp alone, so this one is measured from the 25th at 10:00. Had
    // the stamp moved to 09:00, only two hours would have passed and nothing would be offered.
    visit("2026-12-26T11:00:00Z");  // 25 hours after the offer
    EXPECT_TRUE(offered());
    EXPECT_TRUE(shown(day(2, "Today")));
    EXPECT_TRUE(shown(day(1, "Claimed")));
    EXPECT_FALSE(shown(day(1, "Today")));
    EXPECT_EQ(stamp(), "\"2026-12-26T11:00:00Z\"");
    const int gems = pref("TotalGems");
    claim();
    EXPECT_EQ(pref("TotalGems"), gems + 5) << "day 2 pays gems";
    EXPECT_EQ(pref("WeekDay"), 3);
}

TEST_F(RewardsRoad, LeavingWithoutAClaimKeepsTheStampAndTheDay) {
    visit(christmas);
    claim();
    visit("2026-12-26T11:00:00Z");
    ASSERT_TRUE(offered());
    // The offer itself moved the stamp to this moment, claimed or not, so a second visit finds no
    // time passed.
    run("load Menu\nstep 2\n");  // left without claiming: the same moment, a new visit
    EXPECT_FALSE(offered());
    visit("2026-12-27T10:59:59Z");  // a second short of a day after the offer
    EXPECT_FALSE(offered());
    EXPECT_EQ(pref("WeekDay"), 2);
    // Exactly 24 hours after the offer is enough: the limit itself counts as a whole day.
    visit("2026-12-27T11:00:00Z");
    EXPECT_TRUE(offered());
    EXPECT_TRUE(shown(day(2, "Today"))) << "the day not claimed is offered again";
}

TEST_F(RewardsRoad, DaySevenPaysTheMostAndWrapsTheCalendarAndTheWeek) {
    struct Case {
        int week, next_week;
    };
    // Two weeks that simply count on, and the fourth, which goes back to the first.
    for (const Case c : {Case{1, 2}, Case{3, 4}, Case{4, 1}}) {
        SCOPED_TRACE(c.week);
        // The store is shared by all three passes, so each one sets the stamp back to the 20th.
        // Otherwise the claim of the pass before, stamped on the 25th, would leave nothing to
        // offer. Five days have then passed, and day 7 is still the one offered.
        run("pref set-int Week " + std::to_string(c.week) +
            "\npref set-int WeekDay 7\n"
            "pref set-string Time 2026-12-20T10:00:00Z\n"
            "pref set-int Year 2026\npref set-int Month 12\npref set-int Day 20\n"
            "pref set-int Hour 10\npref set-int Minute 0\npref set-int Seconds 0\n");
        visit(christmas);
        ASSERT_TRUE(offered());
        // The amount on offer, checked before the claim and again as the difference in cash after
        // it.
        EXPECT_EQ(number("#DailyReward.MyCount"), 1000);
        for (int d = 1; d <= 6; ++d) EXPECT_TRUE(shown(day(d, "Claimed"))) << d;
        const int cash = pref("Cash");
        claim();
        EXPECT_EQ(pref("Cash"), cash + 1000);
        EXPECT_EQ(pref("WeekDay"), 1);
        EXPECT_EQ(pref("Week"), c.next_week);
    }
}

TEST_F(RewardsRoad, WithoutInternetTimeNothingIsOfferedOrStored) {
    run("time offline\nload Menu\nstep 3\n");
    EXPECT_FALSE(offered());
    EXPECT_EQ(stamp(), "none");
    // pref() gives 0 for a key that is absent, so the 1 read here and for WeekDay is really
    // stored, although no stamp is.
    EXPECT_EQ(pref("Week"), 1);
    EXPECT_EQ(pref("WeekDay"), 1);
    EXPECT_TRUE(logged("TimeOut"));
    EXPECT_EQ(answer("time now"), "none, not connected, fake");
}

TEST_F(RewardsRoad, AStoredStampThatIsNoDateEndsTheCheckWithALogLine) {
    // Month 0 is put into both the text stamp and the separate number keys, so the two agree.
    run("pref set-string Time 2026-00-20T10:00:00Z\n"
        "pref set-int Year 2026\npref set-int Month 0\npref set-int Day 20\n");
    visit(christmas);
    EXPECT_FALSE(offered());
    EXPECT_EQ(stamp(), "\"2026-00-20T10:00:00Z\"") << "nothing stored";
    // The logged time is 00:00:00 and not the 10:00:00 of the text, in line with the number keys,
    // of which the hour, minute and seconds were not set here.
    EXPECT_TRUE(logged("the stored stamp 2026-00-20T00:00:00Z is no valid date; the check ends"));
}

TEST_F(RewardsRoad, TheSettingsStartFromTheStoreAndEverySliderIsStoredEachFrame) {
    AudioSystem& audio = session.media().audio;
    // No step follows, so the values below are those the sliders have on loading, before a frame
    // has stored anything.
    run("load Menu\n");
    EXPECT_EQ(value("/Canvas/Settingpanel/Music#Slider.value"), "1");
    EXPECT_EQ(value("/Canvas/Settingpanel/Sound#Slider.value"), "1");
    EXPECT_EQ(value("/Canvas/Settingpanel/Sensitivity#Slider.value"), "5");
    EXPECT_EQ(value("/Music#AudioSource.ignore_listener_volume"), "true");
    EXPECT_FLOAT_EQ(audio.master_volume(), 1.0f);
    run("step 1\n");
    EXPECT_EQ(value("pref get CurVol"), "1");
    EXPECT_EQ(value("pref get Sound"), "1");
    EXPECT_EQ(value("pref get Sensitivity"), "5");
    // The key is literally named "1". The hunt test below sets it by hand, as it does not visit
    // the menu first.
    EXPECT_EQ(value("pref get 1"), "1");

    // The sound slider: every source but the music, and the master volume.
    run("set /Canvas/Settingpanel/Sound#Slider.value 0.25\nstep 1\n");
    EXPECT_EQ(value("/Menu#AudioSource.volume"), "0.25");
    EXPECT_EQ(value("/Music#AudioSource.volume"), "1") << "the sound slider leaves the music alone";
    EXPECT_FLOAT_EQ(audio.master_volume(), 0.25f);
    EXPECT_EQ(value("pref get Sound"), "0.25");
    // The music slider: the music source only.
    run("set /Canvas/Settingpanel/Music#Slider.value 0.5\nset /Canvas/Settingpanel/Sensitivity#Slider.value 8\nstep 1\n");
    // Both sliders were moved in the same frame, and each must reach its own target without
    // touching the sound volume set before.
    EXPECT_EQ(value("/Music#AudioSource.volume"), "0.5");
    EXPECT_EQ(value("/Menu#AudioSource.volume"), "0.25");
    EXPECT_EQ(value("pref get CurVol"), "0.5");
    EXPECT_EQ(value("MouseLook::look_speed"), "8");

    // Again without a step, so the sliders must have been filled from the store and not by a later
    // frame.
    run("load Menu\n");  // the next visit shows the stored values
    EXPECT_EQ(value("/Canvas/Settingpanel/Music#Slider.value"), "0.5");
    EXPECT_EQ(value("/Canvas/Settingpanel/Sound#Slider.value"), "0.25");
    EXPECT_EQ(value("/Canvas/Settingpanel/Sensitivity#Slider.value"), "8");
}

TEST_F(RewardsRoad, AHuntsSoundSliderBringsTheMasterVolumeBackAfterAGameOver) {
    AudioSystem& audio = session.media().audio;
    // Puts into the store what a visit of the menu would have left there, with a volume that
    // differs from the default of 1.
    run("pref set-int 1 1\npref set-float Sound 0.75\n");
    mountain(1);
    EXPECT_FLOAT_EQ(audio.master_volume(), 0.75f);
    EXPECT_EQ(value("/Hunt/UI/PausePanel/Sound#Slider.value"), "0.75");
    EXPECT_EQ(value("/Hunt/Sound/Music#AudioSource.volume"), "0.6") << "only a sound slider: the music keeps its volume";
    EXPECT_EQ(value("/Hunt/Sound/Music#AudioSource.ignore_listener_volume"), "false");
    SceneObject* music = session.world().find_path("/Hunt/Sound/Music");
    ASSERT_TRUE(music);
    EXPECT_TRUE(music->get_component<AudioSource>()->clip_playing()) << "and still plays";
    EXPECT_TRUE(logged("No Slider Dectected"));

    run("set GameManager::Timer 0.1\n");
    // Waits at most 10 seconds of game time, in 20 steps of half a second, and stops once the
    // panel is up. The assertion below reports a wait that ran out.
    for (int i = 0; i < 20 && !shown("/Hunt/UI/GameOverPanel"); ++i) run("step-seconds 0.5\n");
    ASSERT_TRUE(shown("/Hunt/UI/GameOverPanel"));
    // One more frame lets the sound slider write its value over the silence that the game over
    // set.
    run("step 1\n");
    EXPECT_FLOAT_EQ(audio.master_volume(), 0.75f) << "the game over's silence does not outlast its frame";
    run("click /Hunt/UI/GameOverPanel/Restart\nstep 3\n");
    EXPECT_FLOAT_EQ(audio.master_volume(), 0.75f);
}

TEST_F(RewardsRoad, TheShareControlCopiesTheDefaultTextsAndSaysSo) {
    run("load Menu\nstep 1\nclick /Canvas/Menupanel/Share\n");
    EXPECT_EQ(value("#Share.subject"), "\"FERNHOLLOW\"");
    EXPECT_EQ(value("#Share.body"), "\"GAME LINK HERE + DESCRIPTION\"");
    // The console prints the text quoted and escaped, so the doubled backslash here stands for a
    // single line break between subject and body.
    EXPECT_EQ(answer("clipboard"), "\"FERNHOLLOW\\nGAME LINK HERE + DESCRIPTION\"");
    EXPECT_TRUE(logged("share: subject \"FERNHOLLOW\", text \"GAME LINK HERE + DESCRIPTION\""));
    EXPECT_TRUE(shown("/Canvas/CopiedNotice"));
    EXPECT_EQ(value("/Canvas/CopiedNotice/Label#Text.text"), "\"Copied\"");
    run("step-seconds 2.1\n");
    EXPECT_FALSE(shown("/Canvas/CopiedNotice"));
}

}  // namespace
