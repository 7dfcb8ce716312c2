// First-run grants, the per-gun defaults and the three-part upgrade step.

#include "armory/MenuFixture.h"

using namespace fh;
using namespace fh::test;

namespace {

// Adds one upgrade press to the menu fixture. A test that needs flags or gun keys in place when
// the menu starts writes them to the store before load(). Cash may also be set afterwards, because
// the upgrade parts look at the stored amount when they are pressed.
struct MenuStart : MenuFixture {
    // One press of the upgrade control runs the three parts in order.
    void upgrade() {
        // The force part is the one that takes the cash, so it goes last: the damage and range
        // parts before it still see the full amount.
        armory().DamgeUpgrade();
        armory().RangeUpgrade();
        armory().ForceUpgrade();
        // A frame passes before a test reads texts and markers, so what the menu refreshes per
        // frame is up to date.
        frame();
    }
};

}  // namespace

TEST_F(MenuStart, FreshStoreGetsTheFirstRunGrantsAndDefaults) {
    load();
    EXPECT_EQ(cash(), 500);
    // The fallback of -1 tells a key that was never written from a stored 0.
    EXPECT_EQ(store.get_int("EquipIndex", -1), 0);
    EXPECT_EQ(store.get_int("once"), 1);
    for (const char* key : {"MountainEnvLevel", "ForestEnvLevel", "IslandEnvLevel"}) EXPECT_EQ(store.get_int(key), 1);
    for (int gun = 0; gun < 12; ++gun) {
        std::string g = std::to_string(gun);
        // Guns 0, 4 and 8 get the value 1, the other nine get 0.
        EXPECT_EQ(store.get_int("LockedGun" + g), gun % 4 == 0 ? 1 : 0) << gun;
        EXPECT_EQ(store.get_int("GunUpgradePrice" + g), 200) << gun;
        for (const char* family :
             {"UpgradeDamageValue", "UpgradeRangeValue", "UpgradeForceValue", "UpgradeFirerateValue"}) {
            EXPECT_TRUE(store.has_key(family + g)) << family << gun;
            EXPECT_EQ(store.get_int(family + g, -1), 0) << family << gun;
        }
    }
    EXPECT_EQ(text_of("/Canvas/Coins"), "500");
    EXPECT_EQ(text_of("/Canvas/UpgradePrice"), "200");
    // The equipped gun's values at level 0 wait for the hunt.
    EXPECT_EQ(HandelTextFile::FGunDamage, test_stat(0, 0, 0));
    // The first argument of test_stat picks the stat (0 damage, 1 force, 2 range), the second the
    // gun, the third its level.
    EXPECT_EQ(HandelTextFile::FGunForce, test_stat(1, 0, 0));
    EXPECT_EQ(HandelTextFile::FGunRange, static_cast<float>(test_stat(2, 0, 0)));
}

// The values written between the two loads differ from the first-run ones (cash 120 instead of
// 500, LockedGun0 turned from 1 to 0), so a second grant or a reset default would show.
TEST_F(MenuStart, SecondStartGrantsNothingAndKeepsEveryGunKey) {
    load();
    store.set_int("Cash", 120);
    store.set_int("LockedGun5", 1);
    store.set_int("LockedGun0", 0);
    store.set_int("GunUpgradePrice3", 900);
    store.set_int("UpgradeForceValue3", 2);
    store.set_int("EquipIndex", 5);
    store.set_int("ForestEnvLevel", 6);
    // The first load left "once" at 1, which is what marks this start as a later one.
    load();
    EXPECT_EQ(cash(), 120);
    EXPECT_EQ(store.get_int("LockedGun5"), 1);
    EXPECT_EQ(store.get_int("LockedGun0"), 0);
    EXPECT_EQ(store.get_int("GunUpgradePrice3"), 900);
    EXPECT_EQ(store.get_int("UpgradeForceValue3"), 2);
    EXPECT_EQ(store.get_int("EquipIndex"), 5);
    EXPECT_EQ(store.get_int("ForestEnvLevel"), 6);
}

