// The main menu's screens: the panel table, the open-category keys, the start's screen
// and camera, the back key, the per-frame bars and highlight, the equipped gun's stand,
// the rate link and the ad buttons.

#include <set>

#include "armory/MenuFixture.h"
#include "engine/media/Camera.h"
#include "engine/services/AdServices.h"
#include "engine/services/FakeDisplayNetwork.h"
#include "engine/services/FakeVideoNetwork.h"
#include "engine/services/ScriptedReachability.h"
#include "engine/ui/Canvas.h"
#include "game/ads/AdsManager.h"
#include "game/ads/AdsTypes.h"

using namespace fh;
using namespace fh::test;

namespace {

// What PanelSelect manages, by object name under /Canvas (the popup is NoCoins).
const std::vector<std::string> managed = {
    "Menupanel",    "GunSlectionPanel", "LevelSelectionPanel", "ExitPanel",          "Settingpanel",
    "LoadingPanel", "WeapenStorePanel", "SniperPanel",         "AssaultsPanel",      "ShotGunPanel",
    "AllGunPanel",  "GunRequiredPanel", "GunUpgradPanel",      "GunRequiredUpgrade", "MovingCam",
    "SniperModels", "AssaultsModels",   "ShotGunModels"};
// Kept apart from the managed names because a full switch leaves these as they were. The popup is
// in neither list: a full switch hides it, so the helpers below handle it by itself.
const std::vector<std::string> others = {"InappPanel", "DailyRewardPanel", "SuccessfullyPanel", "UnSuccessfullyPanel"};

struct Menu : MenuFixture {
    void set_all(bool active) {
        for (const auto& n : managed) at("/Canvas/" + n).set_active(active);
        for (const auto& n : others) at("/Canvas/" + n).set_active(active);
        at("/Canvas/NoCoins").set_active(active);
    }
    // Returns bare object names, without the /Canvas prefix, so the result compares directly with
    // the sets in the switch table and a failure prints the panels that differ.
    std::set<std::string> active_set() {
        std::set<std::string> out;
        for (const auto& n : managed)
            if (shown("/Canvas/" + n)) out.insert(n);
        for (const auto& n : others)
            if (shown("/Canvas/" + n)) out.insert(n);
        if (shown("/Canvas/NoCoins")) out.insert("NoCoins");
        return out;
    }
    // Gives all twelve thumbnails one sprite, so that a test can tell afterwards whether the menu
    // has written its own over it.
    void set_thumbnails(const std::string& sprite) {
        for (int g = 0; g < 12; ++g) at<Image>("/Canvas/AllGunPanel/Thumb" + std::to_string(g)).sprite = sprite;
    }
};

// One row of the expected behaviour. The names in "unchanged" are expected only when they were on
// before the switch: ExitPanel from everything hidden shows just ExitPanel, while from everything
// shown it also keeps AllGunPanel.
struct Switch {
    const char* panel;
    std::set<std::string> shown;      // from a screen with everything hidden
    std::set<std::string> unchanged;  // keep their state
};

// With gun 0 equipped, "GunSlectionPanel" also puts the sniper stand up (ShowAllGuns).
const Switch switches[] = {
    {"MenuPanel", {"Menupanel"}, {}},
    {"GunSlectionPanel", {"GunSlectionPanel", "MovingCam", "GunUpgradPanel", "SniperModels"}, {}},
    {"LevelSelectionPanel", {"LevelSelectionPanel"}, {}},
    {"ExitPanel", {"ExitPanel"}, {"AllGunPanel"}},
    {"Settingpanel", {"Settingpanel"}, {"AllGunPanel"}},
    {"LoadingPanel", {"LoadingPanel"}, {"AllGunPanel"}},
    {"WeapenStorePanel", {"WeapenStorePanel"}, {}},
    {"SniperPanel", {"SniperPanel", "AllGunPanel", "SniperModels", "MovingCam", "GunUpgradPanel"}, {}},
    {"ShotGunsPanel", {"ShotGunPanel", "AllGunPanel", "ShotGunModels", "MovingCam", "GunUpgradPanel"}, {}},
    {"AssaultsGunsPanel", {"AssaultsPanel", "AllGunPanel", "AssaultsModels", "MovingCam", "GunUpgradPanel"}, {}},
};

}  // namespace

TEST_F(Menu, EveryFullSwitchSetsTheWholeSetAndHidesThePopup) {
    load();
    for (const Switch& s : switches) {
        // Both starting states are needed. From everything hidden, a panel the switch fails to
        // turn on is caught; from everything shown, one it fails to turn off. The popup is in no
        // expected set, so it must be hidden in both.
        for (bool before : {false, true}) {
            SCOPED_TRACE(std::string(s.panel) + (before ? " from everything shown" : " from everything hidden"));
            set_all(before);
            menu().PanelSelect(s.panel);
            std::set<std::string> expected = s.shown;
            for (const auto& n : s.unchanged)
                if (before) expected.insert(n);
            if (before)  // the offer, reward and message panels are not part of the set
                for (const auto& n : others) expected.insert(n);
            EXPECT_EQ(active_set(), expected);
        }
    }
}

