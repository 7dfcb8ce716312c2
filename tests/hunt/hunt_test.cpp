// The hunt controller: set-up, countdown, end test, shot scoring, panels and leaving.

#include <functional>

#include "hunt/HuntFixture.h"

using namespace fh;
using namespace fh::test;

namespace {

using HuntTest = HuntFixture;

// Set-up fills the objective panel from the stage: a shot mark shows where the stage asks for that
// kind of shot, here body, and stays hidden where the number is 0. The countdown and the game
// panel's texts wait for begin().
TEST_F(HuntTest, NothingRunsUntilTheObjectivePanelCloses) {
    StageSpec plan;
    plan.kills = 2;
    plan.body = 2;
    start_hunt(plan, 2);  // the mission of Forest 2: 200 s
    EXPECT_EQ(text("/UI/ObjectivePanel/Objective"), "Kill 2 raptors");
    EXPECT_FALSE(shown("/UI/GamePanel"));
    EXPECT_TRUE(shown("/UI/ObjectivePanel/BodyMark"));
    EXPECT_FALSE(shown("/UI/ObjectivePanel/HeadMark"));
    EXPECT_FALSE(shown("/UI/ObjectivePanel/LungMark"));
    EXPECT_FLOAT_EQ(at("/Controls").get_component<CanvasGroup>()->alpha(), 1);
    EXPECT_TRUE(at("/Sound/Buttons").get_component<AudioSource>()->ignore_listener_volume);
    EXPECT_EQ(gm().TotalAnimal, 2);

    // Three seconds with the panel open must cost no hunting time, and the timer text must still
    // be what the scene was authored with.
    run(3);
    EXPECT_FLOAT_EQ(GameManager::Timer, 200);
    EXPECT_EQ(text("/UI/GamePanel/Timer"), "authored");

    begin();
    EXPECT_TRUE(shown("/UI/GamePanel"));
    EXPECT_FALSE(shown("/UI/ObjectivePanel"));
    EXPECT_TRUE(media.audio.was_started("ButtonClick"));
    EXPECT_LT(GameManager::Timer, 200);
    // The timer is a little below 200 by now. The remainder, just under 20 s, rounds up to 20, so
    // the text still reads as the full time.
    EXPECT_EQ(text("/UI/GamePanel/Timer"), "3 : 20");
    EXPECT_EQ(text("/UI/GamePanel/Kills"), "0 / 2");
    EXPECT_EQ(text("/UI/GamePanel/BS"), "0/2");
}

TEST_F(HuntTest, CountdownTextIsMinutesAndSecondsRoundedHalfToEven) {
    start_hunt(StageSpec{});
    begin();
    world.clock().set_scale(0);  // the frame step still runs; the countdown holds still
    struct Case {
        float timer;
        const char* shown;
    };
    for (const Case& c : {Case{119.6f, "1 : 60"}, Case{59.5f, "0 : 60"}, Case{58.5f, "0 : 58"}, Case{60, "1 : 0"},
                          Case{124.5f, "2 : 4"}, Case{125.5f, "2 : 6"}, Case{3599.4f, "59 : 59"}, Case{0.4f, "0 : 0"},
                          Case{0, "0 : 0"}, Case{-5, "0 : 0"}}) {
        // Timer is static, so a case can set it directly; with the scale at 0 the step writes the
        // text without taking anything off the value.
        GameManager::Timer = c.timer;
        world.step(dt);
        EXPECT_EQ(text("/UI/GamePanel/Timer"), c.shown) << c.timer;
    }
}

// Follows one game over from the timeout through the wait to the panel, then keeps running to show
// that its effects come once.
TEST_F(HuntTest, TheCountdownsFirstFrameBelowZeroStartsOneGameOver) {
    StageSpec plan;
    plan.failed = 40;
    start_hunt(plan);
    begin();
    GameManager::Timer = 0.4f;
    // A single 0.5 s step takes the timer from 0.4 to below zero, so the end starts in this very
    // frame.
    world.step(0.5f);
    EXPECT_EQ(text("/UI/GamePanel/Timer"), "0 : 0");
    EXPECT_TRUE(gm().PDeath);

    run(2.8);  // the game goes on during the wait
    EXPECT_FALSE(shown("/UI/GameOverPanel"));
    EXPECT_EQ(text("/UI/GamePanel/Timer"), "0 : 0");
    // Adds up to 3.1 s since the timeout, just past the 3 s wait; at 2.8 s the panel was still
    // hidden.
    run(0.3);
    EXPECT_TRUE(shown("/UI/GameOverPanel"));
    run(10);
    // The 10 s above would leave room for a second game over and its wait, which would pay the
    // failure sum again and make this 80.
    EXPECT_EQ(cash(), 40);
    EXPECT_FALSE(log.contains("already decided"));  // nothing tried a second end
    EXPECT_FALSE(shown("/UI/GamePanel"));
    EXPECT_FALSE(shown("/UI/CompletePanel"));
    EXPECT_FALSE(shown("/UI/Lookpad"));
    EXPECT_EQ(text("/UI/GameOverPanel/Score"), "40");
    EXPECT_EQ(text("/UI/GameOverPanel/Kills"), "0 / 1");
    EXPECT_FLOAT_EQ(world.clock().scale(), 0);
    EXPECT_FLOAT_EQ(at("/Controls").get_component<CanvasGroup>()->alpha(), 0);
    // Silent, but for the button clicks that ignore the master volume.
    EXPECT_FLOAT_EQ(media.audio.master_volume(), 0);
    EXPECT_FALSE(media.audio.paused());
    EXPECT_FLOAT_EQ(at("/Sound/Audio").get_component<AudioSource>()->effective_volume(), 0);
    EXPECT_GT(at("/Sound/Buttons").get_component<AudioSource>()->effective_volume(), 0);
    // The end sound once, and the first dinosaur body with it.
    EXPECT_TRUE(media.audio.was_started("GameOver"));
    EXPECT_EQ(world.find_path("/Dino1"), nullptr);
    EXPECT_NE(world.find_path("/Dino2"), nullptr);
}

// Both ends fall due in one step. The lost hunt shows that the countdown is looked at before the
// kill count, so swapping the two checks would change who wins here.
TEST_F(HuntTest, TheCountdownBeatsTheLastKillInTheSameFrame) {
    start_hunt(StageSpec{});
    begin();
    GameManager::Timer = 0.4f;
    kill_dino(1, 1);  // the target is met before the frame that runs the time out
    world.step(0.5f);
    run(4);
    EXPECT_TRUE(shown("/UI/GameOverPanel"));
    EXPECT_FALSE(shown("/UI/CompletePanel"));
    EXPECT_EQ(cash(), StageSpec{}.failed);
}

// A hunt is won when the kill target is reached and the wanted shots were made as well. In
// kill_dino's second argument 1 stands for a body, 2 for a head and 3 for a lung shot, so {2, 1,
// 2} brings the two head shots asked for and {2, 1, 1} falls one short.
TEST_F(HuntTest, TheLastShotOfEachKillDecidesTheShotTargets) {
    struct Case {
        std::vector<int> last_shots;
        bool won;
        int head, lung;
        const char* head_text;
        const char* lung_text;
    };
    StageSpec plan;
    plan.kills = 3;
    plan.head = 2;
    for (const Case& c : {Case{{2, 1, 2}, true, 2, 0, "2/2", "0/0"}, Case{{2, 1, 1}, false, 1, 0, "1/2", "0/0"},
                          Case{{3, 2, 3}, false, 1, 0, "1/2", "0/0"}}) {
        SCOPED_TRACE(c.head_text + std::string(c.won ? " won" : " lost"));
        // The cases share one preference store, so cash paid in the last case has to be cleared
        // before the payout is compared.
        prefs.set_int("Cash", 0);
        start_hunt(plan);
        begin();
        // Dinosaurs are numbered from 1 in the scene, hence i + 1. No frame is stepped between the
        // kills, so the target is first met with all three shots counted.
        for (size_t i = 0; i < c.last_shots.size(); ++i) kill_dino(static_cast<int>(i) + 1, c.last_shots[i]);
        EXPECT_EQ(text("/UI/GamePanel/Kills"), "3 / 3");
        run(4);
        EXPECT_EQ(gm().HeadShot, c.head);
        EXPECT_EQ(gm().LungShot, c.lung);  // lung kills count only where the stage asks for them
        EXPECT_EQ(gm().AnimalKilled, 0);   // reset once the target was reached
        const std::string panel = c.won ? "/UI/CompletePanel" : "/UI/GameOverPanel";
        EXPECT_TRUE(shown(panel));
        EXPECT_FALSE(shown(c.won ? "/UI/GameOverPanel" : "/UI/CompletePanel"));
        // The end panel keeps "3 / 3" although AnimalKilled is back at 0, so its text cannot be
        // made from that field after the reset.
        EXPECT_EQ(text(panel + "/Kills"), "3 / 3");
        EXPECT_EQ(text(panel + "/HS"), c.head_text);
        EXPECT_EQ(text(panel + "/LS"), c.lung_text);
        EXPECT_EQ(text(panel + "/Score"), std::to_string(c.won ? plan.win : plan.failed));
        EXPECT_EQ(cash(), c.won ? plan.win : plan.failed);
        EXPECT_TRUE(media.audio.was_started(c.won ? "LevelComplete" : "GameOver"));
    }
}

// Two tallies run side by side: AnimalKilled, which takes beasts too, and the shown kills and
// shots, which count dinosaurs. Two beasts therefore reach the target of 2 with no body shot and
// lose, while a beast and a dinosaur killed by a body shot win.
TEST_F(HuntTest, BeastsCountTowardTheTargetButNotTowardShotsOrTheShownKills) {
    StageSpec plan;
    plan.kills = 2;
    plan.body = 1;
    struct Case {
        bool second_is_dino;
        bool won;
    };
    for (const Case& c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.second_is_dino ? "beast and dinosaur" : "two beasts");
        prefs.set_int("Cash", 0);
        start_hunt(plan);
        begin();
        kill_beast(1);
        world.step(dt);
        EXPECT_EQ(gm().AnimalKilled, 1);
        EXPECT_EQ(text("/UI/GamePanel/Kills"), "0 / 2");
        EXPECT_EQ(text("/UI/GamePanel/BS"), "0/1");
        if (c.second_is_dino)
            kill_dino(1, 1);
        else
            kill_beast(2);
        run(4);
        EXPECT_EQ(shown("/UI/CompletePanel"), c.won);
        EXPECT_EQ(shown("/UI/GameOverPanel"), !c.won);
        EXPECT_EQ(cash(), c.won ? plan.win : plan.failed);
    }
}

