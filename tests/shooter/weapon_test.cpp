/*
 * Checks firing, damage, reloading and switching of the player's weapons. Shots come either from
 * try_fire(), whose result names the reason for a refusal, or from keys held while the world
 * steps. What a shot struck is observed through the shot dispatch hook, which runs before damage
 * is dealt. Tests that fire again without letting time pass move last_shot_start into the past, so
 * that the fire interval does not refuse the shot.
 */
#include <gtest/gtest.h>

#include "engine/physics/RigidBody.h"
#include "shooter/Character.h"
#include "shooter/Sights.h"
#include "shooter/ShooterFixture.h"

using namespace fh;
using namespace fh::test;

namespace {

// A box straight ahead of the camera (which looks along +z at height 1.6).
std::string box_at(float z, const std::string& name = "Target", const std::string& more = "") {
    // The extra text lands inside the components array, right after the collider, so it must begin
    // with a comma, as the RigidBody entry in the force test does.
    return R"({"name": ")" + name + R"(", "position": [0, 1.6, )" + std::to_string(z) +
           R"(], "components": [{"type": "BoxCollider"})" + more + "]}";
}

struct WeaponTest : ShooterTest {
    std::vector<std::string> hits;  // objects the shot dispatch saw
    void record_hits() {
        // A miss adds nothing to the list, so its size tells hits from misses; a hit without an
        // object is still counted, as "?".
        hooks.shot_dispatch = [this](const ShotHit& h) { hits.push_back(h.object ? h.object->name() : "?"); };
    }
};

struct RangeCase {
    float box_z;
    float range;
    bool hit;
};

TEST_F(WeaponTest, ShotHitsTheAimedBoxWithinRangeAndMissesBeyondIt) {
    // The last case keeps the box at 10 and cuts the range to 9, showing that the weapon's range
    // decides and not the distance alone.
    for (const RangeCase c : {RangeCase{10, 20, true}, RangeCase{19, 20, true}, RangeCase{30, 20, false},
                              RangeCase{10, 9, false}}) {
        SCOPED_TRACE(testing::Message() << "box at " << c.box_z << " m, range " << c.range);
        // Loading again for each case gives a new player and rifle, so hit_times starts from zero
        // and the previous shot does not delay this one.
        load(player_scene(box_at(c.box_z)));
        record_hits();
        hits.clear();
        rifle().range = c.range;
        ASSERT_EQ(rifle().try_fire(), Weapon::FireResult::fired);
        EXPECT_EQ(hits.size(), c.hit ? 1u : 0u);
        if (c.hit) {
            EXPECT_EQ(hits[0], "Target");
        }
        EXPECT_EQ(at<PlayerStub>("/Player").hit_times, c.hit ? 1 : 0) << "a hit tells the player";
        hooks.shot_dispatch = nullptr;
    }
}

TEST_F(WeaponTest, ShotsGoWhereTheViewLooksAndIgnoreLayersOutsideTheMask) {
    load(player_scene(R"({"name": "Left", "position": [-10, 1.6, 0], "components": [{"type": "BoxCollider"}]},
                         {"name": "Glass", "layer": 4, "position": [0, 1.6, 5], "components": [{"type": "BoxCollider"}]},)" +
                      box_at(10)));
    record_hits();
    auto& look = at<MouseLook>("/Player/Look");
    look.set_look(270, 0);  // facing -x
    ASSERT_EQ(rifle().try_fire(), Weapon::FireResult::fired);
    look.set_look(0, 0);
    // Clears bits 4 and 8 and keeps the rest. The glass on layer 4 stands at z 5, in front of the
    // target at 10, and would otherwise take the shot.
    rifle().hit_mask = ~(1 << 4 | 1 << 8);
    rifle().last_shot_start = -100;
    ASSERT_EQ(rifle().try_fire(), Weapon::FireResult::fired);
    EXPECT_EQ(hits, (std::vector<std::string>{"Left", "Target"}));
}

TEST_F(WeaponTest, TheWeaponsForcePushesAHitRigidBody) {
    // Force 0 is the control: the shot still strikes the crate but must leave it where it is.
    for (int force : {0, 50}) {
        SCOPED_TRACE(testing::Message() << "force " << force);
        load(player_scene(box_at(10, "Crate", R"(, {"type": "RigidBody", "mass": 2, "gravity": false})")));
        auto& body = at<RigidBody>("/Crate");
        rifle().force = force;
        ASSERT_EQ(rifle().try_fire(), Weapon::FireResult::fired);
        run(0.1f);
        // An impulse of `force` N·s on 2 kg, along the shot.
        EXPECT_NEAR(body.velocity().z, force / 2.0f, 0.5f);
        EXPECT_NEAR(body.velocity().x, 0, 0.01f);
        // With force 50 the crate leaves at 25 m/s and covers about 2.5 m in 0.1 s, well past
        // 10.5; without force it stays near 10.
        EXPECT_GT(world.find_path("/Crate")->transform().position().z, force ? 10.5f : 9.9f);
    }
}