TEST_F(Menu, OfferAndRewardPanelsOnlyShowThemselves) {
    load();
    for (const char* panel : {"InappPanel", "DailyRewardPanel"}) {
        SCOPED_TRACE(panel);
        set_all(false);
        at("/Canvas/NoCoins").set_active(true);
        at("/Canvas/Menupanel").set_active(true);
        menu().PanelSelect(panel);
        // The popup and the main menu were on beforehand and must still be on, which sets these
        // two panels apart from the full switches: nothing is hidden to make room for them.
        EXPECT_EQ(active_set(), (std::set<std::string>{panel, "NoCoins", "Menupanel"}));
    }
}

TEST_F(Menu, NamesOutsideTheTableChangeNothing) {
    load();
    set_all(true);
    // Several of these are near misses. "Menupanel", "ShotGunPanel" and "AssaultsPanel" are object
    // names, while the table's keys are "MenuPanel", "ShotGunsPanel" and "AssaultsGunsPanel". The
    // others show that letter case and a trailing space matter too.
    for (const char* name : {"", "Menupanel", "ShotGunPanel", "AssaultsPanel", "menupanel", "ExitPanel "})
        menu().PanelSelect(name);
    // Everything was switched on first, so the full count, the popup being the extra 1, proves
    // that no name hid anything.
    EXPECT_EQ(active_set().size(), managed.size() + others.size() + 1);
}

TEST_F(Menu, CategoryPanelsOpenTheirCategoryAndOnlyTheSniperPanelResetsThumbnails) {
    struct Case {
        const char* panel;
        int sniper, assault, shotgun;
        bool resets_thumbnails;
    };
    load();
    // The cases run on one loaded menu, so each also checks that the category opened before it is
    // closed again: after SniperPanel sets Sniper1 to 1, AssaultsGunsPanel must put it back to 0
    // and set AssualtGuns to 2.
    for (Case c : {Case{"SniperPanel", 1, 0, 0, true}, Case{"AssaultsGunsPanel", 0, 2, 0, false},
                   Case{"ShotGunsPanel", 0, 0, 3, false}}) {
        SCOPED_TRACE(c.panel);
        // "x" is a sprite the menu does not use itself, so finding it again after the switch means
        // the thumbnails were left alone.
        set_thumbnails("x");
        menu().PanelSelect(c.panel);
        EXPECT_EQ(store.get_int("Sniper1"), c.sniper);
        EXPECT_EQ(store.get_int("AssualtGuns"), c.assault);
        EXPECT_EQ(store.get_int("ShotGuns"), c.shotgun);
        EXPECT_EQ(thumbnail_sprite(3), c.resets_thumbnails ? "plain" : "x");
    }
    // Only the open category's selector reacts.
    guns().ShotGunSelect(2);
    // ShotGunsPanel was the last case, so the shotgun category is the open one and the sniper
    // selector must do nothing.
    guns().SniperSelect(3);
    EXPECT_TRUE(shown("/Guns/G2"));
    EXPECT_FALSE(shown("/Guns/S3"));
}

TEST_F(Menu, LoadingScreenStopsTheMenuMusic) {
    load();
    AudioSource& audio = at<AudioSource>("/Menu");
    // Without music playing at this point, the check after the switch would hold even if the
    // loading screen stopped nothing.
    ASSERT_TRUE(audio.clip_playing());
    menu().PanelSelect("LoadingPanel");
    EXPECT_FALSE(audio.is_playing());
}

TEST_F(Menu, StartOpensTheMainMenuDrawnByTheInterfaceCamera) {
    // Time is stopped before the load, as a paused hunt would leave it, so the scale of 1 below
    // can only come from the menu's start.
    world.clock().set_scale(0);
    load();
    EXPECT_TRUE(shown("/Canvas/Menupanel"));
    EXPECT_FALSE(shown("/Canvas/LevelSelectionPanel"));
    EXPECT_EQ(at<Canvas>("/Canvas").world_camera.get(), &at("/UICamera"));
    // The interface camera has the higher depth on the main menu. When the menu opens on stage
    // selection the two depths are swapped and the canvas goes to the main camera.
    EXPECT_EQ(at<Camera>("/UICamera").depth, 2);
    EXPECT_EQ(at<Camera>("/Main Camera").depth, 0);
    EXPECT_EQ(world.clock().scale(), 1);
    // The active mission is there without a press.
    EXPECT_EQ(organizer().Active_LevelObjective, "Hunt three raptors");
}