// The mended fault: whatever ends the hunt first decides it.
TEST_F(HuntTest, TheFirstEndDecidesTheHunt) {
    // Only meets the target; the end itself starts in the frames the caller runs afterwards.
    auto win = [this] { kill_dino(1, 1); };
    // Steps a frame of its own, so the met target is looked at while the earlier end is still
    // waiting.
    auto reach_target = [this] {
        kill_dino(1, 1);
        world.step(dt);
    };
    // The 0.5 s step takes the timer below zero at once, whatever time was left.
    auto time_out = [this] {
        GameManager::Timer = 0.4f;
        world.step(0.5f);
    };
    // 500 is far above the player's 200 hit points, and the 0.2 s gives the health bar time to
    // report the death.
    auto player_dies = [this] {
        at("/Player").call("Hurt", 500.0f);
        run(0.2);
    };
    // Called by method name on the object, so nothing but the name ties it to the controller: a
    // renamed method has to be changed here as well.
    auto kill_trigger = [this] { at("/Hunt").call("GameOverPanelFn"); };
    // Captures by reference to reach the local kill_trigger. The copy kept in a Case is good for
    // as long as this test body runs, which covers its use.
    auto kill_trigger_twice = [&] {
        kill_trigger();
        kill_trigger();
    };
    struct Case {
        const char* name;
        std::function<void()> first, later;
        bool won;
    };
    StageSpec plan;
    for (const Case& c : {Case{"win, then the countdown runs out", win, time_out, true},
                          Case{"win, then the player dies", win, player_dies, true},
                          Case{"win, then a kill trigger fires twice", win, kill_trigger_twice, true},
                          Case{"the player dies, then the target is reached", player_dies, reach_target, false},
                          Case{"a kill trigger, then the countdown runs out", kill_trigger, time_out, false}}) {
        SCOPED_TRACE(c.name);
        prefs.set_int("Cash", 0);
        // Makes sure that the "already decided" message checked below was logged by this case.
        log.clear();
        start_hunt(plan);
        begin();
        c.first();
        run(1);  // within the first end's 3 s
        c.later();
        // Long enough for the first end's 3 s wait and for a full wait of the second, had it been
        // let through. The cash check then catches a double payout as well as a wrong winner.
        run(6);
        EXPECT_EQ(shown("/UI/CompletePanel"), c.won);
        EXPECT_EQ(shown("/UI/GameOverPanel"), !c.won);
        EXPECT_EQ(cash(), c.won ? plan.win : plan.failed);
        EXPECT_TRUE(log.contains("the hunt is already decided"));
    }
}

