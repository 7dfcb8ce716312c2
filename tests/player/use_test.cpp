/*
 * Tests the use control: picking things up, giving orders to friends, and the crosshair picture
 * that tells the player what a press would do. Each test puts objects in the camera's line of
 * sight, holds and releases the key over counted frames, and then looks at the outcome. For
 * pickups that outcome is the list kept by a recorder script on the object's parent. The recorder
 * type has to be registered before a scene that names it is loaded, which the fixture's
 * constructor takes care of.
 */
#include <gtest/gtest.h>

#include "PlayerFixture.h"
#include "shooter/Character.h"
#include "shooter/MouseLook.h"
#include "shooter/Pickup.h"

using namespace fh;
using namespace fh::test;

namespace {

// What a usable object hears, in order.
class UseRecorder : public Script {
    FH_COMPONENT(UseRecorder)
public:
    std::vector<std::string> heard;
    // Notes who picked the item up; a null sender is written as "none" instead of being
    // dereferenced.
    void PickUpItem(SceneObject* by) { heard.push_back("PickUpItem by " + (by ? by->name() : std::string("none"))); }
    void ActivateObject() { heard.push_back("ActivateObject"); }
};

// Ties the two methods to the names used by messages. The spelling must match what the player
// sends, or the recorder would hear nothing.
const TypeInfo& UseRecorder::static_type() {
    return define_type<UseRecorder>("UseRecorder", [](auto& t) {
        t.template base<Script>();
        t.op("PickUpItem", &UseRecorder::PickUpItem);
        t.op("ActivateObject", &UseRecorder::ActivateObject);
    });
}

// A usable box in reach straight ahead (the camera is at 1.6 m looking along +z); the
// messages go upwards, so the recorder sits on its parent.
std::string usable(const std::string& name, Vec3 at, const std::string& parts = "") {
    auto num = [](float f) { return std::to_string(f); };
    // For the name Box this gives the parent /BoxRoot with the recorder and the child /BoxRoot/Box
    // with the collider and the tag. The extra parts go inside the child's component list, so they
    // must begin with a comma.
    return R"(, {"name": ")" + name + R"(Root", "components": [{"type": "UseRecorder"}], "children": [
        {"name": ")" + name + R"(", "tag": "Usable", "position": [)" + num(at.x) + ", " + num(at.y) + ", " +
           num(at.z) + R"(], "components": [{"type": "BoxCollider", "size": [0.5, 0.5, 0.5]})" + parts + "]}]}";
}

struct UseTest : PlayerTest {
    // Runs for every test, before its load, so the scene text can name the recorder.
    UseTest() { TypeRegistry::global().add<UseRecorder>(); }
    std::vector<std::string>& heard(const std::string& name) { return at<UseRecorder>("/" + name + "Root").heard; }
    // Holds the use control for a number of frames; the release is seen in the next one.
    void hold_use(int frames) {
        hold("e");
        step(frames);
        release("e");
        step();
    }
};

// Twelve held frames make 0.2 s, frame 13 sees the release, and frame 14 sends both messages,
// PickUpItem before ActivateObject.
TEST_F(UseTest, TapOf200msPicksUpInTheFrameAfterTheRelease) {
    load({.extra = usable("Box", {0, 1.6f, 1.5f})});
    step();
    EXPECT_EQ(crosshair().texture, "pick") << "aimed at: the pickup picture";
    EXPECT_FLOAT_EQ(crosshair().color.a, 0.5f) << "in the pickup tint";
    hold_use(12);  // 0.2 s at 60 frames a second
    EXPECT_TRUE(heard("Box").empty()) << "not yet in the frame that saw the release";
    step();
    EXPECT_EQ(heard("Box"), (std::vector<std::string>{"PickUpItem by Player", "ActivateObject"}));
    EXPECT_TRUE(movement().cancel_sprint);
    // Half a second more, to show that the pickup is not repeated.
    step(30);
    EXPECT_EQ(heard("Box").size(), 2u) << "once";
}

// Thirty frames are 0.5 s, too long for a tap. The further half second would reveal a pickup that
// came late.
TEST_F(UseTest, HoldOf500msPicksNothingUp) {
    load({.extra = usable("Box", {0, 1.6f, 1.5f})});
    step();
    hold_use(30);
    step(30);
    EXPECT_TRUE(heard("Box").empty());
}

// The key is down for six frames, 0.1 s, which is short enough for a tap. So it is the change of
// target between press and release that stops the pickup, for the old target as well as the new
// one.
TEST_F(UseTest, AimingAtAnotherObjectAtTheReleasePicksNothingUp) {
    load({.extra = usable("Front", {0, 1.6f, 1.5f}) + usable("Right", {1.5f, 1.6f, 0})});
    step();
    hold("e");
    step(3);
    // A quarter turn, from the box on +z to the one on +x.
    at<MouseLook>("/Player/Look").set_look(90, 0);
    step(3);
    release("e");
    step(5);
    EXPECT_TRUE(heard("Front").empty());
    EXPECT_TRUE(heard("Right").empty());
    EXPECT_EQ(crosshair().texture, "pick") << "the right box is aimed at now";
}

TEST_F(UseTest, NoUseRayJustAfterASprint) {
    // The swing delay is what makes the rifle count as a melee weapon here. The guard's walk speed
    // of 0 keeps him in the ray.
    load({.rifle = {{"melee_swing_delay", "0.3"}},
          .extra = R"(, {"name": "Guard", "layer": 13, "position": [0, 1.6, 1.5],
              "components": [{"type": "BoxCollider"}, {"type": "Character", "walk_speed": 0}]})"});
    step();
    EXPECT_TRUE(player().canBackstab) << "facing away, a melee weapon in hand";
    // Pretends that a sprint ended 0.3 s ago. After the next frame that is about 0.32 s, still
    // within the 0.4 s wait; the run of 0.2 s then brings it to about 0.52 s.
    movement().last_sprint_stop = static_cast<float>(world.clock().now()) - 0.3f;
    step();
    EXPECT_FALSE(player().canBackstab);
    run(0.2f);
    EXPECT_TRUE(player().canBackstab) << "0.4 s after the sprint the ray is back";
    // The guard stays where he is, so only his health can change the answer.
    at<Character>("/Guard").hit_points = 0;
    step();
    EXPECT_FALSE(player().canBackstab) << "not a dead one";
}

TEST_F(UseTest, UsePressGivesAFriendTheFollowOrder) {
    load({.extra = R"(, {"name": "Friend", "layer": 13, "position": [0, 1.6, 1.5],
              "components": [{"type": "BoxCollider"}, {"type": "Character", "faction": 1, "follows_on_use": true,
                             "walk_speed": 0}]})"});
    step();
    EXPECT_EQ(crosshair().texture, "pick");
    // An even number of held frames on purpose: an order toggled in each of them would end where
    // it began, at not following.
    hold_use(20);
    EXPECT_TRUE(at<Character>("/Friend").following) << "once per press, not every held frame";
    EXPECT_EQ(player().AIComponent.get(), &at<Character>("/Friend"));
    // A second press takes the order back.
    hold_use(2);
    EXPECT_FALSE(at<Character>("/Friend").following);
    at<Character>("/Friend").faction = 2;
    step();
    EXPECT_EQ(crosshair().texture, "aim") << "not a friend: the aiming picture";
}

// The camera looks along +z at a wall, while the friend stands at x = 5, out of the ray. A press
// that meets no friend becomes a place to go to, with a wait of half a second after the scene
// starts and again between two orders.
TEST_F(UseTest, UsePressOnTheFarGroundSendsFollowersThere) {
    load({.extra = R"(, {"name": "NPC Manager", "components": [{"type": "CharacterRegistry"}]},
          {"name": "Wall", "position": [0, 0, 40], "components": [{"type": "BoxCollider", "size": [40, 10, 1]}]},
          {"name": "Friend", "layer": 13, "position": [5, 0, 0],
           "components": [{"type": "Character", "faction": 1, "follows_on_use": true, "following": true, "walk_speed": 0}]})"});
    hold_use(2);
    EXPECT_FALSE(at<Character>("/Friend").has_destination) << "no order in the scene's first half second";
    run(0.5f);
    hold_use(2);
    Character& friend_ = at<Character>("/Friend");
    ASSERT_TRUE(friend_.has_destination);
    // The wall's centre is at 40 and it is 1 deep, so the ray meets its near face at 39.5.
    EXPECT_NEAR(friend_.destination.z, 39.5f, 1e-3f);
    EXPECT_NEAR(player().hit2.point.z, 39.5f, 1e-3f);
    // Cleared by hand, so that a renewed order would show.
    friend_.has_destination = false;
    hold_use(2);
    EXPECT_FALSE(friend_.has_destination) << "a second order within 0.5 s is ignored";
    run(0.5f);
    hold_use(2);
    EXPECT_TRUE(friend_.has_destination);
}

// One row of the picture table: the state of the pickup and of the player, and the crosshair
// texture expected from it.
struct PictureCase {
    const char* what;
    Pickup::Kind kind;
    std::string picture;
    // In order: the pickup goes away once used, the carried total is at its limit, the rifle is
    // already carried, and the player has a swap picture.
    bool removed, full, have, swap;
    const char* shown;
};

TEST_F(UseTest, PickupPictureTable) {
    // The pickup names the rifle (weapon 1). "full": the carried total is at its maximum.
    load({.extra = usable("Box", {0, 1.6f, 1.5f}, R"(, {"type": "Pickup", "kind": "weapon", "weapon_number": 1})")});
    using K = Pickup::Kind;
    // A weapon already carried that stays in place gives "nopick", with or without room. A new
    // weapon at the limit gives "swap" if there is such a picture, ahead of its own. Otherwise the
    // pickup's own picture is shown, or "pick" if that is empty. Food shows "pick" even with a
    // picture of its own.
    const PictureCase cases[] = {
        {"full, have it, stays", K::weapon, "rifle", false, true, true, true, "nopick"},
        {"full, have it, goes", K::weapon, "rifle", true, true, true, true, "rifle"},
        {"full, have it, goes, no picture", K::weapon, "", true, true, true, true, "pick"},
        {"full, new, swap picture", K::weapon, "rifle", true, true, false, true, "swap"},
        {"full, new, no swap picture", K::weapon, "rifle", true, true, false, false, "rifle"},
        {"room, have it, stays", K::weapon, "rifle", false, false, true, true, "nopick"},
        {"room, have it, goes", K::weapon, "rifle", true, false, true, true, "rifle"},
        {"room, new", K::weapon, "", false, false, false, true, "pick"},
        {"health with a picture", K::health, "medkit", true, false, false, true, "medkit"},
        {"health without", K::health, "", true, false, false, true, "pick"},
        {"ammo with a picture", K::ammo, "shells", true, false, false, true, "shells"},
        {"ammo without", K::ammo, "", true, false, false, true, "pick"},
        {"food with a picture", K::food, "apple", true, false, false, true, "pick"},
    };
    auto& pickup = at<Pickup>("/BoxRoot/Box");
    auto& set = at<WeaponSet>("/Player/Look/Camera/Pivot/Weapons");
    // The scene is loaded once for all rows, so each round must set every value the picture
    // depends on, or a row would inherit from the one before.
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.what);
        pickup.kind = c.kind;
        pickup.picture = c.picture;
        pickup.remove_on_use = c.removed;
        // Moves the limit and not the total: a limit equal to the total means full, one above it
        // leaves room for one more.
        set.max_carried = c.full ? set.carried_total : set.carried_total + 1;
        rifle().carried = c.have;
        player().useSwapReticle = c.swap;
        step();
        EXPECT_EQ(crosshair().texture, c.shown);
    }
}

}  // namespace
