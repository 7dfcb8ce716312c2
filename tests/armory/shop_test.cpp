// Purchase and equip of the gun on display, the shop controls, the gun display and the
// first views of the categories.

#include "armory/MenuFixture.h"

using namespace fh;
using namespace fh::test;

namespace {

// Adds a snapshot of the four shop controls, so that one comparison checks which are shown and
// which are hidden.
struct Shop : MenuFixture {
    struct Controls {
        bool owned, buy, equip, go;
        bool operator==(const Controls&) const = default;
    };
    Controls controls() {
        return {shown("/Canvas/owned"), shown("/Canvas/Buy"), shown("/Canvas/Equip"), shown("/Canvas/GoMission")};
    }
};

// Found by the test library when a comparison fails, so the message names each control instead of
// printing raw bytes.
std::ostream& operator<<(std::ostream& os, const Shop::Controls& c) {
    return os << "owned " << c.owned << ", buy " << c.buy << ", equip " << c.equip << ", go " << c.go;
}

}  // namespace

TEST_F(Shop, ControlStatesForTheEquippedStarterAndALockedGun) {
    load();
    EXPECT_EQ(guns().CurrentActiveGun, 0);
    // In the order owned, buy, equip, go. The equipped gun shows the owned mark and the way to the
    // mission; a locked gun shows only buy, and a gun that is owned but not equipped shows only
    // equip.
    EXPECT_EQ(controls(), (Controls{true, false, false, true}));
    display(5);
    EXPECT_EQ(controls(), (Controls{false, true, false, false}));
    EXPECT_EQ(text_of("/Canvas/GunPrice"), "1000");
    display(4);  // owned starter, not equipped
    EXPECT_EQ(controls(), (Controls{false, false, true, false}));
    EXPECT_EQ(text_of("/Canvas/GunPrice"), "0");
}

TEST_F(Shop, BuyingWithExactCashOwnsTheGunWithoutEquippingIt) {
    load();
    display(5);
    // Exactly the price of gun 5, the boundary at which a purchase still succeeds.
    store.set_int("Cash", 1000);
    armory().GunPurchase();
    EXPECT_EQ(cash(), 0);
    // Despite the key's name, 1 means that the gun is owned.
    EXPECT_EQ(store.get_int("LockedGun5"), 1);
    EXPECT_EQ(store.get_int("EquipIndex"), 0);
    // Controls are checked after a frame has run, here and after equipping.
    frame();
    EXPECT_EQ(controls(), (Controls{false, false, true, false}));
    armory().EquipedGun();
    EXPECT_EQ(store.get_int("EquipIndex"), 5);
    frame();
    EXPECT_EQ(controls(), (Controls{true, false, false, true}));
}

TEST_F(Shop, BuyingOneCoinShortShowsThePopupAndStoresNothing) {
    load();
    display(7);
    // One less than the price of gun 7, the boundary on the other side.
    store.set_int("Cash", 2499);
    AudioSource& audio = at<AudioSource>("/Menu");
    audio.stop();
    armory().GunPurchase();
    EXPECT_TRUE(shown("/Canvas/NoCoins"));
    EXPECT_EQ(cash(), 2499);
    EXPECT_EQ(store.get_int("LockedGun7"), 0);
    EXPECT_EQ(audio.one_shots_playing(), 1);  // the press sounds either way
    // Any category selector hides the popup again, open or not.
    guns().ShotGunSelect(1);
    EXPECT_FALSE(shown("/Canvas/NoCoins"));
}

TEST_F(Shop, AuthoredPricesAreUsedAndAShortPriceListIsSkippedWithALogLine) {
    auto scene = menu_scene();
    // Six prices cover guns 0-5, so gun 5 is the last with a price and gun 6 the first without
    // one.
    component(scene, "Menu", "HandelTextFile")["GunPrice"] = {0, 10, 20, 30, 0, 50};
    load(scene);
    display(5);
    EXPECT_EQ(text_of("/Canvas/GunPrice"), "50");
    display(6);
    EXPECT_TRUE(log.contains("GunPrice has no price for gun 6 (6 prices)"));
    // Far more than enough, so that only the missing price can stop the purchase.
    store.set_int("Cash", 100000);
    armory().GunPurchase();
    EXPECT_EQ(store.get_int("LockedGun6"), 0);
    EXPECT_EQ(cash(), 100000);
}

TEST_F(Shop, TheLaterOfTwoActiveModelsIsTheOneOnDisplay) {
    load();
    // S1 is gun 1 and A2 is gun 4 + 2 = 6. With both active, the higher index wins.
    at("/Guns/S1").set_active(true);
    at("/Guns/A2").set_active(true);
    frame();
    EXPECT_EQ(guns().CurrentActiveGun, 6);
    // With no model active the last one stays.
    for (const char* m : model_names) at(std::string("/Guns/") + m).set_active(false);
    frame();
    EXPECT_EQ(guns().CurrentActiveGun, 6);
}

TEST_F(Shop, CategorySelectorsActOnlyForTheOpenCategory) {
    load();
    menu().AssultSelect();  // "AssualtGuns" 2, the others 0
    // Ignored, because the assault category is the open one.
    guns().SniperSelect(2);
    EXPECT_FALSE(shown("/Guns/S2"));
    guns().AssualtsGunSelect(2);
    EXPECT_TRUE(shown("/Guns/A2"));
    EXPECT_EQ(guns().CurrentWeapon, 2);
    EXPECT_EQ(guns().CurrentAssultActive(), 2);
    // Index 9 belongs to no assault model, so all four end up hidden while the sniper model S0 is
    // left alone.
    guns().AssualtsGunSelect(9);  // outside the array: every assault model hidden
    for (const char* m : {"A0", "A1", "A2", "A3"}) EXPECT_FALSE(shown(std::string("/Guns/") + m)) << m;
    EXPECT_TRUE(shown("/Guns/S0"));
    EXPECT_EQ(guns().CurrentAssultActive(), 2);  // none active: the index remembered before
}

