#pragma once
// A small hunt on the scene harness: a "Menu" scene with the stage catalogue and the ad
// manager (both persistent), and a "Jungle" hunt scene with eight stages, the controller
// and its panels. The player and the animals are stand-ins defined here, with the same
// operation and field names the hunt reaches them by.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/media/AmbientLight.h"
#include "engine/media/AudioSource.h"
#include "engine/media/ColourCorrection.h"
#include "engine/media/MediaSystems.h"
#include "engine/media/MediaTypes.h"
#include "engine/services/AdServices.h"
#include "engine/services/FakeAddressOpener.h"
#include "engine/services/FakeDisplayNetwork.h"
#include "engine/services/FakeVideoNetwork.h"
#include "engine/services/ScriptedReachability.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "game/ads/AdsManager.h"
#include "game/ads/AdsTypes.h"
#include "game/hunt/GameManager.h"
#include "game/hunt/HuntTypes.h"
#include "game/hunt/InfraredLook.h"
#include "game/hunt/LevelHandler.h"
#include "game/hunt/LevelManager.h"
#include "game/hunt/LevelOrganizer.h"
#include "shooter/PlayerVitals.h"
#include "shooter/ScreenFade.h"
#include "shooter/ShooterTypes.h"

namespace fh::test {

// The player as the hunt sees it: its hit points, and a death that starts the 2 s fade to black.
class StandInPlayer : public Script, public PlayerVitals {
    FH_COMPONENT(StandInPlayer)
public:
    // Matches the maximum and starting value of the health slider in the hunt scene; change them
    // together.
    float hitPoints = 200;
    ObjectRef fade;  // the object with the ScreenFade

    // Below 1 hit point counts as dead: from 200, a hit of 199 leaves the player alive at 1, while
    // 199.5 leaves 0.5 and starts the fade. The first line ignores hits after death, so the fade
    // starts once and is not begun anew by each later hit.
    void Hurt(float damage) {
        if (hitPoints < 1) return;
        hitPoints -= damage;
        if (hitPoints < 1 && fade)
            if (auto* f = fade->get_component<ScreenFade>()) f->fade_out(Color::black(), 2);
    }
    // The amount is added as it is, with no upper limit, and the flag is ignored: 50 on top of 200
    // gives 250.
    void heal_player(float amount, bool) override { hitPoints += amount; }
    void update_hunger(float) override {}
    void update_thirst(float) override {}
    float hit_points() const override { return hitPoints; }
};

// The strings are the names that scene text and calls by name use, so they must match the JSON
// below. The definition is inline because the header may be included by several test sources.
inline const TypeInfo& StandInPlayer::static_type() {
    return define_type<StandInPlayer>("StandInPlayer", [](auto& t) {
        t.template base<Script>();
        t.field("hitPoints", &StandInPlayer::hitPoints);
        t.field("fade", &StandInPlayer::fade);
        t.op("Hurt", &StandInPlayer::Hurt);
    });
}

// A dinosaur's death as the hunt counts it: the zone of the last shot, then the kill.
class StandInDino : public Script, public InfraredLook {
    FH_COMPONENT(StandInDino)
public:
    int infrared_calls = 0;
    int original_calls = 0;

