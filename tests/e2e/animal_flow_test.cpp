// The animal flow through the real menu: the gun shop screen, the stage grid with its
// locks, the animal picker and the hunts they load, pressed the way a player presses.

#include <algorithm>
#include <cstdio>
#include <utility>

#include "e2e/RoadFixture.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScreenRect.h"
#include "game/frontend/AnimalSelection.h"
#include "game/hunt/LevelManager.h"
#include "game/hunt/LevelOrganizer.h"

using namespace fh;
using namespace fh::test;

namespace {

// Presses the menu's buttons through console lines and reads back what they changed: objects
// switched on or off, sprites, stored keys and the scene that loads. A test starts with menu(),
// which fills the store and then loads the menu on the animal picker; gun(), animal() and
// press_stage() go on from there. The store belongs to the test's session and outlives a scene
// load, so calling menu() again acts as a restart. AnimalSelection::LoadScene is static and is not
// reset by loading the menu, so it can carry a value from one pick, or one test, to the next.
const std::string shop = "/Canvas/GunShopPanel/";
const std::string picker = "/Canvas/AnimalPanel/";
const std::string grid = "/Canvas/StagePanel/Groups/";

// Adds the flow's own presses and lookups to RoadFixture. The presses end with a step so that a
// frame has handled the click before a test looks at the result. Since run() insists that each
// line is accepted, a misspelt button path fails the test instead of passing unnoticed.
struct AnimalFlow : RoadFixture {
    // The menu from a store holding these lines' keys, on the animal picker.
    void menu(const std::string& prefs = "") {
        // The store's lines run before the load because the menu reads its keys as it starts. They
        // must end with a line break, or the last would run into "load Menu".
        run(prefs + "load Menu\nstep 2\nclick /Canvas/Menupanel/Animals\nstep 1\n");
    }
    // The console prints text in quotes and value() keeps them, so callers compare with
    // "\"thumb_plain\"" and not the bare name.
    std::string sprite(const std::string& path) { return value(path + "#Image.sprite"); }
    // The object's own flag: most of the flow sits on screens that are not up.
    bool on(const std::string& path) {
        SceneObject* o = session.world().find_path(path);
        EXPECT_TRUE(o) << path;
        // A missing object reads as off, which alone would satisfy an EXPECT_FALSE; the check
        // above is what makes a wrong path fail.
        return o && o->active_self();
    }
    float bar(const std::string& group, const std::string& stat) {
        return std::stof(value(shop + "Bars/" + group + "/" + stat + "#Slider.value"));
    }
    // Exact comparison of floats is fine here because the bars hold small whole numbers, which a
    // float represents exactly.
    bool bars_at(const std::string& group, float v) {
        for (const char* s : {"Power", "Accuracy", "Range", "Handling"})
            if (bar(group, s) != v) return false;
        return true;
    }
    void gun(const std::string& thumb) { run("click " + shop + "Thumbnails/" + thumb + "\nstep 1\n"); }
    void animal(const std::string& thumb) { run("click " + picker + "Thumbnails/" + thumb + "\nstep 1\n"); }
    std::string stage(const std::string& family, int k) { return grid + family + "/Stage" + std::to_string(k); }
    // Both signs must agree: the lock icon is on and the button refuses presses. A false result
    // therefore doesn't prove the stage open, so the test of an opened stage checks the two
    // separately.
    bool locked(const std::string& family, int k) {
        return on(stage(family, k) + "/Lock") && value(stage(family, k) + "#Button.interactable") == "false";
    }
    // Presses a stage button and lets the load finish: the scene it brought.
    std::string press_stage(const std::string& family, int k) {
        // Must start on the animal picker, with the stage already open. One step after the press
        // the loading panel is still up and the old scene is in place; the three further steps let
        // the load finish.
        run("click /Canvas/AnimalPanel/Stages\nstep 1\nclick " + stage(family, k) + "\nstep 1\n");
        EXPECT_TRUE(shown("/Canvas/LoadingPanel"));
        run("step 3\n");
        return session.world().active_scene_name();
    }
};

TEST_F(AnimalFlow, AFreshStoreShowsTheShotgunAtTwentyAndPicksTheZebra) {
    menu();
    // The gun shop: the shotgun, its thumbnail, every bar at 20.
    EXPECT_TRUE(on("/GunShopStand/ShortGun"));
    for (const char* other : {"MP5", "Ak47", "M4", "Sniper", "Bow"}) EXPECT_FALSE(on("/GunShopStand/" + std::string(other))) << other;
    EXPECT_TRUE(on(shop + "Bars/ShotGunBars"));
    EXPECT_EQ(sprite(shop + "Thumbnails/ShortGun1"), "\"thumb_pressed\"");
    // The bars of hidden guns are filled too, not just those of the gun on show.
    for (const char* g : {"ShotGunBars", "MP5Bars", "AK47Bars", "M4Bars", "SniperBars"}) EXPECT_TRUE(bars_at(g, 20)) << g;
    EXPECT_EQ(number("pref get G"), 1);
    EXPECT_EQ(number("pref get PlayCount"), 1);
    // Reads the stored counter as a number; value() alone would give its text.
    EXPECT_EQ(number("pref get rateus"), 0);

    // The picker: the zebra's model, thumbnail and stage group; its scene for later stages.
    EXPECT_TRUE(on("/AnimalStand/Zebra"));
    for (const char* other : {"Boar", "Bear", "Stag", "Lion", "Rhino"}) EXPECT_FALSE(on("/AnimalStand/" + std::string(other)));
    EXPECT_EQ(sprite(picker + "Thumbnails/Zebra1"), "\"thumb_pressed\"");
    EXPECT_EQ(sprite(picker + "Thumbnails/Bear1"), "\"thumb_plain\"");
    EXPECT_EQ(value("pref get Animal"), "\"Zebra\"");
    EXPECT_EQ(value("pref get GUN"), "0") << "the picker writes the animal's number, as a number";
    // The pick alone sets the scene name; nothing is loaded until a stage is pressed.
    EXPECT_EQ(value("AnimalSelection::LoadScene"), "\"NewJungle\"");
    EXPECT_EQ(number("pref get PlayCount1"), 1);
    run("click /Canvas/AnimalPanel/Stages\nstep 1\n");
    EXPECT_TRUE(on(grid + "ZebraLevels"));
    EXPECT_FALSE(on(grid + "BearLevels"));
    EXPECT_TRUE(on("/AnimalStand/Zebra")) << "the stand stays with the stage grid";
}

TEST_F(AnimalFlow, AnUpgradeStepOnlyRaisesTheGunOnShowAndStopsAfterFour) {
    menu();
    run("click /Canvas/AnimalPanel/Guns\nstep 1\n");
    gun("MP51");
    EXPECT_EQ(number("pref get G"), 2);
    EXPECT_EQ(value("pref get GUN"), "\"MP5\"");
    EXPECT_TRUE(on(shop + "Bars/MP5Bars"));
    EXPECT_FALSE(on(shop + "Bars/ShotGunBars"));

    // A step for gun 3 while gun 2 is on show changes nothing.
    run("call /Menu#GunSelection Gun3Upgrade\n");
    EXPECT_EQ(run("pref has UP3\n").find("true"), std::string::npos);
    // Neither the bar's value nor the step counter may appear in the store, so the refused step
    // leaves no trace for the next start to read.
    EXPECT_FALSE(session.prefs().has_key("UpgradeG3"));
    EXPECT_TRUE(bars_at("AK47Bars", 20));

    // Gun 2's own button: 35, 40, 45, 55, then nothing.
    const int expected[] = {35, 40, 45, 55, 55};
    for (int step = 0; step < 5; ++step) {
        SCOPED_TRACE("step " + std::to_string(step + 1));
        run("click " + shop + "Bars/MP5Bars/Upgrade\nstep 1\n");
        EXPECT_EQ(number("pref get UP2"), expected[step]);
        EXPECT_TRUE(bars_at("MP5Bars", static_cast<float>(expected[step])));
        // The counter runs 1, 2, 3, 4 and stays at 4: on the fifth press step is 4, and min(5, 4)
        // gives 4.
        EXPECT_EQ(number("pref get UpgradeG2"), std::min(step + 1, 4));
    }

    // The bars and the shown gun come back at the next start.
    menu();
    EXPECT_TRUE(bars_at("MP5Bars", 55));
    // A gun that was never upgraded comes back at 20, so the MP5's steps did not spill over to it.
    EXPECT_TRUE(bars_at("SniperBars", 20));
    EXPECT_TRUE(on(shop + "Bars/MP5Bars"));
    EXPECT_TRUE(on("/GunShopStand/MP5"));
    EXPECT_EQ(number("pref get G"), 2);
}

TEST_F(AnimalFlow, TheBowOnlyTakesTheHighlightOffTheAk47) {
    menu();
    run("click /Canvas/AnimalPanel/Guns\nstep 1\n");
    // The sniper goes first so that there is a highlight and a set of bars for the bow to leave
    // behind.
    gun("Snipe1");
    gun("Bow");
    EXPECT_EQ(number("pref get G"), 6);
    EXPECT_EQ(value("pref get GUN"), "\"BOW\"");
    EXPECT_TRUE(on("/GunShopStand/Bow"));
    EXPECT_FALSE(on("/GunShopStand/Sniper"));
    EXPECT_EQ(sprite(shop + "Thumbnails/Snipe1"), "\"thumb_pressed\"") << "the last thumbnail stays highlighted";
    EXPECT_TRUE(on(shop + "Bars/SniperBars")) << "the bow leaves the bars as they were";

    // The AK47 is the one thumbnail the bow is expected to reset, so the same two presses are
    // repeated from there to show the difference.
    gun("AK47");
    EXPECT_EQ(sprite(shop + "Thumbnails/AK47"), "\"thumb_pressed\"");
    EXPECT_EQ(sprite(shop + "Thumbnails/Snipe1"), "\"thumb_plain\"");
    gun("Bow");
    EXPECT_EQ(sprite(shop + "Thumbnails/AK47"), "\"thumb_plain\"");

    // Numbers outside 0-6 change nothing; the scroll buttons only raise their flags.
    run("call /Menu#GunSelection GunSelect 7\ncall /Menu#GunSelection GunSelect -1\n");
    EXPECT_EQ(number("pref get G"), 6);
    // Up is neither direction: it must not raise the back flag, nor lower the one that Next
    // raised.
    run("call /Menu#GunSelection WeaponScrolButton Next\ncall /Menu#GunSelection WeaponScrolButton Up\n");
    EXPECT_EQ(value("/Menu#GunSelection.nextButton"), "true");
    EXPECT_EQ(value("/Menu#GunSelection.backbutton"), "false");
    // The panel last chosen names the tagged object the frame looks up while the shop shows.
    EXPECT_EQ(value("/Menu#GunSelection.number"), "6");
    EXPECT_EQ(value("/Menu#GunSelection.WeaponScrol"), "/Canvas/GunShopPanel/Thumbnails/Bow");
    gun("MP51");
    // For the MP5 the field holds its bars panel, while for the bow it held a thumbnail, so the
    // kind of object depends on the gun.
    EXPECT_EQ(value("/Menu#GunSelection.WeaponScrol"), "/Canvas/GunShopPanel/Bars/MP5Bars");
}

TEST_F(AnimalFlow, AStageOpensByItsOwnKeyHoldingOne) {
    menu();
    // The loop starts at 2 because stage 1 needs no key; six families of nine stages make 54
    // locks.
    for (const char* family : {"ZebraLevels", "BoarLevels", "BearLevels", "StagLevels", "LionLevels", "RhinoLevels"})
        for (int k = 2; k <= 10; ++k) EXPECT_TRUE(locked(family, k)) << family << " " << k;
    EXPECT_EQ(value(stage("BearLevels", 1) + "#Button.interactable"), "true");

    // Three keys, one of which opens a stage: BRL7 holds the number 1, BRL3 holds a number other
    // than 1, and LNL5 holds a 1 stored as text.
    menu("pref set-int BRL7 1\npref set-int BRL3 2\npref set-string LNL5 1\n");
    EXPECT_FALSE(on(stage("BearLevels", 7) + "/Lock"));
    EXPECT_EQ(value(stage("BearLevels", 7) + "#Button.interactable"), "true");
    // Stage 7 being open doesn't open the ones before it; each stage looks at its own key.
    for (int k = 2; k <= 6; ++k) EXPECT_TRUE(locked("BearLevels", k)) << "a key holding 2 or none, stage " << k;
    EXPECT_TRUE(locked("LionLevels", 5)) << "a text 1 is not the number 1";
    EXPECT_TRUE(locked("ZebraLevels", 7)) << "another animal's stage 7";
}

TEST_F(AnimalFlow, ElephantAndWolfHaveNoStagesOfTheirOwn) {
    menu();
    // The lion is picked first so that its group, model and thumbnail are there to be left
    // standing by the next two picks.
    animal("dino11");
    EXPECT_TRUE(on("/AnimalStand/Lion"));
    EXPECT_TRUE(on(grid + "LionLevels"));
    EXPECT_FALSE(on(grid + "ZebraLevels"));
    EXPECT_EQ(value("pref get GUN"), "4");
    // Scene names differ by case and prefix: "jungle" here, "Jungle" for the elephant and
    // "0Jungle" for the bear are three separate values, so the comparison must stay exact.
    EXPECT_EQ(value("AnimalSelection::LoadScene"), "\"jungle\"");

    animal("Elephant");
    EXPECT_EQ(value("pref get GUN"), "6");
    EXPECT_EQ(value("pref get Animal"), "\"Elephant\"");
    EXPECT_EQ(value("AnimalSelection::LoadScene"), "\"Jungle\"");
    EXPECT_TRUE(on(grid + "LionLevels")) << "the lion's group stays";
    EXPECT_TRUE(on("/AnimalStand/Lion")) << "so does the lion's model";
    EXPECT_EQ(sprite(picker + "Thumbnails/dino11"), "\"thumb_pressed\"") << "and its thumbnail";

    animal("Wolf");
    // The same number as the elephant's, so GUN can't tell the two apart; the Animal key and the
    // scene name do.
    EXPECT_EQ(value("pref get GUN"), "6");
    EXPECT_EQ(value("AnimalSelection::LoadScene"), "\"Desert\"");
    animal("Bear1");
    // An animal with a group of its own clears what the lion left, even with two picks in between.
    EXPECT_FALSE(on(grid + "LionLevels"));
    EXPECT_FALSE(on("/AnimalStand/Lion"));
    EXPECT_TRUE(on(grid + "BearLevels"));
}

TEST_F(AnimalFlow, AStoredAnimalOutsideTheTablePicksNothing) {
    // An unknown name, a known name in the wrong case, and an empty one: the stored text must
    // match the table exactly.
    for (const char* stored : {"Unicorn", "zebra", ""}) {
        SCOPED_TRACE(std::string("stored \"") + stored + "\"");
        // A marker no pick would write, so finding it unchanged afterwards proves that no animal
        // was chosen.
        AnimalSelection::LoadScene = "Before";
        // PlayCount1 at 1 marks the store as used before. On a fresh store the menu would pick the
        // zebra itself and hide what the stored name does. The quotes let the empty name reach the
        // command as a value.
        menu(std::string("pref set-int PlayCount1 1\npref set-string Animal \"") + stored + "\"\n");
        EXPECT_EQ(value("AnimalSelection::LoadScene"), "\"Before\"");
        EXPECT_EQ(value("pref get Animal"), std::string("\"") + stored + "\"");
        EXPECT_EQ(sprite(picker + "Thumbnails/Zebra1"), "\"thumb_plain\"") << "the thumbnails keep their authored sprite";
    }
    // A known one survives the restart.
    menu("pref set-string Animal Bear\n");
    EXPECT_TRUE(on("/AnimalStand/Bear"));
    EXPECT_EQ(value("AnimalSelection::LoadScene"), "\"0Jungle\"");
}

TEST_F(AnimalFlow, ThePagerStaysWithinItsEnds) {
    menu();
    // Just a path; value() reads the scrollbar afresh on each use below.
    const std::string pager = picker + "Pager#Scrollbar.value";
    run("click " + picker + "Next\nstep 1\n");
    EXPECT_EQ(value(pager), "1");
    run("click " + picker + "Next\nstep 1\n");
    EXPECT_EQ(value(pager), "1") << "Next at the end leaves it there";
    // Two presses from 1 must land on 0, neither stopping short nor going below it.
    run("click " + picker + "Previous\nstep 1\nclick " + picker + "Previous\nstep 1\n");
    EXPECT_EQ(value(pager), "0");
}

TEST_F(AnimalFlow, EachStageLoadsItsSceneAndTheHuntPlaysThePickedAnimal) {
    // The fields of a row depend on each other: prefs must open the very stage that family and
    // stage name, as ZL4 does for stage 4 of ZebraLevels, and thumb must pick the animal whose
    // group is family.
    struct Case {
        const char* prefs;
        const char* thumb;
        const char* family;
        int stage;
        const char* scene;
        // Null skips the checks on the hunt itself, leaving just the scene name to be compared.
        const char* animal;  // the stage's targets
    };
    // The scene depends on the stage as well as the animal. The bear's stage 4 loads 0Jungle, the
    // scene its pick stores in LoadScene, but its stage 2 loads NewJungle.
    const Case cases[] = {
        {"", "Zebra1", "ZebraLevels", 1, "Jungle", nullptr},
        {"pref set-int ZL4 1\n", "Zebra1", "ZebraLevels", 4, "NewJungle", "Zebra"},
        {"pref set-int BRL4 1\n", "Bear1", "BearLevels", 4, "0Jungle", "Bear"},
        {"pref set-int BRL2 1\n", "Bear1", "BearLevels", 2, "NewJungle", "Bear"},
        {"pref set-int RNL9 1\n", "dino22", "RhinoLevels", 9, "jungle", "Rhino"},
        {"pref set-int STL5 1\n", "Stag1", "StagLevels", 5, "NewJungle", "Stag"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.family) + " stage " + std::to_string(c.stage));
        // Clears the stages opened and the animal picked by the row before, so each row starts
        // from a fresh store.
        session.prefs().delete_all();
        menu(c.prefs);
        animal(c.thumb);
        EXPECT_EQ(press_stage(c.family, c.stage), c.scene);
        if (!c.animal) continue;
        ASSERT_TRUE(LevelManager::instance);
        // The number comes from the running hunt, not from the row. With CurrentStageLevel at 2
        // and the bear picked, the path is /Stages/Stage2/Bear1.
        SceneObject* first = session.world().find_path("/Stages/Stage" +
                                                       std::to_string(LevelManager::instance->CurrentStageLevel) + "/" +
                                                       c.animal + "1");
        ASSERT_TRUE(first) << "the active stage hunts the picked animal";
        // Looks at the parents too: a target that is on inside a stage that is off would not be in
        // the hunt.
        EXPECT_TRUE(first->active_in_hierarchy());
        ASSERT_TRUE(LevelOrganizer::instance);
        EXPECT_NE(LevelOrganizer::instance->Active_LevelObjective.find("Kill"), std::string::npos);
        EXPECT_TRUE(shown("/Hunt/UI/ObjectivePanel"));
    }
}

