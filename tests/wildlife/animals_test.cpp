// The beast, the survival animal, the non-target animal and the sound selector.

#include "tests/wildlife/WildlifeFixture.h"

#include "engine/media/AudioSource.h"
#include "engine/media/Camera.h"
#include "engine/media/ClipPlayer.h"
#include "game/wildlife/AudioManager.h"

namespace fh::test {
namespace {

// Marker values planted before a frame. If they are still there afterwards, the animal gave its
// agent no orders. No test places a point or the player here.
constexpr Vec3 nowhere{99, 0, 99};
// Differs from the speeds 0, 2, 5 and 8 that the animals set in these tests, so it cannot be
// mistaken for an order.
constexpr float untouched_speed = 1.25f;

// Adds the two sets of patrol points, W for the deer and P for the cow, and the marker check for
// frames in which an animal should do nothing.
struct AnimalsTest : WildlifeTest {
    // W1 … W<count> in a row 100 m out.
    static std::string w_points(int count) {
        std::string out;
        for (int i = 1; i <= count; ++i)
            out += (i > 1 ? "," : "") + point("W" + std::to_string(i), {static_cast<float>(i) * 10, 0, 100});
        return out;
    }
    // Seven points, the number the cow's patrol list is expected to hold, on the other side of the
    // origin from the W row: P1 is at (10, 0, -100).
    static std::string p_points() {
        std::string out;
        for (int i = 1; i <= 7; ++i)
            out += (i > 1 ? "," : "") + point("P" + std::to_string(i), {static_cast<float>(i) * 10, 0, -100});
        return out;
    }
    // Call it after load() and after any resume(), right before the frame under test, since an
    // earlier frame could overwrite the markers.
    void mark_orders(const std::string& name) {
        agent(name).set_destination(nowhere);
        agent(name).speed = untouched_speed;
    }
    int count_named(const std::string& name) {
        int n = 0;
        for (const auto& o : world.objects()) n += !o->is_destroyed() && o->name() == name;
        return n;
    }
    // Takes a copy, so the caller's list keeps its order. It frees the popup checks from the order
    // in which the two texts were created.
    static std::vector<std::string> sorted(std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    }
};

// ---- beast ----

TEST_F(AnimalsTest, FourBodyHitsLeaveABeastActiveAndTheFifthKillsItInTheNextFrame) {
    // The player stays at the default distance of 500, so neither a bite nor a chase disturbs the
    // count.
    load(hunt_scene(place("Beast", "Beast", {0, 0, 0}), point("A", {0, 0, 50})));
    auto& beast = get<AttackingBeastAI>("/Beast");
    // Fired from behind at y 0, below the head zone, so each shot counts as a body hit.
    for (int i = 0; i < 4; ++i) shoot({0, 0, -20}, {0, 0, 1});
    frames(3);
    EXPECT_EQ(beast.HitBody, 4);
    EXPECT_TRUE(beast.enabled());
    EXPECT_EQ(gm().AnimalKilled, 0);
    EXPECT_FALSE(GameManager::OneDeath);

    shoot({0, 0, -20}, {0, 0, 1});
    EXPECT_TRUE(beast.enabled()) << "the fifth hit only counts; the frame update kills";
    frames(1);
    EXPECT_FALSE(beast.enabled());
    EXPECT_EQ(gm().AnimalKilled, 1);
    EXPECT_TRUE(GameManager::OneDeath);
    EXPECT_EQ(GameManager::BodyShots, 1);
    EXPECT_EQ(GameManager::HeadShots, 0);
    EXPECT_EQ(gm().ShowTotalAnimalKill, 0) << "beasts leave the kill display alone";
    EXPECT_EQ(get<ClipPlayer>("/Beast").current(), "Death");
    EXPECT_EQ(sorted(popups()), (std::vector<std::string>{"+20 white", "BODY SHOT yellow"}));
    // Both zones go off and the body turns kinematic, so the carcass takes no more hits and is not
    // pushed about.
    EXPECT_FALSE(get<BoxCollider>("/Beast").enabled());
    EXPECT_FALSE(get<BoxCollider>("/Beast/Head").enabled());
    EXPECT_TRUE(get<RigidBody>("/Beast").kinematic);
    EXPECT_TRUE(get<Camera>("/Beast/Cam").enabled());

    // The waits bracket each delay by 0.1 s on either side, so the test does not hang on the exact
    // frame: 3.9 and 4.1 s around the camera's 4, then 4.9 and 5.1 s around the removal at 5.
    run(3.9);
    EXPECT_TRUE(get<Camera>("/Beast/Cam").enabled());
    run(0.2);
    EXPECT_FALSE(get<Camera>("/Beast/Cam").enabled()) << "the death camera goes off after 4 s";
    run(0.8);
    EXPECT_NE(world.find_path("/Beast"), nullptr);
    run(0.2);
    EXPECT_EQ(world.find_path("/Beast"), nullptr) << "removed after 5 s";
    EXPECT_EQ(gm().AnimalKilled, 1);
}

TEST_F(AnimalsTest, HeadHitKillsABeastAtOnceWhateverItsBodyHits) {
    load(hunt_scene(place("Beast", "Beast", {0, 0, 0}), point("A", {0, 0, 50})));
    // Two hits are well short of the five that kill, so the death below can come only from the
    // head shot.
    get<AttackingBeastAI>("/Beast").HitBody = 2;
    // At y 0.6 the ray passes over the body box, whose top is at 0.5. No frame follows before the
    // checks: a head hit kills inside the shot itself.
    shoot({0, 0.6f, 20}, {0, 0, -1});
    EXPECT_FALSE(get<AttackingBeastAI>("/Beast").enabled());
    EXPECT_EQ(gm().AnimalKilled, 1);
    EXPECT_EQ(GameManager::HeadShots, 1);
    EXPECT_EQ(sorted(popups()), (std::vector<std::string>{"+40 green", "Head SHOT red"}));
    // Calls the other death path by name on a beast that is already dead. Without a guard it would
    // raise AnimalKilled to 2 and add a body shot.
    at("/Beast").call("BodyDeath");
    frames(2);
    EXPECT_EQ(gm().AnimalKilled, 1) << "one death only";
    EXPECT_EQ(GameManager::BodyShots, 0);
}

TEST_F(AnimalsTest, BeastInBiteRangeWearsThePlayerDownEveryFrame) {
    load(hunt_scene(place("Beast", "Beast", {0, 0, 0}), point("A", {0, 0, 50}), {}, {0, 0, 8}));
    // Read after load(), whose own frame may already have cost some points.
    const float before = player().hitPoints;
    frames(10);
    // Ten frames at 0.4 each take 4 points. The damage goes by frames rather than seconds, so a
    // different dt would change the loss per second. The tolerance covers the float sum.
    EXPECT_NEAR(player().hitPoints, before - 10 * 0.4f, 1e-3);
    EXPECT_EQ(get<ClipPlayer>("/Beast").current(), "Attack");
    EXPECT_FLOAT_EQ(agent("Beast").speed, 0);

    // Only the bar is emptied and hitPoints is left alone, which shows that the bar is what stops
    // the damage.
    get<Slider>("/UI/Health").set_value(0);
    const float held = player().hitPoints;
    frames(5);
    EXPECT_FLOAT_EQ(player().hitPoints, held) << "not once the health bar is at 0";
}

TEST_F(AnimalsTest, BeastGivesNoOrdersAtExactlyThirty) {
    load(hunt_scene(place("Beast", "Beast", {0, 0, 0}), point("A", {0, 0, 50}), {}, {0, 0, 30}));
    // Set after load(), because that frame has already run the beast once.
    mark_orders("Beast");
    frames(1);
    EXPECT_EQ(destination("Beast"), nowhere);
    EXPECT_FLOAT_EQ(agent("Beast").speed, untouched_speed);
    // One metre inside the limit the chase begins: the destination is the player's own position
    // and the speed is 5. Together with the frame at 30 this pins the edge as a strict comparison.
    move("/Player", {0, 0, 29});
    frames(1);
    EXPECT_EQ(destination("Beast"), (Vec3{0, 0, 29}));
    EXPECT_FLOAT_EQ(agent("Beast").speed, 5);
}

// ---- survival animal ----

TEST_F(AnimalsTest, OneSurvivalKillAlarmsEveryOtherAnimal) {
    // The animals stand 30 apart along x, so the shot along x = 0 meets Deer1 alone. The player is
    // 300 away, far outside the 40 that alarms a deer by distance, which leaves the shared
    // OneDeath flag as the cause.
    load(hunt_scene(place("Deer", "Deer1", {0, 0, 0}) + "," + place("Deer", "Deer2", {-30, 0, 0}) + "," +
                        place("Raptor", "Dino", {30, 0, 0}) + "," + place("Beast", "Beast", {60, 0, 0}),
                    w_points(20) + "," + point("A", {0, 0, 50}), {}, {0, 0, 300}));
    // Above 10 the deer is in the moving part of its cycle; a lower timer could have it stand or
    // choose a new point instead.
    get<SurvivalAI>("/Deer2").AnimTime = 15;
    shoot({0, 0, -20}, {0, 0, 1});
    EXPECT_TRUE(GameManager::OneDeath);
    EXPECT_EQ(gm().AnimalKilled, 1);
    EXPECT_EQ(GameManager::BodyShots, 1);
    EXPECT_EQ(sorted(popups()), (std::vector<std::string>{"+10 white", "BODY SHOT yellow"}));
    EXPECT_EQ(gm().BodyShot, 0) << "no kill-zone counter for survival kills";

    // The flag goes up within the shot, but the others read it in their own update, so one frame
    // is needed.
    frames(1);
    EXPECT_FLOAT_EQ(agent("Deer2").speed, 8) << "the other survival animal runs";
    EXPECT_EQ(get<ClipPlayer>("/Deer2").current(), "Run");
    EXPECT_FLOAT_EQ(get<ClipPlayer>("/Deer2").clip_speed("Run"), 1.5f);
    EXPECT_EQ(destination("Dino"), (Vec3{0, 0, 300})) << "the dinosaur hunts from 270 away";
    EXPECT_FLOAT_EQ(agent("Dino").speed, 5);
    EXPECT_EQ(destination("Beast"), (Vec3{0, 0, 300})) << "and so does the beast";

    // One frame has gone by since the kill, so these waits look at 4.92 s and 5.12 s, on either
    // side of the 5 s removal.
    run(4.9);
    EXPECT_NE(world.find_path("/Deer1"), nullptr);
    run(0.2);
    EXPECT_EQ(world.find_path("/Deer1"), nullptr);
}

TEST_F(AnimalsTest, SurvivalHeadShotThroughItsChildZone) {
    load(hunt_scene(place("Deer", "Deer", {0, 0, 0}), w_points(20)));
    // The head box belongs to a child that has no AI of its own, so the hit has to find its way up
    // to the SurvivalAI on the root.
    shoot({0, 0.6f, 20}, {0, 0, -1});
    EXPECT_EQ(GameManager::HeadShots, 1);
    EXPECT_EQ(sorted(popups()), (std::vector<std::string>{"+20 green", "Head SHOT red"}));
    EXPECT_FALSE(get<BoxCollider>("/Deer").enabled());
    EXPECT_FALSE(get<BoxCollider>("/Deer/Head").enabled());
    EXPECT_TRUE(agent("Deer").is_stopped());
    shoot({0, 0, -20}, {0, 0, 1});  // the zones are off: nothing more
    // Two zones met by one shot (a shotgun's pellets) before the colliders go: one death.
    at("/Deer").call("BodyDeath");
    EXPECT_EQ(gm().AnimalKilled, 1);
    EXPECT_EQ(GameManager::BodyShots, 0);
    EXPECT_EQ(popups().size(), 2u);
}

// One row of the table below: where things stand before a frame, and what the deer should have
// told its agent after it.
struct CalmCase {
    const char* name;
    float player_z;  // the player stands at (0, 0, player_z); the deer at the origin
    bool one_death;
    // dw is the distance from the deer to W1, laid out along x; timer is the value put into
    // AnimTime.
    float dw, timer;
    float speed;     // untouched_speed: no orders
    bool arrived;    // Idle1: stopped
};

TEST_F(AnimalsTest, SurvivalCalmAndAlarmWithRadiusFour) {
    // A calm deer walks at 2 and an alarmed one runs at 8; the alarm is OneDeath or a player
    // nearer than 40. Exactly 40 falls between the two rules and exactly 10 on the timer does too,
    // so both leave the markers in place. Arrival includes its limit: 4 stops the deer, 4.5 does
    // not.
    const CalmCase cases[] = {
        {"calm walks", 300, false, 20, 15, 2, false},
        {"alarmed by the flag runs", 300, true, 20, 15, 8, false},
        {"alarmed within 40 runs", 39, false, 20, 15, 8, false},
        {"exactly 40: no orders", 40, false, 20, 15, untouched_speed, false},
        {"exactly 4 counts as arrived", 300, false, 4, 15, 0, true},
        {"4.5 is still on its way", 300, false, 4.5f, 15, 2, false},
        {"timer exactly 10: no orders", 300, false, 20, 10, untouched_speed, false},
    };
    // With W1 as the only point, index 0 is the one valid choice and the target is known in every
    // row.
    load(hunt_scene(place("Deer", "Deer", {0, 0, 0}), w_points(1)));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        move("/Player", {0, 0, c.player_z});
        move("/Points/W1", {c.dw, 0, 0});
        GameManager::OneDeath = c.one_death;
        get<SurvivalAI>("/Deer").AnimTime = c.timer;
        get<SurvivalAI>("/Deer").index = 0;
        // The arrived row leaves the agent stopped, so without this the next row would fail. The
        // flag, timer and index are set again for the same reason: all rows share one scene.
        agent("Deer").resume();
        mark_orders("Deer");
        frames(1);
        EXPECT_FLOAT_EQ(agent("Deer").speed, c.speed);
        EXPECT_EQ(agent("Deer").is_stopped(), c.arrived);
        // Only the walking and running rows aim at W1; in the others the deer sets no new target,
        // or has stopped.
        if (c.speed == 2 || c.speed == 8) {
            EXPECT_EQ(destination("Deer"), (Vec3{c.dw, 0, 0}));
        }
    }
}

TEST_F(AnimalsTest, MissingSharedPointsAreReportedOnceAndTheRestPatrolled) {
    // The list has five entries but w_points(3) supplies just W1 to W3. The report names W4 and
    // W5, and the patrol list shrinks to the three that exist.
    load(hunt_scene(place("Deer", "Deer", {0, 0, 0}, R"("#SurvivalAI.WayPoints": ["/Points/W1", "/Points/W2",
                                                          "/Points/W3", "/Points/W1", "/Points/W2"])"),
                    w_points(3)));
    auto& deer = get<SurvivalAI>("/Deer");
    EXPECT_EQ(deer.WayPoints.size(), 3u);
    EXPECT_TRUE(log.contains("SurvivalAI on /Deer: the scene has no patrol point W4, W5"));
    // The index must be drawn from the shortened list: a 3 or 4 would point past its end. Fifty
    // draws make such a slip likely to show, and ASSERT stops at the first one.
    for (int i = 0; i < 50; ++i) {
        deer.AnimTime = 5;  // a new point every frame
        frames(1);
        ASSERT_GE(deer.index, 0);
        ASSERT_LT(deer.index, 3);
    }
    // Counts over the load and all fifty frames, so a report repeated in each update would be
    // caught.
    EXPECT_EQ(std::count_if(log.lines().begin(), log.lines().end(),
                            [](const std::string& l) { return l.find("no patrol point") != l.npos; }),
              1);
}