TEST_F(Menu, AfterTheHuntsNextTheMenuOpensOnStageSelection) {
    load();
    store.set_int("CurrentEnvIndex", 1);
    // The hunt scene needs no more than its GameManager here, since the test only passes through
    // it to press Next.
    lib.add_scene_text("Jungle", R"({"objects": [{"name": "Hunt", "components": [{"type": "GameManager"}]}]})");
    armory().AcceptChallaning();
    // The scene change takes some frames. The cap of ten turns a load that never comes into a
    // failed assertion instead of an endless loop.
    for (int i = 0; i < 10 && world.active_scene_name() != "Jungle"; ++i) frame();
    ASSERT_EQ(world.active_scene_name(), "Jungle");
    frame();
    // The flag is static and so outlives scene changes. It must be down during the hunt, so that
    // the stage selection seen later comes from Next and not from an older value.
    EXPECT_FALSE(GameManager::LvlSellectionCheck);
    world.clock().set_scale(0);  // as on the hunt's complete panel
    at<GameManager>("/Hunt").Next();
    for (int i = 0; i < 10 && world.active_scene_name() != "Menu"; ++i) frame();
    ASSERT_EQ(world.active_scene_name(), "Menu");
    frame();
    // Next has also moved the stored forest stage on to 2, in the same store the menu reads.
    EXPECT_EQ(store.get_int("ForestEnvLevel"), 2);
    EXPECT_TRUE(shown("/Canvas/LevelSelectionPanel"));
    EXPECT_FALSE(shown("/Canvas/Menupanel"));
    EXPECT_EQ(at<Canvas>("/Canvas").world_camera.get(), &at("/Main Camera"));
    EXPECT_EQ(at<Camera>("/UICamera").depth, 0);
    EXPECT_EQ(at<Camera>("/Main Camera").depth, 2);
    EXPECT_EQ(world.clock().scale(), 1);
}

TEST_F(Menu, HoldingTheBackKeyKeepsTheExitConfirmationOpen) {
    load();
    menu().PanelSelect("Settingpanel");
    // The key stays down until key_up, across all the frames between. An empty string means the
    // input accepted the key name.
    ASSERT_EQ(input.key_down("escape"), "");
    frame();
    EXPECT_TRUE(shown("/Canvas/ExitPanel"));
    menu().no();
    EXPECT_FALSE(shown("/Canvas/ExitPanel"));
    // no() closes the panel at once, but the key is still held, so the next frame opens it again.
    frame();
    EXPECT_TRUE(shown("/Canvas/ExitPanel"));
    ASSERT_EQ(input.key_up("escape"), "");
    // The confirmation is still up from the last held frame when the key is released. Only now can
    // no() close it for good, and the two further frames show that nothing reopens it.
    frame();
    menu().no();
    frame(2);
    EXPECT_TRUE(shown("/Canvas/Menupanel"));
    EXPECT_FALSE(shown("/Canvas/ExitPanel"));
}

TEST_F(Menu, EachFrameTheBarsAndTheOnlyHighlightedThumbnailFollowTheGunOnDisplay) {
    // Only the range upgrade of gun 7 is stored. The range bar is therefore expected at upgrade 2
    // and the damage bar at 0, which would catch a bar that reads the other's key.
    store.set_int("UpgradeRangeValue7", 2);
    load();
    display(7);
    EXPECT_EQ(bar("DamageBar"), test_stat(0, 7, 0));
    EXPECT_EQ(bar("RangeBar"), test_stat(2, 7, 2));
    for (int g = 0; g < 12; ++g) EXPECT_EQ(thumbnail_sprite(g), g == 7 ? "pressed" : "plain") << g;
}

TEST_F(Menu, TheEquippedGunStandsAloneInItsCategory) {
    load();
    // Both stands start hidden, so the test can see that equipping an assault gun raises its own
    // stand and leaves the sniper one down.
    at("/Canvas/SniperModels").set_active(false);
    at("/Canvas/AssaultsModels").set_active(false);
    // The other assault guns are put up first: hiding them is what leaves the equipped gun alone.
    // Equip index 5 is A1.
    for (const char* m : {"A0", "A2", "A3"}) at(std::string("/Guns/") + m).set_active(true);
    store.set_int("EquipIndex", 5);
    menu().ShowAllGuns();
    for (const char* m : {"A0", "A2", "A3"}) EXPECT_FALSE(shown(std::string("/Guns/") + m)) << m;
    EXPECT_TRUE(shown("/Guns/A1"));
    EXPECT_TRUE(shown("/Canvas/AssaultsModels"));
    EXPECT_TRUE(shown("/Guns/S0"));  // other categories untouched
    EXPECT_FALSE(shown("/Canvas/SniperModels"));

    // The thumbnails run from 0 to 11, so 12 is one past the last gun and -3 lies below the first.
    // Neither may disturb the display that index 5 left.
    for (int e : {12, -3}) {
        store.set_int("EquipIndex", e);
        menu().ShowAllGuns();
        EXPECT_TRUE(shown("/Guns/A1")) << e;
        EXPECT_TRUE(shown("/Guns/S0")) << e;
    }
}