TEST_F(AnimalFlow, WolfStagesLoadTheDesertThroughTheLionsGroup) {
    // LNL6 opens the lion's sixth stage, the button the wolf has to borrow.
    menu("pref set-int LNL6 1\n");
    // The order matters: the lion puts its stage group on the grid, and the wolf then changes the
    // scene name but leaves the group standing.
    animal("dino11");
    animal("Wolf");
    EXPECT_EQ(press_stage("LionLevels", 6), "Desert");
    ASSERT_TRUE(session.world().find_path("/Stages/Stage1/Wolf1"));
    EXPECT_EQ(value("pref get GUN"), "\"\"") << "the hunt's loadout reads the number as text: empty";
}

TEST_F(AnimalFlow, ASceneThatDoesNotExistLeavesTheMenuUsable) {
    menu("pref set-int ZL6 1\n");
    // Set after the menu has picked its animal, since a pick writes LoadScene and would replace
    // the bad name.
    run("set AnimalSelection::LoadScene Nowhere\nclick /Canvas/AnimalPanel/Stages\nstep 1\n");
    // Drops what the menu logged while starting, so the count below covers the failed load alone.
    log.clear();
    run("click " + stage("ZebraLevels", 6) + "\nstep 4\n");
    EXPECT_EQ(session.world().active_scene_name(), "Menu");
    ASSERT_EQ(log.lines().size(), 1u) << "one line says why";
    EXPECT_NE(log.lines()[0].find("Nowhere"), std::string::npos) << log.lines()[0];
    EXPECT_FALSE(shown("/Canvas/LoadingPanel"));
    EXPECT_TRUE(shown("/Canvas/Menupanel"));
    EXPECT_FALSE(shown("/Canvas/StagePanel"));

    // Still a working menu: back into the flow and out to a real hunt.
    run("click /Canvas/Menupanel/Animals\nstep 1\n");
    EXPECT_TRUE(shown("/Canvas/AnimalPanel"));
    // Stage 1 loads Jungle whatever the pick put in LoadScene, so the bad name set above does not
    // get in its way.
    EXPECT_EQ(press_stage("ZebraLevels", 1), "Jungle");
}