// Here both ends are losses, so the panel would look right either way; the cash and the log tell a
// single game over from two.
TEST_F(HuntTest, AGameOverForMissingShotsIsNotFollowedByASecondOne) {
    StageSpec plan;
    plan.body = 1;
    start_hunt(plan);
    begin();
    kill_dino(1, 2);  // target reached without the body shot
    run(1);
    // One second into the first end's wait, as in the test above.
    GameManager::Timer = 0.4f;  // this path leaves PDeath clear: the countdown tries again
    world.step(0.5f);
    run(6);
    EXPECT_EQ(cash(), plan.failed);
    EXPECT_TRUE(log.contains("the hunt is already decided"));
}

// Winning alone leaves the stored stage at 2, and so does Restart, so the same stage is played
// again and its win is added a second time.
TEST_F(HuntTest, RestartReplaysTheStageAndPaysItsWinAgain) {
    StageSpec plan;
    start_hunt(plan, 2);
    begin();
    kill_dino(1, 1);
    run(4);
    ASSERT_TRUE(shown("/UI/CompletePanel"));
    EXPECT_FLOAT_EQ(world.clock().scale(), 0);

    gm().Restart();
    EXPECT_TRUE(shown("/UI/LoadingPanel"));
    EXPECT_FALSE(shown("/UI/CompletePanel"));
    // The end panel had stopped the clock; Restart sets it going again at once, before the new
    // scene is in.
    EXPECT_FLOAT_EQ(world.clock().scale(), 1);
    ASSERT_EQ(video.shows.size(), 1u);  // an interstitial on network 2: the video network's first
    EXPECT_EQ(video.shows[0].placement, "video");
    // Both hunts run in a scene called Jungle, so its name cannot tell them apart. The id is kept
    // by value because the object it belongs to goes with the old scene.
    const std::uint64_t before = GameManager::instance->object().id();
    run(0.2);
    ASSERT_TRUE(GameManager::instance);
    ASSERT_NE(GameManager::instance->object().id(), before);  // a new hunt of the same scene
    EXPECT_EQ(world.active_scene_name(), "Jungle");
    EXPECT_EQ(prefs.get_int("ForestEnvLevel"), 2);

    begin();
    kill_dino(2, 1);
    run(4);
    EXPECT_TRUE(shown("/UI/CompletePanel"));
    EXPECT_EQ(cash(), 2 * plan.win);
    EXPECT_EQ(prefs.get_int("ForestEnvLevel"), 2);
}