TEST_F(Menu, RateOpensTheStorePageThroughTheAddressService) {
    auto scene = menu_scene();
    load(scene);
    menu().rateus();
    ASSERT_EQ(opener.opened().size(), 1u);
    // rfind with position 0 looks for a match at the very start, so this tests the prefix and
    // leaves the id after it open.
    EXPECT_EQ(opener.opened()[0].rfind("market://details?id=", 0), 0u);

    // The good address goes first, so that it is still the last one opened after the other two.
    // The empty one opens nothing, and the script one is refused with a log line, leaving 2 opened
    // in all.
    for (const char* address : {"https://fernhollow.example/rate", "", "javascript:alert(1)"}) {
        menu().StorePageAddress = address;
        menu().rateus();
    }
    EXPECT_EQ(opener.opened().back(), "https://fernhollow.example/rate");
    EXPECT_EQ(opener.opened().size(), 2u);
    EXPECT_TRUE(log.contains("\"javascript:alert(1)\" refused: only http, https and market addresses are opened"));
}

TEST(AddressOpenerTest, OnlyHttpHttpsAndMarketAddressesPass) {
    struct Case {
        const char* address;
        bool passes;
    };
    const Case cases[] = {{"http://a.example", true},
                          {"https://a.example/x?y=1", true},
                          {"market://details?id=x", true},
                          {"HTTPS://A.EXAMPLE", true},
                          {"file:///etc/passwd", false},
                          {"ftp://a.example", false},
                          {"https://a.example/x y", false},
                          {"https://a.example/\n", false},
                          {"https://", false},
                          {"a.example", false}};
    // check returns the reason for a refusal and an empty string for a pass. The scheme is matched
    // without regard to case; white space, a missing host and a missing scheme are each refused.
    for (const Case& c : cases) EXPECT_EQ(AddressOpener::check(c.address).empty(), c.passes) << c.address;
    // An empty address is no error, although the rate button opens nothing for it.
    EXPECT_EQ(AddressOpener::check(""), "");
}

namespace {
struct MenuWithAds : Menu {
    MenuWithAds() {
        register_ads_types();
        // The reset comes after the registration, so that the statics of the ads types are covered
        // as well.
        TypeRegistry::global().reset_statics();
        world.add_system(&reachability);
        world.add_system(&ad_services);
    }
    ~MenuWithAds() override {
        // These go before the scene set does.
        world.remove_system(&reachability);
        world.remove_system(&ad_services);
    }
    void load_with_ads() {
        // The menu scene is a JSON value, so the ad manager is added as one more root before the
        // scene is loaded.
        auto scene = menu_scene();
        scene["objects"].push_back({{"name", "Ads"},
                                    {"components",
                                     {{{"type", "AdsManager"},
                                       {"admobAppId", "app-1"},
                                       {"admobInterstitialId", "inter-1"},
                                       {"VideoNetworkAdId", "game-1"}}}}});
        load(scene);
        frame(70);  // set up and polled
    }
    FakeDisplayNetwork display;
    FakeVideoNetwork video;
    // Members are built in the order written: the ad services take the addresses of the two fake
    // networks, which therefore stand above them, and the clock belongs to the base fixture's
    // world, which exists already.
    ScriptedReachability reachability{world.clock()};
    AdServices ad_services{&display, &video};
};
}  // namespace

TEST_F(MenuWithAds, AdButtonsAskForTheirNetworks) {
    load_with_ads();
    ASSERT_EQ(display.interstitials.size(), 1u);
    auto& interstitial = *display.interstitials[0];
    // The fake network finishes a load only when told to, so the test decides when the
    // interstitial can be shown.
    interstitial.finish_load();
    video.ready = {"video"};
    menu().Admob();  // the display network's interstitial, even with a video ready
    EXPECT_EQ(interstitial.shows, 1);
    EXPECT_TRUE(video.shows.empty());
    // Both networks are ready now, so the order of preference decides: the video plays and the
    // interstitial's count stays at 1.
    menu().AdmobVideoNetwork();  // the video network first
    EXPECT_EQ(video.shows.size(), 1u);
    EXPECT_EQ(interstitial.shows, 1);
}