// ---- non-target animal ----

TEST_F(AnimalsTest, WrongKillWarnsChangesNoCounterAndShutsItsCollider) {
    // The stage asks for one shot of each kind, so that a wrong kill has every kind of counter it
    // could wrongly feed.
    load(hunt_scene(place("Cow", "Cow", {0, 0, 0}), p_points(), {1, 1, 1}));
    GameManager& hunt = gm();
    shoot({0, 0, -20}, {0, 0, 1});
    EXPECT_TRUE(get<OtherAnimalAI>("/Cow").Death);
    // The two spaces before "red" are right: the message itself ends in a space and popups() adds
    // another before the colour.
    EXPECT_EQ(sorted(popups()),
              (std::vector<std::string>{"-10 red", "Ooop! YOU HAVE NOT KILLED THE SELECTED ANIMAL  red"}));
    EXPECT_FALSE(get<BoxCollider>("/Cow").enabled());
    EXPECT_FALSE(get<OtherAnimalAI>("/Cow").enabled());
    EXPECT_EQ(get<ClipPlayer>("/Cow").current(), "Death");
    EXPECT_EQ(get<AudioSource>("/Cow").one_shots_playing(), 1);

    shoot({0, 0, -20}, {0, 0, 1});  // nothing left to hit
    at("/Cow").call("BodyDeath");    // and one warning is enough
    EXPECT_EQ(popups().size(), 2u);
    // WrongKilled is in the list as well: this kill is shown to the player but not counted there
    // either.
    for (int counter : {hunt.AnimalKilled, hunt.ShowTotalAnimalKill, hunt.BodyShot, hunt.HeadShot, hunt.LungShot,
                        GameManager::BodyShots, GameManager::HeadShots, GameManager::WrongKilled})
        EXPECT_EQ(counter, 0);
    // The flag stays down, so a wrong kill does not alarm the other animals.
    EXPECT_FALSE(GameManager::OneDeath);

    // Ten seconds is twice the time after which a dead beast or deer is removed.
    run(10);
    EXPECT_TRUE(at("/Cow").active_in_hierarchy()) << "the body stays";
    EXPECT_FALSE(at("/UI/GameOver").active_self()) << "the hunt goes on";
}