// The head sits 1 in front of the guard's centre, at z 9, so the ray meets it before the body. The
// dummy at x 3, z 10 lies atan(3/10), or about 16.7 degrees, to the side, which is the yaw used
// for the second shot.
TEST_F(WeaponTest, TheShotDispatchRunsBeforeTheDamageByLayer) {
    load(player_scene(R"({"name": "Guard", "layer": 13, "position": [0, 1.6, 10],
                          "components": [{"type": "BoxCollider"}, {"type": "Character", "hit_points": 100}],
                          "children": [{"name": "Head", "layer": 13, "position": [0, 0, -1],
                             "components": [{"type": "SphereCollider", "radius": 0.3},
                                            {"type": "CharacterPart", "damage_scale": 2}]}]},
                         {"name": "Dummy", "layer": 12, "position": [3, 1.6, 10],
                          "components": [{"type": "BoxCollider"}, {"type": "Character", "hit_points": 100}]})"));
    auto& guard = at<Character>("/Guard");
    std::vector<float> seen;
    hooks.shot_dispatch = [&](const ShotHit& h) {
        // The head has no Character of its own, so the search goes up to the guard. Reading 100
        // here proves that the damage has not been taken off yet.
        seen.push_back(h.object->get_component_in_parent<Character>()->hit_points);
        EXPECT_EQ(h.weapon, &rifle());
    };
    ASSERT_EQ(rifle().try_fire(), Weapon::FireResult::fired);  // the head is nearer: 25 × 2
    EXPECT_EQ(seen, std::vector<float>{100});
    EXPECT_FLOAT_EQ(guard.hit_points, 50);

    // Off layer 13 the framework deals no damage; the dispatch still runs.
    at<MouseLook>("/Player/Look").set_look(16.7f, 0);
    rifle().last_shot_start = -100;
    ASSERT_EQ(rifle().try_fire(), Weapon::FireResult::fired);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FLOAT_EQ(at<Character>("/Dummy").hit_points, 100);
}

TEST_F(WeaponTest, TheFireIntervalSpacesShotsWhileTheTriggerIsHeld) {
    load(player_scene());
    Weapon& w = rifle();
    w.automatic = true;
    keys.key_down("space");
    world.step(frame_s);
    EXPECT_EQ(w.shots_fired(), 1);
    run(0.46f);
    EXPECT_EQ(w.shots_fired(), 1) << "0.48 s after the first shot";
    run(0.04f);
    EXPECT_EQ(w.shots_fired(), 2) << "0.5 s after the first shot";

    // A gun that is not automatic fires once a press.
    w.automatic = false;
    // The key is still down from before, so a whole second of holding must add no shot.
    run(1);
    EXPECT_EQ(w.shots_fired(), 2);
    // Release and press follow each other with no step between them, and this still has to count
    // as a new press.
    keys.key_up("space");
    keys.key_down("space");
    run(0.1f);
    EXPECT_EQ(w.shots_fired(), 3);
    // Three shots from a clip of five.
    EXPECT_EQ(w.rounds_in_clip, 2);
}

TEST_F(WeaponTest, AnEmptyClipReloadsAndNoShotLeavesDuringTheReload) {
    load(player_scene());
    Weapon& w = rifle();
    auto& sights = at<Sights>("/Player");
    std::vector<std::string> steps;
    // Both steps note the rounds in the clip at the moment they run: 0 at the beginning and 5 at
    // the end, so the rounds are loaded before the end step is called.
    w.reload_begin_step = [&](Weapon& g) { steps.push_back("begin " + std::to_string(g.rounds_in_clip)); };
    w.reload_end_step = [&](Weapon& g) { steps.push_back("end " + std::to_string(g.rounds_in_clip)); };
    w.fire_interval = 0;
    for (int i = 0; i < 5; ++i) {
        w.last_shot_start = -100;
        ASSERT_EQ(w.try_fire(), Weapon::FireResult::fired);
    }
    EXPECT_EQ(w.try_fire(), Weapon::FireResult::empty);

    // The trigger on an empty clip starts the reload.
    keys.key_down("space");
    world.step(frame_s);
    EXPECT_TRUE(w.reloading());
    EXPECT_TRUE(sights.reloading);
    // Together with the 0.2 s further down this brackets the reload time: still going after 0.9 s,
    // over by about 1.1 s.
    run(0.9f);
    EXPECT_EQ(w.try_fire(), Weapon::FireResult::reloading);
    EXPECT_EQ(w.shots_fired(), 5);
    // Let go before the reload ends, so that no shot takes a round out of the full clip before it
    // is counted.
    keys.key_up("space");
    run(0.2f);
    EXPECT_FALSE(w.reloading());
    EXPECT_FALSE(sights.reloading);
    EXPECT_EQ(w.rounds_in_clip, 5);
    EXPECT_EQ(w.spare_rounds, 5);
    EXPECT_EQ(steps, (std::vector<std::string>{"begin 0", "end 5"}));
    EXPECT_EQ(w.try_fire(), Weapon::FireResult::fired);
}

