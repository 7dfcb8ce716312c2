// The attacking dinosaur: modes by distance and shared flags, the patrol table with its
// exact boundaries, hits, the death check and its cleanup, bites and the aim detection.

#include "tests/wildlife/WildlifeFixture.h"

#include "engine/media/AudioSource.h"
#include "engine/media/Material.h"
#include "engine/media/SkinnedMeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScreenTexture.h"
#include "game/hunt/SetActiveFalse.h"
#include "game/wildlife/MinimapMarker.h"
#include "game/wildlife/enemydetection.h"

namespace fh::test {
namespace {

// Drives dinosaurs built from the Raptor template frame by frame and checks what is left behind:
// the agent's destination and speed, the animator's State, the dinosaur's own fields and the
// hunt's counters. A test picks the branch by placing the player and the patrol point, or by
// writing AnimTime or health straight into the dinosaur, then steps the world and reads the
// result. Health written as 0 has no effect until the next frame runs the death check. OneDeath
// and PlayerDeath are statics shared by the dinosaurs of a scene, so one write turns them all.
constexpr Vec3 nowhere{99, 0, 99};  // a destination no rule gives
constexpr float untouched_speed = 1.25f;
constexpr int untouched_state = 7;

struct AttackingTest : WildlifeTest {
    // One dinosaur at the origin with its patrol point A, the player far away.
    void one_dino(Vec3 point_a = {0, 0, 30}, Vec3 player_at = {0, 0, 500}, const std::string& overrides = "") {
        // The first orders are already given when the load returns, so a test can check them
        // without stepping a frame.
        load(hunt_scene(place("Raptor", "Dino", {0, 0, 0}, overrides), point("A", point_a), {}, player_at));
    }
    // Marks the orders so that a frame without any leaves them visible.
    void mark_orders(const std::string& name = "Dino") {
        // The marks differ from what the rules hand out: speeds are 0, 3 or 5 and State is 0, 1 or
        // 2, so 1.25 and 7 survive only where no order was given. Call this just before the frame
        // under test, since the next order overwrites it.
        agent(name).set_destination(nowhere);
        agent(name).speed = untouched_speed;
        animator(name).set_int("State", untouched_state);
    }
};

// ---- modes ----

TEST_F(AttackingTest, BetweenFiftyAndSeventyKeepsTheLastOrders) {
    // The patrol point and the player lie on opposite sides, so the sign of z in the destination
    // tells which of the two the dinosaur follows.
    one_dino({0, 0, -30}, {0, 0, 40});
    EXPECT_EQ(destination(), (Vec3{0, 0, 40}));  // hunting: runs at the player
    EXPECT_FLOAT_EQ(agent().speed, 5);
    EXPECT_EQ(animator().get_int("State"), 1);

    // The player moves 20 further off, yet the destination must stay at the old spot: a renewed
    // chase order would show as 60.
    move("/Player", {0, 0, 60});
    frames(3);
    EXPECT_EQ(destination(), (Vec3{0, 0, 40})) << "no new orders in the band";
    EXPECT_FLOAT_EQ(agent().speed, 5);
    EXPECT_TRUE(dino().IsRuning);

    // With the timer above 10 and the point 30 away, the patrol rule is a plain walk, which gives
    // speed 3.
    dino().AnimTime = 15;
    move("/Player", {0, 0, 80});
    frames(1);
    EXPECT_EQ(destination(), (Vec3{0, 0, -30}));  // patrol: walks to its point
    EXPECT_FLOAT_EQ(agent().speed, 3);

    move("/Player", {0, 0, 50});  // exactly 50 is in the band too
    // Read after the patrol frame, which has itself changed the timer, so that only the three
    // frames in the band are measured.
    const float timer = dino().AnimTime;
    frames(3);
    EXPECT_EQ(destination(), (Vec3{0, 0, -30}));
    EXPECT_FLOAT_EQ(agent().speed, 3);
    EXPECT_EQ(animator().get_int("State"), 2);
    EXPECT_FLOAT_EQ(dino().AnimTime, timer) << "the patrol timer stands still without orders";
}

TEST_F(AttackingTest, OneDeathSendsEveryLivingDinosaurToHuntAndPlayerDeathBackToPatrol) {
    GameManager::OneDeath = true;  // left over from the last hunt: cleared as the dinosaurs start
    load(hunt_scene(place("Raptor", "Dino1", {0, 0, 0}) + "," + place("Raptor", "Dino2", {20, 0, 0}) + "," +
                        place("Raptor", "Dead", {-20, 0, 0}),
                    point("A", {0, 0, 30}), {}, {0, 0, 300}));
    EXPECT_FALSE(GameManager::OneDeath);
    dino("Dead").health = 0;
    frames(1);
    ASSERT_TRUE(dino("Dead").death);

    // The player is 300 away, far beyond the hunting distance, so only the flag can explain the
    // run at speed 5.
    GameManager::OneDeath = true;
    frames(1);
    for (const char* name : {"Dino1", "Dino2"}) {
        EXPECT_EQ(destination(name), (Vec3{0, 0, 300})) << name;
        EXPECT_FLOAT_EQ(agent(name).speed, 5) << name;
        EXPECT_EQ(animator(name).get_int("State"), 1) << name;
    }
    EXPECT_FLOAT_EQ(agent("Dead").speed, 0) << "a dead one stays down";

    // OneDeath is not reset here, so the return to patrol shows that PlayerDeath wins when both
    // flags are set.
    GameManager::PlayerDeath = true;
    dino("Dino1").AnimTime = 15;
    dino("Dino2").AnimTime = 15;
    frames(1);
    for (const char* name : {"Dino1", "Dino2"}) {
        EXPECT_EQ(destination(name), (Vec3{0, 0, 30})) << name << " patrols again";
        EXPECT_FLOAT_EQ(agent(name).speed, 3) << name;
    }

    // A wounded one still bites under the fixed distance of 10, whatever DinoDistance says.
    dino("Dino1").health = 50;
    // At 8 away the player is outside DinoDistance but under 10. PlayerDeath still holds, so the
    // bite comes from the wounded rule of the patrol mode and not from hunting.
    dino("Dino1").DinoDistance = 2;
    move("/Player", {0, 0, 8});
    frames(1);
    EXPECT_EQ(animator("Dino1").get_int("State"), 0);
    EXPECT_TRUE(animator("Dino1").get_bool("attack"));
    EXPECT_FLOAT_EQ(agent("Dino1").speed, 0);
}

TEST_F(AttackingTest, HuntingRunsBeyondDinoDistanceAndBitesWithin) {
    one_dino({0, 0, -30}, {0, 0, 30});
    EXPECT_EQ(animator().get_int("State"), 1);
    move("/Player", {0, 0, 10});  // exactly DinoDistance away: bites
    frames(1);
    EXPECT_TRUE(animator().get_bool("attack"));
    EXPECT_FLOAT_EQ(agent().speed, 0);
    EXPECT_FALSE(dino().IsRuning);
    EXPECT_EQ(get<AudioSource>("/Dino").clip().name, "DinoBite");
    // The player stays the destination during a bite; it is the speed of 0 that holds the dinosaur
    // in place.
    EXPECT_EQ(destination(), (Vec3{0, 0, 10}));
}

// ---- the patrol table ----

enum class Orders { walk, stand, new_point, new_point_no_walk, chase, none };

// One row of the patrol table: dw is the distance from the dinosaur to its patrol point, timer the
// AnimTime before the frame, and orders what the frame must give. A wounded case uses health 50,
// the others 100.
struct PatrolCase {
    const char* name;
    float dw, timer;
    bool wounded, walkable;
    Orders orders;
};

TEST_F(AttackingTest, PatrolTableWithItsExactBoundaries) {
    // The table splits at distance 5 and at timer 10, and both comparisons are strict, so a value
    // exactly on either limit matches no row and leaves the marks alone. For example, distance 5
    // with timer 12 is neither far nor near. A wounded dinosaur chases wherever it would otherwise
    // walk, draw a point or get nothing; only the near, high timer row still makes it stand.
    const PatrolCase cases[] = {
        {"row 1 walker", 8, 12, false, true, Orders::walk},
        {"row 1 non-walker", 8, 12, false, false, Orders::none},
        {"row 1 wounded", 8, 12, true, true, Orders::chase},
        {"row 2 walker", 2, 12, false, true, Orders::stand},
        {"row 2 non-walker", 2, 12, false, false, Orders::stand},
        {"row 2 wounded stands instead of chasing", 2, 12, true, true, Orders::stand},
        {"row 3 walker", 2, 8, false, true, Orders::new_point},
        {"row 3 non-walker", 2, 8, false, false, Orders::none},
        {"row 3 wounded", 2, 8, true, true, Orders::chase},
        {"row 4 walker", 8, 8, false, true, Orders::new_point},
        {"row 4 non-walker", 8, 8, false, false, Orders::new_point_no_walk},
        {"row 4 wounded", 8, 8, true, true, Orders::chase},
        {"exactly 5, timer high", 5, 12, false, true, Orders::none},
        {"exactly 5, timer low", 5, 8, false, true, Orders::none},
        {"timer exactly 10, far", 8, 10, false, true, Orders::none},
        {"timer exactly 10, near", 2, 10, false, true, Orders::none},
        {"exactly 5, wounded: only the chase", 5, 12, true, true, Orders::chase},
    };
    // The list holds a single point, so a newly drawn point is index 0 again and the expected
    // destination does not depend on chance.
    one_dino();
    const Vec3 player_at{0, 0, 500};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Vec3 a{c.dw, 0, 0};
        move("/Points/A", a);
        // The cases share one dinosaur, and a frame may change its index and timer, so each field
        // the table depends on is written anew for each case.
        dino().index = 0;
        dino().AnimTime = c.timer;
        dino().health = c.wounded ? 50 : 100;
        dino().Walkable = c.walkable;
        mark_orders();
        frames(1);

        // The expected values start as the marks, so a case below names just what its orders
        // change, and none needs no change at all.
        Vec3 want_dest = nowhere;
        float want_speed = untouched_speed, want_timer = c.timer;
        int want_state = untouched_state;
        switch (c.orders) {
            case Orders::walk:
            case Orders::new_point:
                // Walking raises the timer by half the frame time, so 12 becomes 12 + 0.5 * dt.
                // Drawing a new point looks the same from outside because the only point is drawn
                // again.
                want_dest = a, want_speed = 3, want_state = 2, want_timer = c.timer + 0.5f * dt;
                break;
            // The destination and timer move on but speed and State keep their marks: the walk
            // step does nothing for a non-walker, while the draw before it still counts.
            case Orders::new_point_no_walk: want_dest = a, want_timer = c.timer + 0.5f * dt; break;
            // Standing aims the dinosaur at its own position, the origin here, and lowers the
            // timer by the whole frame time, twice the rate at which walking raises it.
            case Orders::stand: want_dest = {0, 0, 0}, want_speed = 0, want_state = 0, want_timer = c.timer - dt; break;
            // The chase leaves the timer alone, so the patrol row is still the same one once the
            // chase is over.
            case Orders::chase: want_dest = player_at, want_speed = 5, want_state = 1; break;
            case Orders::none: break;
        }
        EXPECT_EQ(destination(), want_dest);
        EXPECT_FLOAT_EQ(agent().speed, want_speed);
        EXPECT_EQ(animator().get_int("State"), want_state);
        EXPECT_FLOAT_EQ(dino().AnimTime, want_timer);
    }
}

TEST_F(AttackingTest, NonWalkerLeftBehindRunsToItsNewPointAtRunSpeed) {
    one_dino({30, 0, 0}, {0, 0, 30}, R"("#AttackingAI.Walkable": false)");
    ASSERT_FLOAT_EQ(agent().speed, 5);  // ran at the player
    // Timer 8 and a point 30 away select the row that draws a new point, and the player at 100
    // puts the dinosaur in patrol mode. No speed is ordered on that path, so the 5 from the hunt
    // remains.
    dino().AnimTime = 8;
    move("/Player", {0, 0, 100});
    frames(1);
    EXPECT_EQ(destination(), (Vec3{30, 0, 0}));
    EXPECT_FLOAT_EQ(agent().speed, 5) << "its walk does nothing: it keeps the run speed";
    EXPECT_EQ(animator().get_int("State"), 1);
    EXPECT_TRUE(dino().IsRuning);
}

TEST_F(AttackingTest, PatrolIndexOutsideTheListIsSkippedWithOneLogLine) {
    one_dino();
    dino().index = 5;
    // A timer above 10 asks for no new point, so the bad index is not replaced by a draw.
    dino().AnimTime = 15;
    mark_orders();
    // Three frames meet the same bad index, which is what shows that the message is not repeated
    // on each of them.
    frames(3);
    EXPECT_EQ(destination(), nowhere);
    EXPECT_EQ(std::count_if(log.lines().begin(), log.lines().end(),
                            [](const std::string& l) { return l.find("patrol point 5 of 1 is missing") != l.npos; }),
              1);
}

// ---- hits and the death check ----

TEST_F(AttackingTest, HitsLowerHealthShowTheirBannerAndCountTheirTally) {
    one_dino();
    shoot({0, 0, -20}, {0, 0, 1}, 30);
    EXPECT_EQ(dino().LastShotType, 1);
    EXPECT_FLOAT_EQ(dino().health, 70);
    // The bar shows health as a share of 100: a hit of 30 leaves 70, hence 0.7.
    EXPECT_FLOAT_EQ(get<Image>("/Dino/Canvas/Fill").fill_amount(), 0.7f);
    EXPECT_TRUE(at("/UI/BodyBanner").active_self());
    EXPECT_FLOAT_EQ(get<SetActiveFalse>("/UI/BodyBanner")._time, 8);
    EXPECT_EQ(get<Text>("/UI/BodyBanner/Label").text, "Body Shot");
    EXPECT_EQ(GameManager::BodyShots, 1);

    shoot({0, -1.5f, -20}, {0, 0, 1}, 10);  // the lung zone below the body
    EXPECT_EQ(dino().LastShotType, 3);
    EXPECT_EQ(get<Text>("/UI/LungBanner/Label").text, "Lung Shot");
    EXPECT_EQ(GameManager::HeadShots, 1) << "lung hits count with the head hits";

    shoot({0, 1.4f, 20}, {0, 0, -1}, 10);  // the head, two levels below the dinosaur
    EXPECT_EQ(dino().LastShotType, 2);
    // All three zones take their damage from the same health: 100 - 30 - 10 - 10 = 50.
    EXPECT_FLOAT_EQ(dino().health, 50);
    EXPECT_EQ(get<Text>("/UI/HeadBanner/Label").text, "Head Shot");
    EXPECT_EQ(GameManager::HeadShots, 2);
    EXPECT_EQ(GameManager::BodyShots, 1);

    int blood = 0;
    // The blood marks share one name, so they are counted over all objects; the three hits must
    // leave one each.
    for (const auto& o : world.objects()) blood += o->name() == "Blood";
    EXPECT_EQ(blood, 3);
}

TEST_F(AttackingTest, OverkillShowsAnEmptyBarAndCountsTheKillOnce) {
    one_dino();
    // 500 damage against 100 health goes far below zero, and the bar must still stop at 0 instead
    // of showing a negative fill.
    shoot({0, 0, -20}, {0, 0, 1}, 500);
    EXPECT_FLOAT_EQ(get<Image>("/Dino/Canvas/Fill").fill_amount(), 0);
    EXPECT_EQ(gm().AnimalKilled, 0) << "the kill waits for the next death check";

    frames(1);
    EXPECT_TRUE(dino().death);
    EXPECT_EQ(gm().AnimalKilled, 1);
    EXPECT_EQ(gm().ShowTotalAnimalKill, 1);

    // The body and head zones are gone; the lung zone still records the zone, nothing more.
    shoot({0, 0, -20}, {0, 0, 1}, 500);
    shoot({0, -1.5f, -20}, {0, 0, 1}, 500);
    EXPECT_EQ(dino().LastShotType, 3);
    EXPECT_EQ(GameManager::BodyShots, 1);
    EXPECT_EQ(GameManager::HeadShots, 0);
    // Calling the death by hand and stepping further frames must not count a second kill.
    dino().DinoDeath();
    frames(5);
    EXPECT_EQ(gm().AnimalKilled, 1);
}

TEST_F(AttackingTest, DeathStopsEverythingThenRemovesBarMarkerAndObjectOnTime) {
    one_dino();
    dino().health = 0;
    frames(1);
    AttackingAI& d = dino();
    EXPECT_FALSE(d.enabled());
    EXPECT_FALSE(get<BoxCollider>("/Dino").enabled());
    EXPECT_FALSE(get<BoxCollider>("/Dino/Neck/Head").enabled());
    EXPECT_TRUE(get<RigidBody>("/Dino").kinematic);
    EXPECT_FLOAT_EQ(agent().speed, 0);
    EXPECT_TRUE(animator().get_bool("die"));
    EXPECT_FALSE(animator().get_bool("attack"));
    EXPECT_EQ(animator().get_int("State"), 0);
    EXPECT_FALSE(d.IsRuning);
    EXPECT_EQ(get<AudioSource>("/Dino").one_shots_playing(), 1);

    // The waits run from the death frame, and each pair of runs stops just before and just after a
    // limit: 0.46 and 0.52 around 0.5 s, 1.96 and 2.02 around 2 s, 3.96 and 4.02 around 4 s. The
    // bar is removed from the world, the marker is only disabled and the dinosaur only made
    // inactive, so the three checks differ.
    run(0.46);
    EXPECT_NE(world.find_path("/Dino/Canvas"), nullptr);
    run(0.06);
    EXPECT_EQ(world.find_path("/Dino/Canvas"), nullptr) << "the bar goes after 0.5 s";
    run(1.44);
    EXPECT_TRUE(get<MinimapMarker>("/Dino").enabled());
    run(0.06);
    EXPECT_FALSE(get<MinimapMarker>("/Dino").enabled()) << "the marker goes after 2 s";
    run(1.94);
    EXPECT_TRUE(at("/Dino").active_self());
    run(0.06);
    EXPECT_FALSE(at("/Dino").active_self()) << "the dinosaur goes after 4 s";
}

struct KillZoneCase {
    const char* name;
    // The first three numbers are the kills the stage asks for by body, head and lung, in that
    // order.
    StageSpec stage;
    std::vector<std::pair<int, float>> hits;  // zone (1 body, 2 head, 3 lung), damage
    int body, head, lung;                     // kill counters after the kill
};

TEST_F(AttackingTest, TheLastZoneBeforeDeathDecidesTheKillCounter) {
    // The hits land before a single death check, which looks only at the last zone. Body 60 then
    // head 60 brings 100 down to -20 and counts as a head kill. That zone's counter rises only if
    // the stage's number for it is not 0; the total kill count rises in any case.
    const KillZoneCase cases[] = {
        {"body then head: a head kill", {1, 1, 1}, {{1, 60}, {2, 60}}, 0, 1, 0},
        {"head then body: a body kill", {1, 1, 1}, {{2, 60}, {1, 60}}, 1, 0, 0},
        {"lung kill on a lung stage", {0, 0, 2}, {{3, 100}}, 0, 0, 1},
        {"lung kill where no lung is asked", {1, 1, 0}, {{3, 100}}, 0, 0, 0},
        {"a negative requirement is not 0: it counts", {0, -1, 0}, {{2, 100}}, 0, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh load for each case gives a living dinosaur with its zones open and kill counters
        // that start from 0.
        load(hunt_scene(place("Raptor", "Dino", {0, 0, 0}), point("A", {0, 0, 30}), c.stage));
        for (auto [zone, damage] : c.hits) {
            if (zone == 1) shoot({0, 0, -20}, {0, 0, 1}, static_cast<int>(damage));
            if (zone == 2) shoot({0, 1.4f, 20}, {0, 0, -1}, static_cast<int>(damage));
            if (zone == 3) shoot({0, -1.5f, -20}, {0, 0, 1}, static_cast<int>(damage));
        }
        frames(1);
        EXPECT_EQ(gm().AnimalKilled, 1);
        EXPECT_EQ(gm().BodyShot, c.body);
        EXPECT_EQ(gm().HeadShot, c.head);
        EXPECT_EQ(gm().LungShot, c.lung);
    }
}

TEST_F(AttackingTest, SecondWaveOnlyOnTheSecondKillAndOnlyInTheListedStages) {
    // Six of the 24 scene and stage pairs walked below open a wave, and the other 18 must never do
    // so.
    const std::vector<std::pair<std::string, int>> listed = {{"Jungle", 4}, {"Island", 4}, {"Jungle", 6},
                                                             {"Island", 5}, {"Mountain", 6}, {"Island", 6}};
    for (const std::string scene : {"Jungle", "Mountain", "Island"}) {
        for (int stage = 1; stage <= 8; ++stage) {
            SCOPED_TRACE(scene + " stage " + std::to_string(stage));
            const bool wave = std::find(listed.begin(), listed.end(), std::pair{scene, stage}) != listed.end();
            load(hunt_scene(place("Raptor", "Dino1", {0, 0, 0}) + "," + place("Raptor", "Dino2", {20, 0, 0}) + "," +
                                place("Raptor", "Dino3", {40, 0, 0}),
                            point("A", {0, 0, 30})),
                 scene, stage);
            dino("Dino1").health = 0;
            // Each kill gets a frame of its own, so that the checks can tell the first kill from
            // the second.
            frames(1);
            EXPECT_FALSE(at("/Wave/3").active_self()) << "not on the first kill";
            dino("Dino2").health = 0;
            frames(1);
            EXPECT_EQ(at("/Wave/3").active_self(), wave);
            EXPECT_EQ(at("/Wave/4").active_self(), wave);
            EXPECT_FALSE(at("/Wave/1").active_self());
            EXPECT_FALSE(at("/Wave/2").active_self());
            // In a listed stage the wave is already open after the second kill, so a third kill
            // could show nothing there.
            if (!wave) {
                dino("Dino3").health = 0;
                frames(1);
                EXPECT_FALSE(at("/Wave/3").active_self()) << "nor on the third";
            }
        }
    }
}

TEST_F(AttackingTest, SecondWaveDinosaurLeavesTheKillAlarmOn) {
    StageSpec stage;
    // Child 3 of the wave is a real dinosaur that starts inactive, so opening the wave makes it
    // start in the middle of the hunt.
    stage.wave = R"({"name": "1", "active": false}, {"name": "2", "active": false},
                    {"template": "Raptor", "name": "3", "active": false, "position": [0, 0, -200]},
                    {"name": "4", "active": false})";
    load(hunt_scene(place("Raptor", "Dino1", {0, 0, 0}) + "," + place("Raptor", "Dino2", {20, 0, 0}),
                    point("A", {0, 0, 30}), stage),
         "Jungle", 4);
    dino("Dino1").health = 0;
    frames(1);
    GameManager::OneDeath = true;  // a beast has died meanwhile
    dino("Dino2").health = 0;
    // One frame is enough for the death check to open the wave; the second lets the new dinosaur
    // act.
    frames(2);
    ASSERT_TRUE(at("/Wave/3").active_self());
    EXPECT_TRUE(GameManager::OneDeath) << "a dinosaur revealed mid-hunt does not calm the others";
    // It stands 700 from the player, where distance alone would mean patrol, so heading for the
    // player proves that the flag still works on it.
    EXPECT_EQ(get<NavAgent>("/Wave/3").destination(), std::optional<Vec3>(Vec3{0, 0, 500}));
}

// ---- bites, bar and looks ----

TEST_F(AttackingTest, TheAttackBitesForTenOnItsBeatWhileTheHealthBarIsAboveZero) {
    one_dino({0, 0, -30}, {0, 0, 30});
    move("/Player", {0, 0, 5});
    frames(1);  // the attack begins
    ASSERT_TRUE(animator().get_bool("attack"));
    // Time since the attack began adds up to 0.44, 0.5, 1.4 and 1.5 s, so each bite is checked
    // just before and at its beat.
    run(0.44);
    EXPECT_FLOAT_EQ(player().hitPoints, 200);
    run(0.06);
    EXPECT_FLOAT_EQ(player().hitPoints, 190) << "first bite after half a second";
    run(0.9);
    EXPECT_FLOAT_EQ(player().hitPoints, 190);
    run(0.1);
    EXPECT_FLOAT_EQ(player().hitPoints, 180) << "then one a second";

    // The bar and hitPoints are separate values: emptying the bar stops the bites while hitPoints
    // stays at 180. Two seconds would otherwise hold two more beats.
    get<Slider>("/UI/Health").set_value(0);
    run(2);
    EXPECT_FLOAT_EQ(player().hitPoints, 180) << "no bites once the bar is at 0";

    for (const float bar : {50.0f, 0.5f}) {  // any bar above 0, under one point too
        get<Slider>("/UI/Health").set_value(bar);
        const float before = player().hitPoints;
        // The message delivers a bite directly, without waiting for the beat. At 0.5 it also shows
        // that the bar is not cut to a whole number, which would make it 0.
        at("/Dino").send_message("playerDamage");
        EXPECT_FLOAT_EQ(player().hitPoints, before - 10) << "bar at " << bar;
    }
}

TEST_F(AttackingTest, TheBeatStartsAgainWithEveryAttack) {
    one_dino({0, 0, -30}, {0, 0, 5});
    // The wait breaks off at 0.4 s, just short of the first bite. If it carried over, the second
    // 0.4 s would reach 0.8 and bite too early; starting afresh, the bite falls between 0.4 and
    // 0.6 s.
    run(0.4);
    move("/Player", {0, 0, 30});  // runs again: no bite is due
    run(1);
    move("/Player", {0, 0, 5});
    run(0.4);
    EXPECT_FLOAT_EQ(player().hitPoints, 200);
    run(0.2);
    EXPECT_FLOAT_EQ(player().hitPoints, 190);
}

TEST_F(AttackingTest, AimingAtTheBodyShowsTheBarAndTurnsTheCrosshairRed) {
    load(hunt_scene(place("Raptor", "Dino", {0, 0, 0}) + R"(,
        {"name": "Aim", "components": [{"type": "enemydetection", "fpsPlayer": "/Player", "range": 100}]})",
                    point("A", {0, 0, 80}), {}, {0, 0, -60}));
    EXPECT_TRUE(log.contains("ranges100"));
    ScreenTexture* cross = player().CrosshairGuiTexture.get();
    ASSERT_NE(cross, nullptr);
    EXPECT_TRUE(at("/Dino/Canvas").active_self());
    EXPECT_EQ(colour_name(cross->color), "red");
    EXPECT_EQ(get<enemydetection>("/Aim").tempdino.get(), &at("/Dino"));

    at("/Player").transform().set_euler_angles({0, 90, 0});  // looks away: the ray meets nothing
    frames(1);
    EXPECT_FALSE(at("/Dino/Canvas").active_self());
    EXPECT_EQ(colour_name(cross->color), "white");
    EXPECT_EQ(get<enemydetection>("/Aim").tempdino.get(), &at("/Dino")) << "it stays set";

    // Beyond the ray's length nothing is aimed at either.
    at("/Player").transform().set_euler_angles({0, 0, 0});
    // The player stands 60 from the dinosaur, so a range of 50 ends short of it although the view
    // is straight at it.
    get<enemydetection>("/Aim").range = 50;
    frames(1);
    EXPECT_FALSE(at("/Dino/Canvas").active_self());

    // The head two levels down still names its dinosaur.
    get<enemydetection>("/Aim").range = 100;
    move("/Player", {0, 1.4f, 60});
    at("/Player").transform().set_euler_angles({0, 180, 0});
    frames(1);
    EXPECT_TRUE(at("/Dino/Canvas").active_self());
    EXPECT_EQ(colour_name(cross->color), "red");

    // A dead dinosaur's bar stays as it is.
    at("/Player").transform().set_euler_angles({0, 90, 0});
    // Looking away hides the bar before the death, so an active bar afterwards could only come
    // from showcanvas.
    frames(1);
    dino().health = 0;
    frames(1);
    dino().showcanvas(true);
    // Only one frame has passed since the death, so the bar object is still there, within its 0.5
    // s, and its active state can be read.
    EXPECT_NE(world.find_path("/Dino/Canvas"), nullptr);
    EXPECT_FALSE(at("/Dino/Canvas").active_self());
}

TEST_F(AttackingTest, InfraredSwapsTheBodyMaterial) {
    load(hunt_scene(place("Raptor", "Dino", {0, 0, 0}, R"("#AttackingAI.OriginalMaterial": "/Looks/Skin",
                                                           "#AttackingAI.ChangeMaterial": "/Looks/Hot")") +
                        R"(, {"name": "Looks", "children": [
                             {"name": "Skin", "components": [{"type": "Material"}]},
                             {"name": "Hot", "components": [{"type": "Material", "colour": [1, 0, 0]}]}]})",
                    point("A", {0, 0, 30})));
    auto& body = get<SkinnedMeshRenderer>("/Dino/Body");
    EXPECT_EQ(body.material(), &get<Material>("/Looks/Skin")) << "the normal look from creation";
    at("/Dino").call("DinoInfraredImage");
    EXPECT_EQ(body.material(), &get<Material>("/Looks/Hot"));
    at("/Dino").call("OrignalImage");
    EXPECT_EQ(body.material(), &get<Material>("/Looks/Skin"));
}

}  // namespace
}  // namespace fh::test