TEST_F(HuntTest, NextRaisesTheStageUpToEightAndOpensTheMenuOnStageSelection) {
    struct Case {
        int stage, after;
    };
    // An ordinary raise, the raise onto the last stage, and the last stage itself, which stays at
    // 8.
    for (const Case& c : {Case{3, 4}, Case{7, 8}, Case{8, 8}}) {
        SCOPED_TRACE(c.stage);
        start_hunt(StageSpec{}, c.stage);
        // The flag is static and the previous case left it true, so this also checks that starting
        // a hunt clears it.
        EXPECT_FALSE(GameManager::LvlSellectionCheck);
        begin();
        kill_dino(1, 1);
        run(4);
        gm().Next();
        // Set as soon as Next is called, while the old scene is still active, so it is there
        // before the menu's scripts start.
        EXPECT_TRUE(GameManager::LvlSellectionCheck);
        EXPECT_TRUE(shown("/UI/LoadingPanel"));
        run(0.2);
        EXPECT_EQ(world.active_scene_name(), "Menu");
        EXPECT_EQ(prefs.get_int("ForestEnvLevel"), c.after);
        EXPECT_TRUE(GameManager::LvlSellectionCheck);  // for the menu to read
    }
}

// Unlike Next, Menu keeps the stored stage at 5 and leaves the stage selection flag false, so the
// menu opens in its usual way.
TEST_F(HuntTest, MenuLeavesTheStageAndAsksForAnInterstitialOnNetworkZero) {
    start_hunt(StageSpec{}, 5);
    begin();
    gm().Menu();
    EXPECT_EQ(display.interstitials.at(0)->shows, 1);
    EXPECT_TRUE(video.shows.empty());
    run(0.2);
    EXPECT_EQ(world.active_scene_name(), "Menu");
    EXPECT_EQ(prefs.get_int("ForestEnvLevel"), 5);
    EXPECT_FALSE(GameManager::LvlSellectionCheck);
}