TEST_F(MenuStart, DeleteAllErasesEveryStartThenGrantsAgain) {
    store.set_int("Cash", 9000);
    // With the flag set, a plain start would grant nothing. Cash of 500 afterwards therefore shows
    // that the flag was erased too, and that the erasing came before the grants.
    store.set_int("once", 1);
    store.set_string("Animal", "Bear");
    auto scene = menu_scene();
    // The switch is set in the scene data, so the component already has it when the menu starts.
    component(scene, "Menu", "HandelTextFile")["isDeleteAll"] = true;
    load(scene);
    EXPECT_EQ(cash(), 500);
    EXPECT_FALSE(store.has_key("Animal"));
    EXPECT_EQ(store.get_int("MountainEnvLevel"), 1);
    EXPECT_EQ(store.get_int("GunUpgradePrice7"), 200);
}

TEST_F(MenuStart, CashEqualToThePriceIsEnoughAndOneBelowShowsThePopup) {
    struct Case {
        int cash;
        bool upgrades;
    };
    for (Case c : {Case{200, true}, Case{199, false}}) {
        SCOPED_TRACE(c.cash);
        // Without this the second case would start from the first one's level 1 and price 550.
        store.delete_all();
        load();
        store.set_int("Cash", c.cash);
        upgrade();
        EXPECT_EQ(shown("/Canvas/NoCoins"), !c.upgrades);
        EXPECT_EQ(cash(), c.upgrades ? 0 : c.cash);
        for (const char* family : {"UpgradeDamageValue0", "UpgradeRangeValue0", "UpgradeForceValue0"})
            EXPECT_EQ(store.get_int(family), c.upgrades ? 1 : 0) << family;
        // A paid step moves the price from 200 to 550; a refused one leaves price, levels and cash
        // alone.
        EXPECT_EQ(store.get_int("GunUpgradePrice0"), c.upgrades ? 550 : 200);
        // In the paid case the popup is already hidden, and closing it again must leave it so.
        armory().nosufficientcoinexit();
        EXPECT_FALSE(shown("/Canvas/NoCoins"));
    }
}

// The price rises by 350 a step, so the four steps cost 200 + 550 + 900 + 1250 = 2900 and leave
// the price at 1600. Of 3000 cash, 100 remains.
TEST_F(MenuStart, FourStepsCost2900ReachPrice1600AndTheFullyUpgradedMarker) {
    load();
    store.set_int("Cash", 3000);
    for (int step = 0; step < 3; ++step) upgrade();
    // At level 3 one more step is still on offer, so the marker must not have switched yet.
    EXPECT_TRUE(shown("/Canvas/Upgrade"));
    EXPECT_FALSE(shown("/Canvas/MaxUpgrade"));
    upgrade();
    EXPECT_EQ(cash(), 100);
    EXPECT_EQ(store.get_int("GunUpgradePrice0"), 1600);
    EXPECT_EQ(store.get_int("UpgradeForceValue0"), 4);
    EXPECT_EQ(store.get_int("UpgradeDamageValue0"), 4);
    EXPECT_FALSE(shown("/Canvas/Upgrade"));
    EXPECT_TRUE(shown("/Canvas/MaxUpgrade"));
    EXPECT_EQ(text_of("/Canvas/UpgradePrice"), "1600") << "the price text follows each paid step";
    armory().GunDataUpgrade();
    EXPECT_EQ(HandelTextFile::FGunDamage, test_stat(0, 0, 4));
    EXPECT_EQ(HandelTextFile::FGunForce, test_stat(1, 0, 4));
    EXPECT_EQ(HandelTextFile::FGunRange, static_cast<float>(test_stat(2, 0, 4)));
}

TEST_F(MenuStart, OnlyTheForcePartChargesAndTheDamagePartPlaysTheSound) {
    load();
    store.set_int("Cash", 1000);
    AudioSource& audio = at<AudioSource>("/Menu");
    // Silences whatever the start may have played, so the count below begins at nothing.
    audio.stop();
    armory().DamgeUpgrade();
    EXPECT_EQ(audio.one_shots_playing(), 1);
    armory().RangeUpgrade();
    EXPECT_EQ(cash(), 1000);
    EXPECT_EQ(audio.one_shots_playing(), 1);
    armory().ForceUpgrade();
    EXPECT_EQ(cash(), 800);
    EXPECT_EQ(audio.one_shots_playing(), 1);
}