TEST_F(AnimalFlow, AStageNumberOutsideTheGridLoadsNothing) {
    menu();
    // Calls the method directly because the grid has no buttons for these numbers. 11 and 0 are
    // the first values past either end of 1 to 10.
    run("call /Menu#LevelSelection SelectLevel 11\nstep 3\ncall /Menu#LevelSelection SelectLevel 0\nstep 3\n");
    EXPECT_EQ(session.world().active_scene_name(), "Menu");
    EXPECT_TRUE(shown("/Canvas/LoadingPanel")) << "the loading panel stays, as the back key still leaves it";
    EXPECT_TRUE(log.contains("no stage 11"));
    // The key is held for two frames and released before the click, so the escape counts as one
    // finished press by the time the exit question is answered.
    run("key escape down\nstep 2\nkey escape up\nstep 1\nclick /Canvas/ExitPanel/No\nstep 1\n");
    EXPECT_TRUE(shown("/Canvas/Menupanel"));
}

TEST_F(AnimalFlow, TheQuickHuntAndTheBackButtonsFindTheirScreens) {
    menu();
    run("click /Canvas/AnimalPanel/Guns\nstep 1\n");
    EXPECT_TRUE(shown("/Canvas/GunShopPanel"));
    EXPECT_TRUE(shown("/GunShopStand"));
    EXPECT_FALSE(shown("/AnimalStand"));
    run("click /Canvas/GunShopPanel/Stages\nstep 1\n");
    // Going from the gun shop straight to the stages must also store levelvalue, not just change
    // the screen.
    EXPECT_EQ(number("pref get levelvalue"), 1);
    EXPECT_TRUE(shown("/Canvas/StagePanel"));
    run("click /Canvas/StagePanel/Back\nstep 1\nclick /Canvas/AnimalPanel/Back\nstep 1\n");
    EXPECT_TRUE(shown("/Canvas/Menupanel"));
    EXPECT_FALSE(shown("/AnimalStand"));
    // Escape is pressed from the picker this time, with the animal stand on show, to see what No
    // closes.
    run("click /Canvas/Menupanel/Animals\nstep 1\n"
        "key escape down\nstep 1\nkey escape up\nstep 1\nclick /Canvas/ExitPanel/No\nstep 1\n");
    EXPECT_TRUE(shown("/Canvas/Menupanel"));
    EXPECT_FALSE(shown("/Canvas/AnimalPanel")) << "leaving the exit question closes the flow's screens";
    run("click /Canvas/Menupanel/Animals\nstep 1\nclick /Canvas/AnimalPanel/Hunt\nstep 2\n");
    // The quick hunt skips the stage grid, and on this fresh store it ends in the same scene as
    // the zebra's stage 1.
    EXPECT_EQ(session.world().active_scene_name(), "Jungle");
}