TEST_F(HuntTest, PauseFreezesTheHuntAndResumeRestoresIt) {
    start_hunt(StageSpec{});
    begin();
    run(1);
    // Read after a second of play, so that the comparison below is with a countdown that was
    // really running.
    const float before = GameManager::Timer;

    // One call does the whole pause: it stops the clock, fades the controls, pauses the audio,
    // asks for an ad and swaps the panels. Resume has to undo all of these but the ad.
    gm().GamePanelSelect("PausePanel");
    EXPECT_FLOAT_EQ(world.clock().scale(), 0);
    EXPECT_FLOAT_EQ(at("/Controls").get_component<CanvasGroup>()->alpha(), 0);
    EXPECT_TRUE(media.audio.paused());
    ASSERT_EQ(video.shows.size(), 1u);
    EXPECT_EQ(video.shows[0].placement, "video");
    EXPECT_TRUE(shown("/UI/PausePanel"));
    EXPECT_FALSE(shown("/UI/GamePanel"));
    EXPECT_FALSE(shown("/UI/Lookpad"));
    EXPECT_EQ(text("/UI/PausePanel/Kills"), "0 / 1");
    EXPECT_EQ(text("/UI/PausePanel/Objective"), "Kill 1 raptors");
    // With the scale at 0 these five seconds must take nothing off the countdown.
    run(5);
    EXPECT_FLOAT_EQ(GameManager::Timer, before);

    gm().Resume();
    EXPECT_FLOAT_EQ(world.clock().scale(), 1);
    EXPECT_FLOAT_EQ(at("/Controls").get_component<CanvasGroup>()->alpha(), 1);
    EXPECT_FALSE(media.audio.paused());
    EXPECT_TRUE(shown("/UI/GamePanel"));
    EXPECT_TRUE(shown("/UI/Lookpad"));
    EXPECT_FALSE(shown("/UI/PausePanel"));
    EXPECT_TRUE(at("/Sound/Audio").get_component<AudioSource>()->clip_playing());
    run(1);
    // A second of play should take about 1 s; the 0.9 leaves room for how run() divides the time
    // into frames.
    EXPECT_LT(GameManager::Timer, before - 0.9f);

    // The video network's ad is used up: the next pause falls back to the other network.
    gm().GamePanelSelect("PausePanel");
    // Still 1 from the first pause, so the video network was not shown again.
    EXPECT_EQ(video.shows.size(), 1u);
    EXPECT_EQ(display.interstitials.at(0)->shows, 1);
}

