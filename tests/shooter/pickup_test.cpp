/*
 * Checks what a pickup hands over, when it refuses and when it leaves the scene, and how
 * characters follow the player and are sent on. The tests describe a small scene as JSON, load it
 * and act on objects found by path. They then advance the world by a frame or some seconds before
 * looking at delayed effects: a used pickup is looked for after a step, when find_path gives null
 * for it.
 */
#include <gtest/gtest.h>

#include "shooter/Character.h"
#include "shooter/CharacterRegistry.h"
#include "shooter/Pickup.h"
#include "shooter/ShooterFixture.h"

using namespace fh;
using namespace fh::test;

namespace {

struct PickupTest : ShooterTest {
    // Looks the object up on each call, so it has to come after load().
    SceneObject* player() { return world.find_path("/Player"); }
};

TEST_F(PickupTest, AWeaponPickupArmsThePlayerAndGivesUpTheGunInHandWhenFull) {
    load(player_scene(R"({"name": "PistolPickup", "tag": "Usable", "components": [{"type": "Pickup", "kind": "weapon", "weapon_number": 2}]},
                         {"name": "RackRifle", "tag": "Usable", "components": [{"type": "Pickup", "kind": "weapon", "weapon_number": 1, "remove_on_use": false}]})"));
    WeaponSet& set = weapons();
    // The rifle fills this single slot, so taking the pistol has to push it out.
    set.max_carried = 1;
    EXPECT_TRUE(world.find_path("/PistolPickup")->send_message("PickUpItem", player()));
    world.step(frame_s);
    EXPECT_EQ(world.find_path("/PistolPickup"), nullptr);
    EXPECT_EQ(set.current_weapon, 2);
    EXPECT_EQ(Weapon::in_hand.get(), set.weapon(2));
    EXPECT_FALSE(rifle().carried) << "hands were full: the rifle was given up";
    EXPECT_EQ(set.carried_total, 1);

    // A pickup that stays gives nothing for a weapon already carried.
    set.carry(1, false);
    // Kept to show that the refused pickup adds no rounds either.
    const int spare = rifle().spare_rounds;
    EXPECT_FALSE(at<Pickup>("/RackRifle").pick_up(player()));
    EXPECT_EQ(rifle().spare_rounds, spare);
    EXPECT_NE(world.find_path("/RackRifle"), nullptr);
}

TEST_F(PickupTest, HealthFoodDrinkAndRoundsGoToThePlayer) {
    load(player_scene(R"({"name": "Medkit", "components": [{"type": "Pickup", "kind": "health", "amount": 30}]},
                         {"name": "Bread", "components": [{"type": "Pickup", "kind": "food", "amount": 20}]},
                         {"name": "Water", "components": [{"type": "Pickup", "kind": "drink", "amount": 15}]},
                         {"name": "Box", "components": [{"type": "Pickup", "kind": "ammo", "amount": 100}]})"));
    for (const char* p : {"/Medkit", "/Bread", "/Water", "/Box"}) EXPECT_TRUE(at<Pickup>(p).pick_up(player())) << p;
    auto& stub = at<PlayerStub>("/Player");
    EXPECT_FLOAT_EQ(stub.healed, 30);
    // Eating and drinking lower a need, so amounts 20 and 15 arrive as -20 and -15, while health
    // arrives as +30.
    EXPECT_FLOAT_EQ(stub.hunger, -20);
    EXPECT_FLOAT_EQ(stub.thirst, -15);
    EXPECT_EQ(rifle().spare_rounds, rifle().max_spare_rounds) << "topped up to the most it carries";
    world.step(frame_s);
    EXPECT_EQ(world.find_path("/Medkit"), nullptr);
}

TEST_F(PickupTest, APickupForAPlayerWithoutVitalsStays) {
    load(R"({"objects": [{"name": "Player"},
             {"name": "Medkit", "components": [{"type": "Pickup", "kind": "health"}]}]})");
    // Capturing starts before pick_up(), whose refusal writes the line looked for below.
    LogCapture log;
    EXPECT_FALSE(at<Pickup>("/Medkit").pick_up(world.find_path("/Player")));
    // The step gives a removal time to happen, so finding the kit afterwards means it was kept.
    world.step(frame_s);
    EXPECT_NE(world.find_path("/Medkit"), nullptr);
    EXPECT_TRUE(log.contains("no vitals"));
}

TEST_F(PickupTest, FriendsFollowOnCommandAndGoWhereTheRegistrySendsThem) {
    load(player_scene(R"({"name": "NPC Manager", "components": [{"type": "CharacterRegistry"}]},
                         {"name": "Friend", "layer": 13, "position": [10, 0, 0], "rotation": [0, 90, 0],
                          "components": [{"type": "Character", "faction": 1, "follows_on_use": true}]},
                         {"name": "Stranger", "layer": 13, "position": [-10, 0, 0],
                          "components": [{"type": "Character", "faction": 2, "follows_on_use": true}]})"));
    auto& friend_ = at<Character>("/Friend");
    auto& stranger = at<Character>("/Stranger");
    EXPECT_TRUE(friend_.player_behind()) << "it faces +x, the player is at -x";
    friend_.Command();
    stranger.Command();
    EXPECT_TRUE(friend_.following);
    EXPECT_FALSE(stranger.following) << "not on the player's side";
    run(4);
    EXPECT_NEAR(distance(friend_.transform().position(), {0, 0, 0}), friend_.follow_distance, 0.1f);

    auto* registry = CharacterRegistry::find(world);
    ASSERT_NE(registry, nullptr);
    // The result counts the followers sent: the stranger ignored the command and is left out.
    EXPECT_EQ(registry->send_followers_to({0, 0, 20}), 1);
    // The target is about 20 units away or more, so getting within 0.6 of it in 8 seconds takes
    // some 2.4 units a second.
    run(8);
    EXPECT_LT(distance(friend_.transform().position(), {0, 0, 20}), 0.6f);
    EXPECT_NEAR(stranger.transform().position().x, -10, 1e-4f);
}

}  // namespace
