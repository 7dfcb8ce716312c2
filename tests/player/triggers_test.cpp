/*
 * Checks three small contact scripts: footstep sounds, the safe-area message and the climb
 * trigger. A test loads the fixture's scene with extra objects given as JSON text. It then either
 * moves things and steps the world, so that the physics reports the contact, or calls the enter
 * and exit handlers itself to try one rule alone. Results are read from the recorded sounds and
 * from enabled flags.
 */
#include <gtest/gtest.h>

#include "PlayerFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/ui/Text.h"
#include "game/player/EdgeClimbTriggerActivate.h"
#include "game/player/SafeRegion.h"
#include "game/player/WalkSoundPlay.h"
#include "game/wildlife/AttackingAI.h"

using namespace fh;
using namespace fh::test;

namespace {

// A dinosaur (its script switched off: the test says whether it runs) with a trigger
// under its foot, and two terrain tiles side by side below it.
const char* raptor = R"(,
  {"name": "Raptor", "position": [60, 2, 0], "components": [{"type": "RigidBody", "kinematic": true},
     {"type": "AttackingAI", "enabled": false}],
   "children": [{"name": "Foot", "components": [{"type": "SphereCollider", "trigger": true, "radius": 0.3},
     {"type": "AudioSource"}, {"type": "WalkSoundPlay", "WalkSound": "Step:0.2", "WalkAudioSource": "/Raptor/Foot#AudioSource"}]}]},
  {"name": "TileA", "tag": "Terrain", "position": [59.5, -0.5, 0], "components": [{"type": "BoxCollider"}]},
  {"name": "TileB", "tag": "Terrain", "position": [60.5, -0.5, 0], "components": [{"type": "BoxCollider"}]},
  {"name": "Rock", "position": [70, -0.5, 0], "components": [{"type": "BoxCollider"}]})";

struct TriggerTest : PlayerTest {
    AttackingAI& dino() { return at<AttackingAI>("/Raptor"); }
    WalkSoundPlay& foot() { return at<WalkSoundPlay>("/Raptor/Foot"); }
    Collider& collider(const char* path) { return *world.find_path(path)->get_component<Collider>(); }
    // Counts the entries named exactly "Step", so other sounds in the record do not disturb the
    // result.
    int steps() {
        int n = 0;
        for (const auto& s : sounds()) n += s == "Step";
        return n;
    }
    // Moves the whole animal, foot included, and runs three frames so that the contacts of the new
    // place are reported before the caller checks.
    void put_raptor(Vec3 p) {
        world.find_path("/Raptor")->transform().set_position(p);
        step(3);
    }
};

// The foot comes down at x = 60, midway between the tile centres 59.5 and 60.5, so both tiles
// report an entry in the same physics step, and only one of them may sound.
TEST_F(TriggerTest, ARunningFootOnTwoTilesAtOncePlaysOneStep) {
    load({.extra = raptor});
    // The foot reads this flag from the dinosaur's script. That script is switched off, so the
    // value set here stays.
    dino().IsRuning = true;
    media.audio.clear_record();
    put_raptor({60, 0, 0});  // the foot lands across both tiles in one step
    EXPECT_EQ(steps(), 1);
    // Lifting the foot ends both contacts; without that the next descent would not count as a new
    // entry.
    put_raptor({60, 2, 0});
    put_raptor({60, 0, 0});
    EXPECT_EQ(steps(), 2) << "the next landing plays again";
}

struct FootCase {
    const char* what;
    bool running;
    float scale;
    const char* ground;
    int steps;
};

// Calls the foot's handler directly, once per row. The first row is the one that sounds, and each
// other row changes one condition of it.
TEST_F(TriggerTest, FootstepRules) {
    for (const FootCase c : {FootCase{"running on terrain", true, 1, "/TileA", 1},
                             FootCase{"walking", false, 1, "/TileA", 0},
                             FootCase{"paused", true, 0, "/TileA", 0},
                             FootCase{"on a rock", true, 1, "/Rock", 0}}) {
        SCOPED_TRACE(c.what);
        // A fresh scene for each row, so the silence that follows one step cannot carry over into
        // the next row.
        load({.extra = raptor});
        media.audio.clear_record();
        dino().IsRuning = c.running;
        // A clock scale of 0 is the paused game.
        world.clock().set_scale(c.scale);
        foot().on_trigger_enter(collider(c.ground));
        EXPECT_EQ(steps(), c.steps);
    }
}