// Selecting a panel can stop the clock and hide the game panel, as a pause does. A name that
// matches none must do neither, or a mistyped button would leave the player frozen with no panel
// to resume from; the log names the panel asked for.
TEST_F(HuntTest, UnknownPanelNamesChangeNothing) {
    start_hunt(StageSpec{});
    begin();
    gm().GamePanelSelect("Shop");
    gm().GamePanelSelect("");
    EXPECT_TRUE(shown("/UI/GamePanel"));
    EXPECT_FLOAT_EQ(world.clock().scale(), 1);
    EXPECT_TRUE(log.contains("no panel \"Shop\""));
}

// The ambient light changes only along with dinosaurs to light up. With none in the list the
// switch still flips InfraredOn and the gun's colour correction, both on and off.
TEST_F(HuntTest, InfraredSwitchWithAnEmptyDinosaurListLeavesTheAmbientLight) {
    SceneSpec no_dinosaurs;
    no_dinosaurs.dinos = 0;
    start_hunt(StageSpec{}, 1, no_dinosaurs);
    begin();
    // A copy, so it keeps the old colour even if the light changes.
    const Color before = AmbientLight::of(world)->colour;
    gm().InfardButtonFnc();
    EXPECT_TRUE(gm().InfraredOn);
    EXPECT_TRUE(at("/Gun").get_component<ColourCorrection>()->enabled());
    EXPECT_EQ(AmbientLight::of(world)->colour, before);
    gm().InfardButtonFnc();
    EXPECT_FALSE(gm().InfraredOn);
    EXPECT_FALSE(at("/Gun").get_component<ColourCorrection>()->enabled());
    EXPECT_EQ(AmbientLight::of(world)->colour, before);
}

TEST_F(HuntTest, InfraredSwitchTurnsTheActiveDinosaursAndTheAmbientLight) {
    start_hunt(StageSpec{});
    begin();
    // Put away before the switch, so it must get no infrared call while its two neighbours do.
    at("/Dino2").set_active(false);  // dead and put away
    gm().InfardButtonFnc();
    EXPECT_EQ(at("/Dino1").get_component<StandInDino>()->infrared_calls, 1);
    EXPECT_EQ(at("/Dino2").get_component<StandInDino>()->infrared_calls, 0);
    EXPECT_EQ(at("/Dino3").get_component<StandInDino>()->infrared_calls, 1);
    EXPECT_EQ(AmbientLight::of(world)->colour, (Color{0, 0, 0, 1}));
    gm().InfardButtonFnc();
    // Switching back reaches the inactive dinosaur too, unlike switching on. One that was tinted
    // and then put away would otherwise keep its infrared look.
    for (const char* dino : {"/Dino1", "/Dino2", "/Dino3"})
        EXPECT_EQ(at(dino).get_component<StandInDino>()->original_calls, 1) << dino;
    EXPECT_EQ(AmbientLight::of(world)->colour, Color::white());
}

// The limit is below 1, not at or below 0: a bar at exactly 1 is still alive, and 0.5 is already
// dead.
TEST_F(HuntTest, TheHealthBarEndsTheHuntBelowOneHitPoint) {
    StageSpec plan;
    start_hunt(plan);
    begin();
    // Set without a hurt, so the player's own death fade stays out of it.
    at("/Player").get_component<StandInPlayer>()->hitPoints = 1;
    // Longer than the 3 s wait, so a game over started by mistake would have its panel up by the
    // checks below.
    run(5);
    EXPECT_FLOAT_EQ(at("/UI/Health").get_component<Slider>()->value(), 1);
    EXPECT_FALSE(gm().PDeath) << "one hit point is a living player";
    EXPECT_FALSE(shown("/UI/GameOverPanel"));
    // The player dies below 1: a bar left at a fraction ends the hunt as an empty one does.
    at("/Player").get_component<StandInPlayer>()->hitPoints = 0.5f;
    run(0.1);
    EXPECT_TRUE(gm().PDeath) << "half a hit point starts the game over";
}

