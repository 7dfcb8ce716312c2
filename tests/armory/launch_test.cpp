// Environment buttons and their two numberings, the briefing, and the launch of a hunt.

#include "armory/MenuFixture.h"

using namespace fh;
using namespace fh::test;

namespace {

// Adds to the menu fixture the three hunt scenes that the menu can launch, plus short readers for
// a button's scale, sprite and caption.
struct Launch : MenuFixture {
    Launch() {
        // One empty object per scene is enough, as the tests only look at the name of the active
        // scene.
        for (const char* scene : {"Mountain", "Jungle", "Island"})
            lib.add_scene_text(scene, R"({"objects": [{"name": "HuntGround"}]})");
    }
    // What an environment button does: both of its bindings.
    void press(const std::string& button, int env_index) {
        // The two calls keep separate records: FncChangeSprite handles the highlight and
        // "LastEnviernment", EnviornmentSelection the mission and "CurrentEnvIndex". Making only
        // one of them would leave the other key at its old value.
        armory().FncChangeSprite(&at("/Canvas/" + button));
        armory().EnviornmentSelection(env_index);
    }
    float scale(const std::string& button) { return at("/Canvas/" + button).transform().local_scale().x; }
    std::string sprite(const std::string& button) { return at<Image>("/Canvas/" + button).sprite; }
    // Asks whether the Text component is enabled, unlike shown(), which is used for whole objects
    // such as the circles.
    bool caption(const std::string& name) { return at<Text>("/Canvas/" + name).enabled(); }
    // Steps frames until the scene is active, at most max_frames, so a load that never comes
    // cannot hang the test. It reports nothing itself: callers check the scene name afterwards.
    void run_until_scene(const std::string& name, int max_frames = 10) {
        for (int i = 0; i < max_frames && world.active_scene_name() != name; ++i) frame();
    }
};

// One environment with both of its numbers and everything that shows it as chosen.
struct Environment {
    const char* button;
    int env_index;  // "CurrentEnvIndex"
    int last;       // "LastEnviernment"
    const char* sprite_on;
    const char* circle;
    const char* caption;
    const char* scene;
    const char* objective;
};

// Forest is 1 in one numbering and 2 in the other, and island the reverse. Only the mountain has
// the same number in both, so the other two rows reveal any place that mixes them up.
constexpr Environment environments[] = {
    {"MountainEnvernment", 0, 0, "m-on", "MountainCircle", "MCaption", "Mountain", "Hunt three raptors"},
    {"ForestEnvernment", 1, 2, "f-on", "ForestCircle", "FCaption", "Jungle", "Clear the jungle camp"},
    {"IslandEnvernment", 2, 1, "i-on", "IslandCircle", "ICaption", "Island", "Hold the beach"},
};

}  // namespace

TEST_F(Launch, FreshStoreHighlightsTheMountainAndBriefsItsFirstStage) {
    load();
    EXPECT_EQ(sprite("MountainEnvernment"), "m-on");
    EXPECT_EQ(sprite("ForestEnvernment"), "f-off");
    EXPECT_TRUE(shown("/Canvas/MountainCircle"));
    EXPECT_TRUE(caption("MCaption"));
    EXPECT_FALSE(caption("FCaption"));
    EXPECT_FALSE(caption("ICaption"));
    EXPECT_EQ(text_of("/Canvas/ShowLevel"), "1");
    EXPECT_EQ(text_of("/Canvas/LevelDescription"), "Hunt three raptors");
    EXPECT_EQ(text_of("/Canvas/ShowWinCash"), "300");
    EXPECT_EQ(text_of("/Canvas/ShowGunName"), "Sniper");
    EXPECT_EQ(text_of("/Canvas/ShowGunNeed"), "Sniper");
}

TEST_F(Launch, EachEnvironmentStoresBothNumberingsAndARestartRestoresIt) {
    for (const Environment& env : environments) {
        SCOPED_TRACE(env.button);
        // Clears the previous round's choice, so each environment starts from a fresh store.
        store.delete_all();
        load();
        press(env.button, env.env_index);
        EXPECT_EQ(store.get_int("CurrentEnvIndex"), env.env_index);
        EXPECT_EQ(store.get_int("LastEnviernment"), env.last);
        EXPECT_EQ(organizer().Active_LevelObjective, env.objective);
        for (const Environment& other : environments) {
            // Both loops run over the same array by reference, so equal addresses mean the same
            // row.
            bool chosen = &other == &env;
            // Comparing the result with "chosen" checks both directions at once: the pressed
            // button has its highlighted sprite and the other two do not.
            EXPECT_EQ(sprite(other.button) == other.sprite_on, chosen) << other.button;
            EXPECT_EQ(shown(std::string("/Canvas/") + other.circle), chosen) << other.circle;
            EXPECT_EQ(caption(other.caption), chosen) << other.caption;
            EXPECT_FLOAT_EQ(scale(other.button), chosen ? 1.15f : 1.0f) << other.button;
        }

        // Reopening the menu restores the highlight and the mission from the store.
        organizer().Active_LevelObjective = "";
        // The objective was blanked just before, so finding it again below shows that this load
        // set it from the store.
        load();
        EXPECT_EQ(sprite(env.button), env.sprite_on);
        EXPECT_TRUE(shown(std::string("/Canvas/") + env.circle));
        EXPECT_EQ(organizer().Active_LevelObjective, env.objective);

        // The loading panel replaces the menu panel within this call, before any frame runs; the
        // scene itself changes some frames later.
        armory().AcceptChallaning();
        EXPECT_TRUE(shown("/Canvas/LoadingPanel"));
        EXPECT_FALSE(shown("/Canvas/Menupanel"));
        run_until_scene(env.scene);
        EXPECT_EQ(world.active_scene_name(), env.scene);
    }
}