// Every control of the flow's screens lies on the screen, apart from the others, on a
// laptop's 16:9, a phone's 19.5:9 and a tablet's 4:3; a touch at its middle presses it.
TEST_F(AnimalFlow, TheScreensButtonsLieApartOnTheScreenAndATouchPressesThem) {
    // The height stays at 720 and the width gives the shape: 720 * 16 / 9 = 1280, 720 * 19.5 / 9 =
    // 1560 and 720 * 4 / 3 = 960.
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{1560, 720}, std::pair{960, 720}}) {
        session.set_screen_size(w, h);
        menu();
        for (const char* panel : {"AnimalPanel", "GunShopPanel", "StagePanel"}) {
            SCOPED_TRACE(std::string(panel) + " at " + std::to_string(w) + "x" + std::to_string(h));
            // Opens the panel by a call, since not each of the three is one press away from the
            // last. The step gives the layout a frame before the rects are read.
            run(std::string("call /Menu#PanelGroup ShowPanel ") + panel + "\nstep 1\n");
            std::vector<const Button*> buttons;
            session.world().find_path(std::string("/Canvas/") + panel)->get_components_in_children(buttons, false);
            // An empty list would pass the loop below without checking anything.
            ASSERT_GE(buttons.size(), 6u);
            std::vector<std::pair<std::string, PixelRect>> rects;
            for (const Button* b : buttons) {
                const ScreenRect* r = b->object().get_component<ScreenRect>();
                ASSERT_TRUE(r) << b->object().path();
                const PixelRect& px = r->rect();
                EXPECT_GE(px.x, 0) << b->object().path();
                EXPECT_GE(px.y, 0) << b->object().path();
                EXPECT_LE(px.x + px.width, w) << b->object().path();
                EXPECT_LE(px.y + px.height, h) << b->object().path();
                EXPECT_GE(std::min(px.width, px.height), 40) << b->object().path() << " is big enough for a thumb";
                // Compares with the buttons already seen, so each pair is tested once and a button
                // never meets itself.
                for (const auto& [other, o] : rects) EXPECT_FALSE(px.overlaps(o)) << b->object().path() << " and " << other;
                rects.push_back({b->object().path(), px});
            }
        }
    }
    // The loop ends at 960x720; the touches below go back to the 16:9 size before the menu is
    // loaded again.
    session.set_screen_size(1280, 720);
    menu("pref set-int BRL4 1\n");
    // The picker's bear thumbnail, then the bear's stage 4, by touch.
    auto touch = [&](const std::string& path) {
        // The rect is read at the moment of the touch, so the control must already be on screen
        // and laid out.
        const PixelRect r = session.world().find_path(path)->get_component<ScreenRect>()->rect();
        char at[64];
        // Rounding to whole pixels moves the point by at most half a pixel, well inside a button
        // at least 40 wide and high.
        std::snprintf(at, sizeof at, "%.0f %.0f", r.centre().x, r.centre().y);
        // Begin and end fall in separate frames, so the button sees the finger down before it sees
        // it lifted.
        run(std::string("touch ") + at + " begin\nstep 1\ntouch " + at + " end\nstep 1\n");
    };
    run("call /Menu#PanelGroup ShowPanel AnimalPanel\nstep 1\n");
    touch(picker + "Thumbnails/Bear1");
    EXPECT_EQ(value("pref get Animal"), "\"Bear\"");
    touch(picker + "Stages");
    EXPECT_TRUE(shown("/Canvas/StagePanel"));
    touch(stage("BearLevels", 4));
    EXPECT_TRUE(shown("/Canvas/LoadingPanel"));
    run("step 3\n");
    EXPECT_EQ(session.world().active_scene_name(), "0Jungle");
}