    // Zones are 1 for body, 2 for head and 3 for lung; any other number counts as a plain kill. A
    // zone is counted only if the stage sets a target for it: with a head target of 2 and no body
    // target, Kill(2) raises HeadShot and AnimalKilled, while Kill(1) raises AnimalKilled alone.
    void Kill(int last_shot) {
        GameManager& gm = *GameManager::instance;
        // With no current stage there are no zone targets to ask about, and just the kill is
        // counted.
        if (LevelHandler* stage = LevelHandler::instance.get()) {
            if (last_shot == 1 && stage->BodyShotKill != 0) ++gm.BodyShot;
            if (last_shot == 2 && stage->HeadShotKill != 0) ++gm.HeadShot;
            if (last_shot == 3 && stage->LungShotKill != 0) ++gm.LungShot;
        }
        ++gm.AnimalKilled;
        gm.ShowTotalAnimalKill = gm.AnimalKilled;
        // Comes last, so that the score is drawn from the counters as they stand after this kill.
        gm.ScoreDisplay();
    }
    void DinoInfraredImage() { ++infrared_calls; }
    void OrignalImage() { ++original_calls; }
    // The interface calls go through the same methods as the named operations, so the counters
    // rise by whichever way the hunt reaches the dinosaur.
    void show_infrared() override { DinoInfraredImage(); }
    void show_original() override { OrignalImage(); }
};

inline const TypeInfo& StandInDino::static_type() {
    return define_type<StandInDino>("StandInDino", [](auto& t) {
        t.template base<Script>();
        t.op("Kill", &StandInDino::Kill);
        t.op("DinoInfraredImage", &StandInDino::DinoInfraredImage);
        t.op("OrignalImage", &StandInDino::OrignalImage);
    });
}

// A beast's death: it counts toward the kill target and nothing else of the hunt's.
class StandInBeast : public Script {
    FH_COMPONENT(StandInBeast)
public:
    // Unlike a dinosaur's death, this neither touches the shot counters nor calls ScoreDisplay; it
    // raises the kill count and sets the OneDeath flag.
    void Kill() {
        ++GameManager::instance->AnimalKilled;
        GameManager::OneDeath = true;
    }
};

inline const TypeInfo& StandInBeast::static_type() {
    return define_type<StandInBeast>("StandInBeast", [](auto& t) {
        t.template base<Script>();
        t.op("Kill", &StandInBeast::Kill);
    });
}

// The stage every position of the hunt scene gets.
struct StageSpec {
    int kills = 1;
    int body = 0, head = 0, lung = 0;
    int win = 300, failed = 40;
};

// What else the hunt scene holds; the player and the dinosaurs are stand-ins by default.
struct SceneSpec {
    int dinos = 3;
    // Pasted as it is between the brackets of a JSON array: write whole component objects with
    // commas between them, or leave it empty for none.
    std::string weapons;  // components of /Player/Weapons
    std::string player = R"({"type": "StandInPlayer", "fade": "/Fade"})";
    std::string dino = R"({"type": "StandInDino"})";  // "#" stands for the dinosaur's number
    std::string extra_objects;                       // more roots, each followed by a comma
};

struct HuntFixture : testing::Test {
    static constexpr float dt = 0.05f;

    HuntFixture() {
        register_ui_types();
        register_media_types();
        register_shooter_types();
        register_ads_types();
        register_hunt_types();
        auto& r = TypeRegistry::global();
        r.add<StandInPlayer>();
        r.add<StandInDino>();
        r.add<StandInBeast>();
        r.reset_statics();  // statics outlive each test's scene set
        world.set_prefs(&prefs);
        world.add_system(&reachability);
        world.add_system(&services);
        world.add_system(&opener);
        lib.attach(world);
        lib.add_template_text("Ragdoll", R"({"name": "Ragdoll"})");
        // The menu is the same for every test and is added once. The hunt depends on the stage
        // plan, so load adds it later.
        lib.add_scene_text("Menu", menu_scene());
    }