// Two clocks start at the fatal hurt: the fade, which brings the ragdoll after 2 s, and the game
// over, which brings its panel after 3 s. The runs add up to 1.9, 2.1, 2.9 and 3.2 s, one check on
// either side of each moment.
TEST_F(HuntTest, APlayersDeathShowsTheRagdollThenTheGameOverPanel) {
    StageSpec plan;
    start_hunt(plan);
    begin();
    at("/Player").call("Hurt", 50.0f);
    world.step(dt);
    // The first hurt of 50 leaves 150, so the bar follows the player's hit points within a frame.
    EXPECT_FLOAT_EQ(at("/UI/Health").get_component<Slider>()->value(), 150);

    at("/Player").call("Hurt", 500.0f);  // dead: the 2 s fade to black starts
    run(1.9);
    EXPECT_EQ(world.find_path("/Ragdoll"), nullptr);
    EXPECT_TRUE(shown("/Player/Weapons"));
    run(0.2);
    EXPECT_NE(world.find_path("/Ragdoll"), nullptr);
    EXPECT_EQ(world.find_path("/Ragdoll")->transform().position(), (Vec3{4, 0, 7}));
    // The weapons go as the ragdoll appears; 0.2 s earlier they were still shown.
    EXPECT_FALSE(shown("/Player/Weapons"));
    EXPECT_FLOAT_EQ(at("/Controls").get_component<CanvasGroup>()->alpha(), 0);
    run(0.8);
    EXPECT_FALSE(shown("/UI/GameOverPanel"));
    run(0.3);
    EXPECT_TRUE(shown("/UI/GameOverPanel"));
    EXPECT_EQ(cash(), plan.failed);

    // Game time stands still on the panel: the death sequence's removal of the dinosaurs waits.
    run(10);
    EXPECT_NE(world.find_path("/Dino2"), nullptr);
    EXPECT_NE(world.find_path("/Dino3"), nullptr);
    // Leaving has to restart the clock that the panel stopped. The dinosaurs still waiting to be
    // removed then go with their scene.
    gm().Menu();
    EXPECT_FLOAT_EQ(world.clock().scale(), 1);
    run(0.2);
    EXPECT_EQ(world.active_scene_name(), "Menu");
    EXPECT_EQ(world.find_path("/Dino2"), nullptr);
}

// Weapons 1 and 4 are the sniper guns among the cases; 0 and 5 keep the button.
TEST_F(HuntTest, ASniperGunHidesTheRunButtonEveryFrame) {
    struct Case {
        int first_weapon;
        bool run_shown;
    };
    for (const Case& c : {Case{1, false}, Case{4, false}, Case{5, true}, Case{0, true}}) {
        SCOPED_TRACE(c.first_weapon);
        SceneSpec scene;
        scene.weapons = R"({"type": "WeaponSet", "enabled": false, "first_weapon": )" + std::to_string(c.first_weapon) + "}";
        start_hunt(StageSpec{}, 1, scene);
        begin();
        EXPECT_EQ(shown("/UI/GamePanel/Run"), c.run_shown);
        // Turned on by hand to show that hiding is repeated: one frame later a sniper gun has
        // hidden it again, while for the other guns it stays.
        at("/UI/GamePanel/Run").set_active(true);
        world.step(dt);
        EXPECT_EQ(shown("/UI/GamePanel/Run"), c.run_shown);
    }
}

TEST_F(HuntTest, RateStoresThePressAndCashIsAddedToTheStore) {
    start_hunt(StageSpec{});
    // Written after the hunt has started, so the 100 below shows that AddSccore works from the
    // stored value, 120 - 20, and not from one read at set-up. A negative amount is taken as a
    // deduction.
    prefs.set_int("Cash", 120);
    gm().Rate();
    EXPECT_EQ(prefs.get_int("rateus"), 1);
    EXPECT_TRUE(opener.opened().empty());  // this rate control's address is empty
    gm().AddSccore(-20);
    EXPECT_EQ(cash(), 100);
    gm().ScoreDisplay();
    EXPECT_EQ(text("/UI/GamePanel/Cash"), "100");
}

}  // namespace