// The two entries come with no frame between them, so no game time passes and the second is
// silent. AudioPlay is the gate: a step closes it, and a frame of 1/60 s, about 0.017 s, is long
// enough to open it again.
TEST_F(TriggerTest, SecondFootWithin10msIsSilentAndTheNextFrameMayPlay) {
    load({.extra = raptor});
    media.audio.clear_record();
    dino().IsRuning = true;
    foot().on_trigger_enter(collider("/TileA"));
    foot().on_trigger_enter(collider("/TileB"));
    EXPECT_EQ(steps(), 1);
    EXPECT_FALSE(foot().AudioPlay);
    step();  // a frame is longer than 0.01 s
    EXPECT_TRUE(foot().AudioPlay);
    foot().on_trigger_enter(collider("/TileB"));
    EXPECT_EQ(steps(), 2);
}

TEST_F(TriggerTest, SafeAreaMessageShowsWhileThePlayerTouchesIt) {
    load({.extra = R"(, {"name": "SafeText", "components": [{"type": "Text", "text": "You are safe"}]},
        {"name": "Safe", "position": [0, 0, 30], "components": [{"type": "BoxCollider"}, {"type": "SafeRegion", "SafeRegionText": "/SafeText#Text"}]},
        {"name": "Deer", "tag": "Animal"})"});
    auto& safe = at<SafeRegion>("/Safe");
    auto& text = at<Text>("/SafeText");
    EXPECT_FALSE(text.enabled()) << "hidden at start";
    // Only the object is filled in, as the rule under test is about who touches the area.
    Collision deer, player;
    deer.object = world.find_path("/Deer");
    player.object = world.find_path("/Player");
    safe.on_collision_enter(deer);
    EXPECT_FALSE(text.enabled()) << "only the player counts";
    safe.on_collision_enter(player);
    EXPECT_TRUE(text.enabled());
    // The deer leaving must not hide the message while the player is still there.
    safe.on_collision_exit(deer);
    EXPECT_TRUE(text.enabled());
    safe.on_collision_exit(player);
    EXPECT_FALSE(text.enabled());
}

// Lets the physics make the contact. The falling body is not the fixture's player but a plain box
// with the tag Player. It drops less than 2.5 m, which takes about 0.7 s, so two seconds are
// plenty.
TEST_F(TriggerTest, SafeAreaSeesARealLanding) {
    load({.extra = R"(, {"name": "SafeText", "components": [{"type": "Text"}]},
        {"name": "Safe", "position": [0, 0.5, 30], "components": [{"type": "BoxCollider"}, {"type": "SafeRegion", "SafeRegionText": "/SafeText#Text"}]},
        {"name": "Body", "tag": "Player", "position": [0, 3, 30], "components": [{"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}, {"type": "RigidBody"}]})"});
    run(2);
    EXPECT_TRUE(at<Text>("/SafeText").enabled());
}

TEST_F(TriggerTest, ClimbTriggerSwitchesTheOtherOnForGood) {
    load({.extra = R"(, {"name": "Top", "components": [{"type": "BoxCollider", "trigger": true, "enabled": false}]},
        {"name": "Edge", "components": [{"type": "BoxCollider", "trigger": true},
           {"type": "EdgeClimbTriggerActivate", "triggerToActivate": "/Top#BoxCollider"}]})"});
    auto& edge = at<EdgeClimbTriggerActivate>("/Edge");
    auto& top = at<BoxCollider>("/Top");
    // If the target were on from the start, the checks below would prove nothing.
    ASSERT_FALSE(top.enabled());
    edge.on_trigger_enter(collider("/Ground"));
    EXPECT_TRUE(top.enabled());
    // A script that toggled its target would switch it off here.
    edge.on_trigger_enter(collider("/Ground"));
    EXPECT_TRUE(top.enabled()) << "a second entry changes nothing";
}

}  // namespace