// Authored lists shorter than the screens expect, and a flow without its menu: each gap
// is skipped with a line saying what is missing, and the rest works.
TEST_F(AnimalFlow, ShortAuthoredListsAreSkippedWithALogLine) {
    // Each list is cut short in its own way: one slider, two stage buttons, and an empty list of
    // locks. The object also has no MenuManager, which the stage load would otherwise use.
    session.content().add_scene_text("Short", R"({"objects": [{"name": "Menu", "components": [
        {"type": "GunSelection", "GunSlider": ["/Menu/Bar"]},
        {"type": "LevelSelection", "ZebraLevel": ["/Menu/S1", "/Menu/S2"], "ZebraLock": []},
        {"type": "AnimalSelection"}],
      "children": [{"name": "Bar", "components": [{"type": "Slider", "max": 100}]}, {"name": "S1"},
                   {"name": "S2", "components": [{"type": "Button", "interactable": false}]}]}]})");
    // ZL2 would open stage 2 if its lock were there, so the button staying off below is due to the
    // missing lock and not to a missing key.
    run("pref set-int ZL2 1\nload Short\nstep 2\n");
    EXPECT_TRUE(log.contains("Zebra stage 2 has no lock icon"));
    EXPECT_TRUE(log.contains("Zebra stage 3 has no stage button"));
    // Bars are counted from 0, so the single slider in the list is bar 0 and the first gap is bar
    // 1.
    EXPECT_TRUE(log.contains("no bar 1 for gun 1"));
    // The slider that does exist still gets its value; the gap after it doesn't stop the filling.
    EXPECT_EQ(value("/Menu/Bar#Slider.value"), "20");
    EXPECT_EQ(value("/Menu/S2#Button.interactable"), "false") << "a stage without its lock is left alone";
    EXPECT_EQ(value("pref get Animal"), "\"Zebra\"");
    // Stage 4 is used because for the bear it goes through LoadScene, so the pick made one line
    // earlier shows in the scene that loads.
    run("call /Menu#AnimalSelection SelectAnimal Bear\ncall /Menu#LevelSelection SelectLevel 4\nstep 3\n");
    EXPECT_TRUE(log.contains("no MenuManager on this object"));
    EXPECT_EQ(session.world().active_scene_name(), "0Jungle") << "the stage still loads";
}

}  // namespace