TEST_F(AnimalsTest, NonTargetAnimalGrazesAndIgnoresThePlayer) {
    // The player is 3 away and OneDeath is raised below; either would send a deer running at 8,
    // yet the cow keeps to its walk at 2.
    load(hunt_scene(place("Cow", "Cow", {0, 0, 0}), p_points(), {}, {0, 0, 3}));
    auto& cow = get<OtherAnimalAI>("/Cow");
    // Checked with ASSERT because the steps below rely on index 0 being a real point.
    ASSERT_EQ(cow.WayPoints.size(), 7u);
    cow.index = 0;  // P1, 10 m out
    move("/Points/P1", {10, 0, 0});
    cow.AnimTime = 15;
    GameManager::OneDeath = true;
    frames(1);
    EXPECT_EQ(destination("Cow"), (Vec3{10, 0, 0}));
    EXPECT_FLOAT_EQ(agent("Cow").speed, 2);

    // At exactly 5 neither the walking nor the arrival rule applies. The timer staying at 8 shows
    // that it does not advance in such a frame either.
    move("/Points/P1", {5, 0, 0});  // exactly 5: no orders
    mark_orders("Cow");
    cow.AnimTime = 8;
    frames(1);
    EXPECT_EQ(destination("Cow"), nowhere);
    EXPECT_FLOAT_EQ(cow.AnimTime, 8);
}