TEST_F(Shop, MenuStartShowsTheEquippedModelOnlyInTheOpenCategory) {
    store.set_int("once", 1);
    store.set_int("EquipIndex", 2);
    // Marks the sniper category as the open one.
    store.set_int("Sniper1", 1);
    load();
    EXPECT_TRUE(shown("/Guns/S2"));
    EXPECT_FALSE(shown("/Guns/S0"));
    // A gun index beyond the category hides all of the open category's models.
    store.set_int("EquipIndex", 6);
    load();
    // Gun 6 is an assault gun while the snipers are open. Their category has only indices 0-3, so
    // none of its models matches.
    for (const char* m : {"S0", "S1", "S2", "S3"}) EXPECT_FALSE(shown(std::string("/Guns/") + m)) << m;
}

TEST_F(Shop, ThumbnailPickHighlightsItShowsItsPriceAndKeepsTheEquippedValues) {
    load();
    // Stored after load(), so the pick must look up the equipped gun's levels again for the 1 to
    // count.
    store.set_int("UpgradeDamageValue0", 1);
    armory().Gunindexforupgrade(9);
    // Going through all twelve also shows that the earlier highlight was taken away.
    for (int g = 0; g < 12; ++g) EXPECT_EQ(thumbnail_sprite(g), g == 9 ? "pressed" : "plain") << g;
    EXPECT_EQ(text_of("/Canvas/GunPrice"), "1200");
    EXPECT_EQ(store.get_int("CurrentGunIndex"), 9);
    EXPECT_EQ(HandelTextFile::FGunDamage, test_stat(0, 0, 1));  // the equipped gun's, not gun 9's
    // Displayed gun 0 is the equipped one.
    EXPECT_EQ(controls(), (Controls{true, false, false, true}));

    // A marker: the refused pick must leave the stored index as it was.
    store.set_int("CurrentGunIndex", 3);
    armory().Gunindexforupgrade(12);
    EXPECT_TRUE(log.contains("Gunindexforupgrade: gun 12 is no gun (0-11): ignored"));
    EXPECT_EQ(store.get_int("CurrentGunIndex"), 3);
}

TEST_F(Shop, FirstViewShowsTheEquippedModelOrTheCategoryStarter) {
    load();
    // The two keys differ on purpose: the price follows the picked gun 10, the model the equipped
    // gun 1.
    store.set_int("CurrentGunIndex", 10);
    store.set_int("EquipIndex", 1);
    armory().SniperShowBydefalt();
    EXPECT_EQ(text_of("/Canvas/GunPrice"), "1800");
    EXPECT_TRUE(shown("/Guns/S1"));
    EXPECT_TRUE(shown("/Guns/S0"));  // nothing is hidden here

    menu().AllGunButtonSimple();
    armory().ShotGunByDefalt();  // equipped gun 1 lies outside: the starter, with its thumbnail
    EXPECT_TRUE(shown("/Guns/G0"));
    EXPECT_EQ(thumbnail_sprite(8), "pressed");

    armory().AllGunNew("b");
    armory().AllGunNew("x");
    EXPECT_EQ(armory().b, 1);
    EXPECT_EQ(armory().a + armory().c, 0);
    armory().AssaultShowBydefalt();  // already viewed: only the price
    for (const char* m : {"A0", "A1", "A2", "A3"}) EXPECT_FALSE(shown(std::string("/Guns/") + m)) << m;

    // A picked gun index outside the price list shows no price; the first view goes on.
    store.set_int("CurrentGunIndex", 40);
    // The dash stands in for an earlier price and must still be there after the call, since gun 40
    // has none to show.
    at<Text>("/Canvas/GunPrice").text = "-";
    // Hidden first, so that seeing it again at the end proves the view went on after the missing
    // price.
    at("/Guns/S1").set_active(false);
    armory().a = 0;
    armory().SniperShowBydefalt();
    EXPECT_EQ(text_of("/Canvas/GunPrice"), "-");
    EXPECT_TRUE(log.contains("GunPrice has no price for gun 40 (12 prices)"));
    EXPECT_TRUE(shown("/Guns/S1"));
}

TEST_F(Shop, CategoryIconAndCategoryFollowTheEquippedGun) {
    struct Case {
        int equipped;
        bool sniper, assault, shotgun;
        RequireGun category;
    };
    load();
    // Guns 3 and 4 lie on either side of the border between snipers and assault guns, and 11 is
    // the last shotgun, so a border that is off by one would show.
    for (Case c : {Case{3, true, false, false, RequireGun::Sniper}, Case{4, false, true, false, RequireGun::Asualt},
                   Case{11, false, false, true, RequireGun::Shotgun}}) {
        SCOPED_TRACE(c.equipped);
        store.set_int("EquipIndex", c.equipped);
        armory().GunImage();
        EXPECT_EQ(shown("/Canvas/SniperIcon"), c.sniper);
        EXPECT_EQ(shown("/Canvas/AssaultIcon"), c.assault);
        EXPECT_EQ(shown("/Canvas/ShotGunIcon"), c.shotgun);
        EXPECT_EQ(armory().EquipedGunEnum(), c.category);
        // The category is also left in the field, where it must agree with the returned value.
        EXPECT_EQ(armory().requireGun, c.category);
    }
}
