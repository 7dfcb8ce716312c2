// The hunt's loadout: GunSelected arms weapon "EquipIndex" + 1, and the weapon set's
// start gives that weapon the upgraded values the menu handed over.

#include "armory/MenuFixture.h"
#include "game/armory/GunSelected.h"
#include "shooter/Weapon.h"
#include "shooter/WeaponSet.h"

using namespace fh;
using namespace fh::test;

namespace {

// Builds a hunt scene to order. The upgraded values reach it through the static fields of
// HandelTextFile and the equipped gun through the store, so a test can set both by hand or let the
// menu do it.
struct Loadout : MenuFixture {
    // A player with a weapon set of 13 positions (bare hands, then gun indices 0-11),
    // every weapon at damage 1, force 2, range 3, the set arming position `first`.
    void load_hunt(int first = 0, int positions = 13) {
        json weapons = json::array(), refs = json::array();
        for (int p = 0; p < positions; ++p) {
            std::string name = "W" + std::to_string(p);
            // The name serves twice: as the child object's name and, below, in the "/Player/W3"
            // form of path by which the set refers to its weapons.
            weapons.push_back(
                {{"name", name}, {"components", {{{"type", "Weapon"}, {"damage", 1}, {"force", 2}, {"range", 3}}}}});
            refs.push_back("/Player/" + name);
        }
        json scene = {
            {"objects",
             {{{"name", "Player"},
               {"components", {{{"type", "WeaponSet"}, {"weapons", refs}, {"first_weapon", first}}}},
               {"children", weapons}},
              {{"name", "Loadout"}, {"components", {{{"type", "GunSelected"}, {"_PlayerWeapon", "/Player"}}}}}}}};
        std::vector<std::string> errors;
        // Prepared once just for its messages: a mistake in the JSON is then reported with its
        // reason before the load. An ASSERT in here ends only this helper, not the calling test.
        ASSERT_TRUE(lib.prepare_scene_text(scene.dump(), "hunt.json", errors)) << (errors.empty() ? "" : errors[0]);
        lib.add_scene_text("Hunt", scene.dump());
        ASSERT_TRUE(world.load_scene_now("Hunt"));
        frame();
    }
    WeaponSet& set() { return at<WeaponSet>("/Player"); }
    Weapon& weapon(int position) { return at<Weapon>("/Player/W" + std::to_string(position)); }
};

}  // namespace

TEST_F(Loadout, TheEquippedGunIsArmedCarriedAndTakesTheUpgradedValues) {
    store.set_int("EquipIndex", 6);
    HandelTextFile::FGunDamage = 55;
    HandelTextFile::FGunForce = 440;
    HandelTextFile::FGunRange = 180.5f;
    load_hunt();
    // Position 0 is bare hands, so gun 6 sits at position 7.
    EXPECT_EQ(set().first_weapon, 7);
    EXPECT_EQ(set().current_weapon, 7);
    EXPECT_TRUE(weapon(7).carried);
    EXPECT_EQ(weapon(7).damage, 55);
    EXPECT_EQ(weapon(7).force, 440);
    EXPECT_EQ(weapon(7).range, 180.5f);
    EXPECT_EQ(weapon(6).damage, 1);  // no other weapon changes
    EXPECT_FALSE(weapon(6).carried);
}

TEST_F(Loadout, FromTheMenuToTheHunt) {
    // With "once" set, the load keeps the equipped gun stored here.
    store.set_int("once", 1);
    store.set_int("EquipIndex", 10);
    store.set_int("UpgradeDamageValue10", 2);
    store.set_int("UpgradeRangeValue10", 1);
    store.set_int("UpgradeForceValue10", 3);
    load();
    armory().startLevel();  // the statics now hold gun 10's values
    // The menu scene is gone after this; only the static fields and the store carry gun 10 over to
    // position 11.
    load_hunt();
    EXPECT_EQ(set().current_weapon, 11);
    EXPECT_EQ(weapon(11).damage, test_stat(0, 10, 2));
    EXPECT_EQ(weapon(11).force, test_stat(1, 10, 3));
    EXPECT_EQ(weapon(11).range, static_cast<float>(test_stat(2, 10, 1)));
}

TEST_F(Loadout, AnEquippedIndexOutsideTheGunsKeepsTheSetsOwnFirstWeapon) {
    // One past the last gun and one before the first. Index -1 would give position 0, which
    // exists, so it is the gun index that has to be checked and not just the position.
    for (int e : {12, -1}) {
        SCOPED_TRACE(e);
        store.set_int("EquipIndex", e);
        HandelTextFile::FGunDamage = 99;
        // First weapon 2 differs from the helper's default of 0, so the test can tell the set's
        // own choice from a reset.
        load_hunt(2);
        EXPECT_EQ(set().first_weapon, 2);
        EXPECT_EQ(set().current_weapon, 2);
        // The 99 waiting in the static field must not reach any weapon.
        for (int p = 0; p < 13; ++p) EXPECT_EQ(weapon(p).damage, 1) << p;
        EXPECT_TRUE(log.contains("UpgradedValuesSet: \"EquipIndex\" " + std::to_string(e) + " is no gun (0-11)"));
    }
}

TEST_F(Loadout, AShortWeaponListIsSkippedWithALogLine) {
    store.set_int("EquipIndex", 11);
    HandelTextFile::FGunDamage = 99;
    // Eight weapons fill positions 0-7. Gun 11 is a valid gun, but its position 12 is beyond this
    // list, so the set keeps its own first weapon and values.
    load_hunt(1, 8);
    EXPECT_EQ(set().first_weapon, 1);
    for (int p = 0; p < 8; ++p) EXPECT_EQ(weapon(p).damage, 1) << p;
    EXPECT_TRUE(log.contains("no weapon at position 12 of 8"));
}