TEST_F(WeaponTest, ReloadingShellByShellMarksTheLastStep) {
    load(player_scene());
    Weapon& w = rifle();
    // Two rounds a step with three spare goes from 0 in the clip and 3 spare to 2 and 1, then to 3
    // and 0. The first step is not the last, because a round remains after it.
    w.rounds_per_reload = 2;
    w.rounds_in_clip = 0;
    w.spare_rounds = 3;
    keys.key_down("r");
    world.step(frame_s);
    EXPECT_TRUE(w.reloading());
    EXPECT_FALSE(w.last_reload);
    EXPECT_TRUE(w.in_reload_step());
    run(1);
    EXPECT_EQ(w.rounds_in_clip, 2);
    EXPECT_TRUE(w.last_reload) << "one spare round left: the last step";
    run(1);
    EXPECT_FALSE(w.reloading());
    EXPECT_EQ(w.rounds_in_clip, 3);
    EXPECT_EQ(w.spare_rounds, 0);
    // Nothing left to load: the reload key does nothing.
    keys.key_up("r");
    keys.key_down("r");
    world.step(frame_s);
    EXPECT_FALSE(w.reloading());
}

TEST_F(WeaponTest, SwitchingTakesItsTimeAndSkipsWeaponsNotCarried) {
    std::vector<std::string> order;
    // Set before load(), since the weapon set starts during the load. It runs before a weapon is
    // in hand, and the damage it writes must survive the rest of the start.
    hooks.weapon_set_start = [&](WeaponSet& set) {
        order.push_back("hook, in hand: " + std::string(Weapon::in_hand ? Weapon::in_hand->object().name() : "none"));
        set.weapon(1)->damage = 77;  // the armory's hand-over
    };
    load(player_scene());
    WeaponSet& set = weapons();
    ASSERT_EQ(order, std::vector<std::string>{"hook, in hand: none"});
    EXPECT_EQ(Weapon::in_hand.get(), &rifle());
    EXPECT_EQ(WeaponSet::instance.get(), &set);
    EXPECT_EQ(rifle().damage, 77);
    EXPECT_EQ(set.carried_total, 1) << "the unarmed weapon does not count";
    EXPECT_FALSE(world.find_path("/Player/Look/Camera/Pivot/Weapons/Unarmed")->active_self());

    // Next from 1 would be the pistol at 2, which is passed over, so the search wraps to 0.
    keys.key_down("x");
    world.step(frame_s);
    EXPECT_TRUE(set.switching);
    EXPECT_EQ(rifle().try_fire(), Weapon::FireResult::switching);
    // The switch has two parts: after the first the new weapon is in hand, but switching stays
    // true until the second has passed.
    run(0.2f);
    EXPECT_EQ(set.current_weapon, 0) << "the pistol is not carried: round to the hands";
    EXPECT_EQ(Weapon::in_hand.get(), set.weapon(0));
    EXPECT_FALSE(rifle().object().active_self());
    EXPECT_TRUE(set.switching);
    run(0.2f);
    EXPECT_FALSE(set.switching);

    set.weapon(2)->carried = true;
    keys.key_up("x");
    keys.key_down("q");
    run(0.5f);
    EXPECT_EQ(set.current_weapon, 2) << "previous from 0 wraps to the end";
}

TEST_F(WeaponTest, AFirstWeaponOutsideTheListArmsTheHands) {
    // Capturing has to start before load(), because the complaint is written while the scene
    // loads.
    LogCapture log;
    std::string scene = player_scene();
    // 17 is the length of the text being replaced. If the scene no longer held that text, find
    // would give npos and replace would throw, so the test could not pass by accident.
    scene.replace(scene.find("\"first_weapon\": 1"), 17, "\"first_weapon\": 9");
    load(scene);
    EXPECT_EQ(weapons().current_weapon, 0);
    EXPECT_TRUE(log.contains("first_weapon 9"));
}

}  // namespace