    // The menu: the catalogue (Forest stages with countdowns 100, 200, 300 s) and the ad manager.
    static std::string menu_scene() {
        std::string forest;
        std::string forest_refs;
        for (int i = 1; i <= 3; ++i) {
            if (i > 1) forest += ",", forest_refs += ",";
            // Each stage gets its own numbers, so a test can tell which one was used: stage 2 is
            // "Forest 2" with 200 s and the objective "Kill 2 raptors".
            forest += R"({"name": ")" + std::to_string(i) + R"(", "components": [{"type": "ForestLevelData",
                "LevelName": "Forest )" + std::to_string(i) + R"(", "LevelNum": )" + std::to_string(i) +
                      R"(, "LeveTime": )" + std::to_string(i * 100) + R"(, "LevelObjective": "Kill )" +
                      std::to_string(i) + R"( raptors", "LevelWinCash": 500, "CurrentRequireGun": "Asualt"}]})";
            // The path starts at the object that holds the reference: "~/Forest/2" is the child 2
            // of Forest under Organizer.
            forest_refs += "\"~/Forest/" + std::to_string(i) + "\"";
        }
        return R"({"objects": [
          {"name": "Organizer", "components": [{"type": "LevelOrganizer",
             "MountainlevelData": ["~/Mountain/1"], "ForestlevelData": [)" +
               forest_refs + R"(]}],
           "children": [
             {"name": "Mountain", "children": [{"name": "1", "components": [{"type": "MountainLevelData",
                "LevelName": "Ridge", "LeveTime": 42, "LevelObjective": "Mountain objective"}]}]},
             {"name": "Forest", "children": [)" +
               forest + R"(]}]},
          {"name": "Ads", "components": [{"type": "AdsManager", "admobAppId": "app", "admobInterstitialId": "inter",
             "VideoNetworkAdId": "game"}]}]})";
    }

    // The hunt: eight stages of the plan given, `dinos` dinosaurs (in the stages' dinosaur list)
    // and two beasts; the gameplay buttons sit outside the game panel.
    static std::string hunt_scene(const StageSpec& s, const SceneSpec& scene = {}) {
        std::string stages, stage_refs, dino_objects, dino_refs;
        for (int i = 1; i <= scene.dinos; ++i) {
            if (i > 1) dino_refs += ",";
            std::string dino = scene.dino;
            // The search goes on from the place just replaced. That ends, because the number put
            // in holds no "#" itself.
            for (size_t at = dino.find('#'); at != std::string::npos; at = dino.find('#', at))
                dino.replace(at, 1, std::to_string(i));
            // Every dinosaur ends in a comma because more roots follow it in the scene. The
            // reference list puts its commas between entries instead, so with no dinosaurs both
            // strings are empty and the JSON still parses.
            dino_objects += R"({"name": "Dino)" + std::to_string(i) + R"(", "tag": "AttackBody", "components": [)" +
                            dino + "]},";
            dino_refs += "\"/Dino" + std::to_string(i) + "\"";
        }
        for (int i = 1; i <= 8; ++i) {
            if (i > 1) stages += ",", stage_refs += ",";
            // All eight stages carry the same plan and the same dinosaur list, so a test may start
            // at any position and get the same targets. They begin inactive, which leaves it to
            // the hunt to bring up the one being played.
            stages += R"({"name": ")" + std::to_string(i) + R"(", "active": false, "components": [{"type": "LevelHandler",
                "NAnimlKill": )" + std::to_string(s.kills) +
                      R"(, "BodyShotKill": )" + std::to_string(s.body) + R"(, "HeadShotKill": )" + std::to_string(s.head) +
                      R"(, "LungShotKill": )" + std::to_string(s.lung) + R"(, "WinScore": )" + std::to_string(s.win) +
                      R"(, "FailedScore": )" + std::to_string(s.failed) + R"(, "AnimalAttackingAI": [)" + dino_refs +
                      "]}]}";
            stage_refs += "\"~/" + std::to_string(i) + "\"";
        }
        // The content goes into the JSON without escaping, so it must hold no quotes or
        // backslashes.
        auto text = [](const char* name, const char* content = "") {
            return std::string(R"({"name": ")") + name + R"(", "components": [{"type": "Text", "text": ")" + content +
                   "\"}]}";
        };
        auto image = [](const char* name) {
            return std::string(R"({"name": ")") + name + R"(", "components": [{"type": "Image"}]})";
        };
        // The GameManager's fields name their objects by full path, so renaming or moving a panel
        // or text means changing both its entry under UI and the field that points to it.
        // PlayerRagdol is different: "Ragdoll" is the template added in the constructor. The
        // timer's text starts as "authored", so a test can tell whether the hunt has written to
        // it.
        return R"({"objects": [
          {"name": "Settings", "components": [{"type": "AmbientLight", "colour": [0.5, 0.5, 0.5, 1]}]},
          {"name": "Stages", "components": [{"type": "LevelManager", "LevelToActive": [)" +
               stage_refs + R"(]}], "children": [)" + stages + R"(]},
          {"name": "Fade", "components": [{"type": "ScreenFade"}]},
          {"name": "Player", "position": [4, 0, 7], "components": [)" +
               scene.player + R"(], "children": [{"name": "Weapons", "components": [)" + scene.weapons + R"(]}]},
          {"name": "Gun", "tag": "weapon", "components": [{"type": "ColourCorrection", "enabled": false}]},
          )" + dino_objects + scene.extra_objects +
               R"(
          {"name": "Beast1", "components": [{"type": "StandInBeast"}]},
          {"name": "Beast2", "components": [{"type": "StandInBeast"}]},
          {"name": "Sound", "children": [
            {"name": "Audio", "components": [{"type": "AudioSource", "clip": "HuntAmbience:100", "loop": true}]},
            {"name": "Buttons", "components": [{"type": "AudioSource"}]}]},
          {"name": "Hunt", "components": [{"type": "GameManager",
             "TotalCashWinPanel": "/UI/GamePanel/Cash", "AnimalRemanText": "/UI/GamePanel/Kills",
             "HSGamePlayText": "/UI/GamePanel/HS", "BSGamePlayText": "/UI/GamePanel/BS",
             "LSGamePlayText": "/UI/GamePanel/LS", "Timertext": "/UI/GamePanel/Timer",
             "LevelObjectiveShow": "/UI/ObjectivePanel/Objective",
             "BodyShotCheckImage": "/UI/ObjectivePanel/BodyMark", "HeadShotCheckImage": "/UI/ObjectivePanel/HeadMark",
             "LungShotCheckImage": "/UI/ObjectivePanel/LungMark",
             "ShowTargetOnPause": "/UI/PausePanel/Kills", "PauseObjectiveShow": "/UI/PausePanel/Objective",
             "ShowTargetAchived": "/UI/CompletePanel/Kills", "HeadShotTextLComplte": "/UI/CompletePanel/HS",
             "BodyShottextLComplete": "/UI/CompletePanel/BS", "LungShottextLComplete": "/UI/CompletePanel/LS",
             "ScoreTextLComlete": "/UI/CompletePanel/Score",
             "ShowTargetNotAchived": "/UI/GameOverPanel/Kills", "HeadShotTextLFailed": "/UI/GameOverPanel/HS",
             "BodyShotTextLFailed": "/UI/GameOverPanel/BS", "LungShotTextLFailed": "/UI/GameOverPanel/LS",
             "ScoreTextLFailed": "/UI/GameOverPanel/Score",
             "_FPSPlayer": "/Player", "HealthSlider": "/UI/Health",
             "GamePanel": "/UI/GamePanel", "ObjectivePanel": "/UI/ObjectivePanel", "PausePanel": "/UI/PausePanel",
             "CompletePanel": "/UI/CompletePanel", "GameOverPanel": "/UI/GameOverPanel",
             "LoadingPanel": "/UI/LoadingPanel", "Lookpad": "/UI/Lookpad",
             "PlayerWeapons": "/Player/Weapons", "PlayerRagdol": "Ragdoll", "RagdolSpawnPoint": "/Player",
             "Audio": "/Sound/Audio", "buttonsound": "/Sound/Buttons",
             "ButtonPress": "ButtonClick:0.1", "LevelCompleteSound": "LevelComplete:2", "GameOverSound": "GameOver:2",
             "runbuttonoff": "/UI/GamePanel/Run"}]},
          {"name": "Controls", "tag": "gameplaybutton", "components": [{"type": "CanvasGroup"}]},
          {"name": "UI", "children": [
            {"name": "GamePanel", "children": [)" +
               text("Cash") + "," + text("Kills") + "," + text("HS") + "," + text("BS") + "," + text("LS") + "," +
               text("Timer", "authored") + R"(, {"name": "Run"}]},
            {"name": "ObjectivePanel", "children": [)" +
               text("Objective") + "," + image("BodyMark") + "," + image("HeadMark") + "," + image("LungMark") + R"(]},
            {"name": "PausePanel", "active": false, "children": [)" +
               text("Kills") + "," + text("Objective") + R"(]},
            {"name": "CompletePanel", "active": false, "children": [)" +
               text("Kills") + "," + text("HS") + "," + text("BS") + "," + text("LS") + "," + text("Score") + R"(]},
            {"name": "GameOverPanel", "active": false, "children": [)" +
               text("Kills") + "," + text("HS") + "," + text("BS") + "," + text("LS") + "," + text("Score") + R"(]},
            {"name": "LoadingPanel", "active": false},
            {"name": "Lookpad"},
            {"name": "Health", "components": [{"type": "Slider", "max": 200, "value": 200}]}]}]})";
    }

    // Menu first (the catalogue and the ads come from there), then the hunt of stage `stage`.
    void start_hunt(const StageSpec& s, int stage = 1, const SceneSpec& scene = {}) {
        // As leaving through the loading panel would: game time runs, the sound is back.
        world.clock().set_scale(1);
        media.audio.set_master_volume(1);
        // The stored environment and stage are set before either scene loads, so that both find
        // them in place.
        prefs.set_int("CurrentEnvIndex", 1);
        prefs.set_int("ForestEnvLevel", stage);
        ASSERT_TRUE(world.load_scene_now("Menu"));
        // The step must come before the next line, which takes the first interstitial and throws
        // if none has been asked for yet.
        world.step(dt);  // the ad manager sets its networks up
        display.interstitials.at(0)->finish_load();
        video.ready.insert("video");
        // The catalogue has three forest stages but the hunt has eight positions. Stage 5 thus
        // plays the fifth LevelHandler with the third catalogue entry, a countdown of 300 s.
        LevelOrganizer::instance->SetCurrentMissionState(std::min(stage, 3));
        load_hunt(hunt_scene(s, scene));
    }
    void load_hunt(const std::string& json) {
        load("Jungle", json);
        world.step(dt);  // starts: the set-up
    }
    // Checks and loads a scene given as text.
    void load(const std::string& scene, const std::string& json) {
        std::vector<std::string> errors;
        // The check comes first so that a mistake in the text fails with its own message. An
        // ASSERT leaves only the function it stands in: after a failure here the caller goes on,
        // with the earlier scene still loaded.
        ASSERT_TRUE(lib.prepare_scene_text(json, scene + ".json", errors)) << (errors.empty() ? "" : errors[0]);
        lib.add_scene_text(scene, json);
        ASSERT_TRUE(world.load_scene_now(scene));
    }
    // Closes the objective panel: the hunt runs.
    void begin() {
        // Until this is called the hunt stays on its objective panel. The step lets the closing
        // take effect before the test goes on.
        gm().ObjectivePanelOff();
        world.step(dt);
    }

    void run(double seconds) {
        // The half rounds to the nearest whole step. As a float, dt is slightly above 0.05, so 1 s
        // divided by it comes to just under 20 and would be cut to 19 steps without it.
        for (int i = 0, n = static_cast<int>(seconds / dt + 0.5); i < n; ++i) world.step(dt);
    }
    GameManager& gm() {
        // ASSERT cannot be used in a function that returns a value, so EXPECT records a missing
        // GameManager before the reference is taken.
        EXPECT_TRUE(GameManager::instance);
        return *GameManager::instance;
    }
    SceneObject& at(const std::string& path) {
        SceneObject* o = world.find_path(path);
        // The exception fails the test with the path in its message, which says more than a null
        // pointer used somewhere later.
        if (!o) throw std::runtime_error("nothing at " + path);
        return *o;
    }
    bool shown(const std::string& path) { return at(path).active_self(); }
    // Returns a reference into the component, so later changes show through it. Copy the string to
    // compare before and after, or to keep it past a scene change.
    const std::string& text(const std::string& path) { return at(path).get_component<Text>()->text; }
    // Dinosaurs are numbered from 1. The call goes by operation name, so a different dinosaur set
    // in SceneSpec works here as long as it offers a Kill that takes the zone.
    void kill_dino(int n, int last_shot) { at("/Dino" + std::to_string(n)).call("Kill", last_shot); }
    void kill_beast(int n) { at("/Beast" + std::to_string(n)).call("Kill"); }
    int cash() { return prefs.get_int("Cash"); }

    LogCapture log;  // first: the scene set's last lines still land here
    // The order of these members matters, as they are destroyed from the bottom up. The store and
    // the fake networks stand above the world and the services that hold their addresses, and so
    // outlive them; the reachability needs the world's clock and comes after it.
    PrefStore prefs{""};
    FakeDisplayNetwork display;
    FakeVideoNetwork video;
    World world;
    MediaSystems media{world};
    ScriptedReachability reachability{world.clock()};
    AdServices services{&display, &video};
    FakeAddressOpener opener;
    // The folder does not exist, so the scenes and templates come from the text the fixture adds.
    ContentLibrary lib{"/nonexistent-content"};
};

}  // namespace fh::test