// ---- sound selector ----

TEST_F(AnimalsTest, AudioManagerPrefersAttackOverRunOverWalk) {
    // Attack is set to true in the scene on purpose, to show that starting the component clears
    // it.
    load(hunt_scene(R"({"name": "Boar", "components": [{"type": "AudioSource", "clip": "Grunt:1"},
        {"type": "AudioManager", "Audio": "~", "WalkSound": "Trot:1", "RunSound": "Gallop:1",
         "AttackSound": "Squeal:1", "Attack": true}]})",
                    ""));
    auto& sounds = get<AudioManager>("/Boar");
    auto& source = get<AudioSource>("/Boar");
    EXPECT_FALSE(sounds.Attack) << "the flags start cleared";
    EXPECT_TRUE(source.clip_playing());
    struct Case {
        bool attack, run, walk;
        const char* clip;
    };
    // The order of the rows matters, since the clip carries over from one to the next. With no
    // flag set the clip is left alone: the first row keeps the source's own "Grunt", the last
    // keeps "Squeal" from the row before. Run beats walk in the third row, and attack beats both
    // in the fourth.
    const Case cases[] = {{false, false, false, "Grunt"}, {false, false, true, "Trot"}, {false, true, true, "Gallop"},
                          {true, true, true, "Squeal"},   {true, false, false, "Squeal"}, {false, false, false, "Squeal"}};
    for (const auto& c : cases) {
        sounds.Attack = c.attack, sounds.Run = c.run, sounds.Walk = c.walk;
        // Called by hand with no frame in between, so each result comes from this one call.
        sounds.AnimalSounds();
        EXPECT_EQ(source.clip().name, c.clip);
    }
}

}  // namespace
}  // namespace fh::test