TEST_F(Launch, PressingTheHighlightedButtonAgainOnlyRestoresItsScale) {
    load();
    press("ForestEnvernment", 1);
    // A marker: a press that went through all the buttons again would overwrite it with one of the
    // island's own sprites.
    at<Image>("/Canvas/IslandEnvernment").sprite = "i-custom";
    press("ForestEnvernment", 1);
    EXPECT_EQ(sprite("ForestEnvernment"), "f-on");
    EXPECT_EQ(sprite("IslandEnvernment"), "i-custom");  // nothing else was given a sprite
    EXPECT_FLOAT_EQ(scale("ForestEnvernment"), 1.15f);
    EXPECT_FLOAT_EQ(scale("MountainEnvernment"), 1.0f);
}

TEST_F(Launch, AButtonOfAnotherNameResetsScalesAndStoresNothing) {
    load();
    press("IslandEnvernment", 2);
    AudioSource& audio = at<AudioSource>("/Menu");
    // Silences the source first, so that the count at the end covers only the press under test.
    audio.stop();
    armory().FncChangeSprite(&at("/Canvas/OtherButton"));
    // 1 is the island's number in this numbering, left over from the press before.
    EXPECT_EQ(store.get_int("LastEnviernment"), 1);
    // The scale goes back to normal while the highlighted sprite stays, so the reset of scales
    // does not depend on the button's name, but the change of sprites does.
    EXPECT_FLOAT_EQ(scale("IslandEnvernment"), 1.0f);
    EXPECT_EQ(sprite("IslandEnvernment"), "i-on");
    EXPECT_EQ(audio.one_shots_playing(), 1);
}

TEST_F(Launch, AnEnvironmentIndexOutsideTheThreeIsStoredButSetsAndLoadsNothing) {
    load();
    // The index is stored although no environment has it. Both launch calls below then find 3 in
    // the store and have no scene to load.
    armory().EnviornmentSelection(3);
    EXPECT_EQ(store.get_int("CurrentEnvIndex"), 3);
    EXPECT_EQ(organizer().Active_LevelObjective, "Hunt three raptors");
    armory().AcceptChallaning();
    armory().startLevel();
    // A load takes effect only after some frames, so a few must pass before the unchanged scene
    // name means anything.
    frame(5);
    EXPECT_EQ(world.active_scene_name(), "Menu");
    EXPECT_FALSE(shown("/Canvas/LoadingPanel"));
}

TEST_F(Launch, StartLevelHandsTheGunOverEvenWhenTheMissionAsksForAnUnknownGun) {
    store.set_int("MountainEnvLevel", 2);  // stage 2 asks for gun category 7
    load();
    // The stage's number is kept as it is, even though the enum has no such category; the cast
    // makes it comparable.
    ASSERT_EQ(static_cast<int>(organizer().Active_CurrenctRequriedGun), 7);
    // Written after load(), so startLevel has to read the equipped gun and its levels afresh. Only
    // force has a stored level, so damage and range are expected at level 0.
    store.set_int("EquipIndex", 9);
    store.set_int("UpgradeForceValue9", 3);
    AudioSource& audio = at<AudioSource>("/Menu");
    audio.stop();
    armory().startLevel();
    // The values are handed over although the launch is then refused, so the handover does not
    // depend on the mission's category.
    EXPECT_EQ(HandelTextFile::FGunDamage, test_stat(0, 9, 0));
    EXPECT_EQ(HandelTextFile::FGunForce, test_stat(1, 9, 3));
    EXPECT_EQ(HandelTextFile::FGunRange, static_cast<float>(test_stat(2, 9, 0)));
    EXPECT_EQ(audio.one_shots_playing(), 1);
    EXPECT_TRUE(log.contains("startLevel: the mission asks for gun category 7 (0-2 known): no hunt loads"));
    frame(5);
    EXPECT_EQ(world.active_scene_name(), "Menu");
    EXPECT_FALSE(shown("/Canvas/LoadingPanel"));

    // A known category loads, whatever gun is equipped.
    store.set_int("MountainEnvLevel", 1);
    // Choosing the environment again sets the mission from the changed stage; the menu is not
    // reloaded here.
    armory().EnviornmentSelection(0);
    // Started on purpose, so that finding it silent after startLevel means something.
    audio.play();
    armory().startLevel();
    EXPECT_TRUE(shown("/Canvas/LoadingPanel"));
    EXPECT_FALSE(audio.clip_playing());  // the loading screen stops the menu's music
    run_until_scene("Mountain");
    EXPECT_EQ(world.active_scene_name(), "Mountain");
}

TEST_F(Launch, AHuntSceneThatCannotLoadLeavesTheMenuWithALogLine) {
    load();
    armory().EnviornmentSelection(1);
    // The fixture has already added a "Jungle", so this takes the place of a scene that works. The
    // unknown component type makes the load fail, and the menu must stay active.
    lib.add_scene_text("Jungle", R"({"objects": [{"name": "Bad", "components": [{"type": "NoSuchType"}]}]})");
    armory().AcceptChallaning();
    frame(5);
    EXPECT_EQ(world.active_scene_name(), "Menu");
    EXPECT_TRUE(log.contains("LevelLoad: the scene \"Jungle\" could not be loaded"));
}