// No "once" is stored, so this load is a first run, yet the levels and prices written beforehand
// survive it: the per-gun defaults fill in absent keys and do not overwrite present ones.
TEST_F(MenuStart, BarsShowTheViewedGunWhilePriceStepAndCapFollowTheEquippedGun) {
    store.set_int("UpgradeDamageValue5", 3);
    store.set_int("UpgradeForceValue5", 4);
    store.set_int("UpgradeRangeValue5", 1);
    store.set_int("GunUpgradePrice5", 1600);
    store.set_int("GunUpgradePrice0", 550);
    store.set_int("UpgradeForceValue0", 1);
    load();
    display(5);
    // The three levels of gun 5 differ (3, 4 and 1), so a bar that read another stat's level would
    // be caught.
    EXPECT_EQ(bar("DamageBar"), test_stat(0, 5, 3));
    EXPECT_EQ(bar("ForceBar"), test_stat(1, 5, 4));
    EXPECT_EQ(bar("RangeBar"), test_stat(2, 5, 1));
    EXPECT_EQ(armory().Damage, test_stat(0, 5, 3));
    // Gun 5 is at its cap, but the control concerns gun 0, the equipped one.
    EXPECT_TRUE(shown("/Canvas/Upgrade"));
    EXPECT_FALSE(shown("/Canvas/MaxUpgrade"));
    EXPECT_EQ(text_of("/Canvas/UpgradePrice"), "550");
    // The statics still carry gun 0.
    EXPECT_EQ(HandelTextFile::FGunDamage, test_stat(0, 0, 0));
    // Gun 0 pays its own price: 600 - 550 = 50, and its force level goes from 1 to 2.
    store.set_int("Cash", 600);
    upgrade();
    EXPECT_EQ(cash(), 50);
    EXPECT_EQ(store.get_int("UpgradeForceValue0"), 2);
    EXPECT_EQ(store.get_int("UpgradeForceValue5"), 4);
    EXPECT_EQ(store.get_int("GunUpgradePrice5"), 1600);
}

TEST_F(MenuStart, LevelBeyondTheCatalogueReadsNoFieldAndSaysSo) {
    store.set_int("UpgradeDamageValue0", 5);  // a fifth step no control offers
    load();
    EXPECT_TRUE(log.contains("\"UpgradeDamageValue0\" is 5, but the catalogue's damage line of gun 0 has levels 0-4"));
    EXPECT_EQ(HandelTextFile::FGunDamage, 0);  // nothing read, nothing handed over
    frame(5);
    int mentions = 0;
    // Each comparison counts as 0 or 1, so the sum is the number of lines naming the key, the one
    // from loading included.
    for (const auto& l : log.lines()) mentions += l.find("UpgradeDamageValue0") != std::string::npos;
    EXPECT_EQ(mentions, 1);  // the bars' frame step says it once
}

TEST_F(MenuStart, EquippedIndexOutsideTheGunsUpgradesAndReadsNothing) {
    // The two values lie just past the last gun, 11, and just before the first.
    for (int e : {12, -1}) {
        SCOPED_TRACE(e);
        store.delete_all();
        // With the flag set no first-run grant is made, so the stray index and the cash stay as
        // written here.
        store.set_int("once", 1);
        store.set_int("EquipIndex", e);
        store.set_int("Cash", 5000);
        // A recognisable value: finding 31 again after the load shows that no gun's damage was
        // handed over.
        HandelTextFile::FGunDamage = 31;
        load();
        EXPECT_EQ(HandelTextFile::FGunDamage, 31);
        EXPECT_TRUE(log.contains("\"EquipIndex\" " + std::to_string(e) + " is no gun (0-11)"));
        // The cash would pay for many steps, so the index is what stops the upgrade.
        upgrade();
        EXPECT_EQ(cash(), 5000);
        EXPECT_FALSE(store.has_key("UpgradeForceValue" + std::to_string(e)));
        // No category icon changes for a gun that is none.
        EXPECT_TRUE(shown("/Canvas/SniperIcon"));
        EXPECT_TRUE(shown("/Canvas/AssaultIcon"));
        EXPECT_TRUE(shown("/Canvas/ShotGunIcon"));
        // An index that is no gun falls back to the sniper category.
        EXPECT_EQ(armory().EquipedGunEnum(), RequireGun::Sniper);
    }
}
