/*
 * Builds a menu scene as JSON, loads it into a real World and lets a test step it and look at the
 * result by object path. The constructor registers the component types, connects the services and
 * stores the catalogue as guns.txt. A test may then change the JTON from menu_scene() through
 * component() before load() hands it to the content library and runs the first frame. After that
 * the test acts on the components, calls frame() and reads the state back through the small
 * accessors. Registered statics are reset at both ends, so one test's scene does not leak into the
 * next.
 */
#pragma once
// A small menu scene: the main menu and the armory controller on one object, the twelve
// gun models, thumbnails, panels, bars and texts, a stage organizer with a few records,
// and the services the menu reaches (text files, input, address opener, media).
//
// The test catalogue is easy to read back: gun g at level k has damage 1000 + 10g + k,
// force 2000 + 10g + k and range 3000 + 10g + k.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/media/AudioSource.h"
#include "engine/media/MediaSystems.h"
#include "engine/media/MediaTypes.h"
#include "engine/services/FakeAddressOpener.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "game/armory/ArmoryTypes.h"
#include "game/armory/HandelTextFile.h"
#include "game/armory/NewGunSelection.h"
#include "game/armory/TextFiles.h"
#include "game/frontend/FrontendTypes.h"
#include "game/frontend/MenuManager.h"
#include "game/hunt/GameManager.h"
#include "game/hunt/HuntTypes.h"
#include "game/hunt/LevelOrganizer.h"
#include "shooter/ShooterHooks.h"
#include "shooter/ShooterTypes.h"

namespace fh::test {

using nlohmann::json;

// The digits can be read back because a level stays below 10: table 1, gun 3, level 2 gives 2000 +
// 30 + 2 = 2032. From gun 10 on the gun part runs into the hundreds, so gun 11 at level 4 of table
// 0 is 1114.
inline int test_stat(int table, int gun, int level) { return 1000 * (table + 1) + 10 * gun + level; }

// table 0 damage, 1 force, 2 range; five levels a line.
inline std::string test_catalogue(const char* line_end = "\n") {
    std::string text;
    for (int table = 0; table < 3; ++table)
        for (int gun = 0; gun < 12; ++gun) {
            for (int level = 0; level < 5; ++level)
                text += (level ? ", " : "") + std::to_string(test_stat(table, gun, level));
            // The last line gets its line end too, so the text finishes with one.
            text += line_end;
        }
    return text;
}

struct MenuFixture : testing::Test {
    // Each step takes the same fixed time, so a test can count frames instead of waiting: 60 of
    // them make one second.
    static constexpr float frame_s = 1.0f / 60;
    // The position in this list is the gun number used throughout: 0 to 3 are the S models, 4 to 7
    // the A models and 8 to 11 the G models. The thumbnails and the catalogue lines follow the
    // same numbering.
    static constexpr const char* model_names[12] = {"S0", "S1", "S2", "S3", "A0", "A1",
                                                    "A2", "A3", "G0", "G1", "G2", "G3"};

    MenuFixture() {
        // The scene names its components by type string, so the types have to be registered before
        // load() reads it.
        register_ui_types();
        register_media_types();
        register_shooter_types();
        register_hunt_types();
        register_armory_types();
        register_frontend_types();
        // The world and cash() share this store, so a test can set up money beforehand and read
        // back what the game wrote.
        world.set_prefs(&store);
        // The world is handed the addresses of the fixture's own members, so these services have
        // to outlive it. The order of the members below sees to that.
        world.add_system(&texts);
        world.add_system(&input_system);
        world.add_system(&opener);
        install_armory_hooks(hooks);
        world.add_system(&hooks);
        lib.attach(world);
        // The name must match the GunUpgradeData entry in menu_scene(), since that is how the
        // armory asks for its catalogue.
        texts.add_text("guns.txt", test_catalogue());
        TypeRegistry::global().reset_statics();  // statics outlive each test's scene set
    }
    // This body runs before the members are destroyed, so the statics are reset while the world
    // and its objects still exist.
    ~MenuFixture() override { TypeRegistry::global().reset_statics(); }

    // The menu scene, to be changed by a test before load().
    static json menu_scene() {
        // The active flag is written only when it is false; otherwise the object is left to the
        // loader's default.
        auto obj = [](std::string name, bool active = true) {
            json o = {{"name", std::move(name)}};
            if (!active) o["active"] = false;
            return o;
        };
        auto text = [&](std::string name) {
            json o = obj(std::move(name));
            // The outer braces make the component array and the next pair makes one object in it,
            // giving [{"type": "Text"}]. Dropping a pair of braces would change the JSON's shape.
            o["components"] = {{{"type", "Text"}}};
            return o;
        };
        // The plain sprite is passed as the button's disabled_sprite. Image and Button sit on the
        // same object.
        auto button = [&](std::string name, std::string sprite, std::string pressed = "", std::string plain = "") {
            json o = obj(std::move(name));
            o["components"] = {{{"type", "Image"}, {"sprite", sprite}},
                               {{"type", "Button"}, {"pressed_sprite", pressed}, {"disabled_sprite", plain}}};
            return o;
        };
        auto slider = [&](std::string name) {
            json o = obj(std::move(name));
            // The range takes in the largest catalogue value, 3000 + 110 + 4 = 3114.
            o["components"] = {{{"type", "Slider"}, {"min", 0}, {"max", 10000}}};
            return o;
        };

        json panels = json::array();
        // The menu code switches these on and off, so an object with just a name is enough. Their
        // names must match the /Canvas/ paths in the MenuManager entry below.
        for (const char* p : {"Menupanel",          "GunUpgradPanel", "GunSlectionPanel", "LevelSelectionPanel",
                              "ExitPanel",          "Settingpanel",   "LoadingPanel",     "WeapenStorePanel",
                              "SniperPanel",        "ShotGunPanel",   "AssaultsPanel",    "GunRequiredPanel",
                              "GunRequiredUpgrade", "MovingCam",      "SniperModels",     "AssaultsModels",
                              "ShotGunModels",      "InappPanel",     "DailyRewardPanel", "SuccessfullyPanel",
                              "UnSuccessfullyPanel"})
            panels.push_back(obj(p));
        json strip = obj("AllGunPanel");
        // The strip has no children yet. The first push_back turns the null value into an array.
        // The three sprite names differ, so thumbnail_sprite() tells which one an image holds.
        for (int g = 0; g < 12; ++g)
            strip["children"].push_back(button("Thumb" + std::to_string(g), "start", "pressed", "plain"));
        panels.push_back(strip);
        for (const char* o : {"Buy", "Equip", "owned", "GoMission", "Upgrade", "MaxUpgrade", "SniperIcon",
                              "AssaultIcon", "ShotGunIcon", "MountainCircle", "ForestCircle", "IslandCircle"})
            panels.push_back(obj(o));
        // This starts hidden, unlike the objects around it, so a test can tell when it gets
        // switched on.
        panels.push_back(obj("NoCoins", false));
        for (const char* t : {"Coins", "GunPrice", "UpgradePrice", "MCaption", "FCaption", "ICaption", "ShowLevel",
                              "LevelDescription", "ShowWinCash", "ShowGunName", "ShowGunNeed"})
            panels.push_back(text(t));
        for (const char* s : {"DamageBar", "ForceBar", "RangeBar"}) panels.push_back(slider(s));
        // The three environment buttons start with the same sprites that the armory entry below
        // lists as its UnSelect sprites.
        panels.push_back(button("MountainEnvernment", "m-off"));
        panels.push_back(button("ForestEnvernment", "f-off"));
        panels.push_back(button("IslandEnvernment", "i-off"));
        // No reference in this scene points to this button, so it can stand for one the menu has
        // no special link to.
        panels.push_back(button("OtherButton", "x"));

        json canvas = obj("Canvas");
        canvas["components"] = {{{"type", "Canvas"}}};
        canvas["children"] = panels;

        json image_refs = json::array();
        // The references are added in gun order, so the position in AllGunButtonImage is the gun
        // number.
        for (int g = 0; g < 12; ++g) image_refs.push_back("/Canvas/AllGunPanel/Thumb" + std::to_string(g));
        json menu = obj("Menu");
        // The sound source, MenuManager and HandelTextFile share this one object, which is why
        // Audio refers back to /Menu and why armory() and menu() look up the same path. Several
        // armory fields lead to one button: BtnMountain, BtnM and Mb all name MountainEnvernment,
        // so a change made through one shows through the others. BtnDeset belongs to the island
        // button. A renamed object needs its paths changed here too.
        menu["components"] = {{{"type", "AudioSource"}, {"clip", "Theme:30"}, {"loop", true}, {"play_on_start", true}},
                              {{"type", "MenuManager"},
                               {"Menupanel", "/Canvas/Menupanel"},
                               {"GunUpgradPanel", "/Canvas/GunUpgradPanel"},
                               {"GunSlectionPanel", "/Canvas/GunSlectionPanel"},
                               {"LevelSelectionPanel", "/Canvas/LevelSelectionPanel"},
                               {"ExitPanel", "/Canvas/ExitPanel"},
                               {"Settingpanel", "/Canvas/Settingpanel"},
                               {"LoadingPanel", "/Canvas/LoadingPanel"},
                               {"WeapenStorePanel", "/Canvas/WeapenStorePanel"},
                               {"SniperPanel", "/Canvas/SniperPanel"},
                               {"ShotGunPanel", "/Canvas/ShotGunPanel"},
                               {"AssaultsPanel", "/Canvas/AssaultsPanel"},
                               {"AllGunPanel", "/Canvas/AllGunPanel"},
                               {"GunRequiredPanel", "/Canvas/GunRequiredPanel"},
                               {"GunRequiredUpgrade", "/Canvas/GunRequiredUpgrade"},
                               {"MovingCam", "/Canvas/MovingCam"},
                               {"SniperModels", "/Canvas/SniperModels"},
                               {"AssaultsModels", "/Canvas/AssaultsModels"},
                               {"ShotGunModels", "/Canvas/ShotGunModels"},
                               {"InappPanel", "/Canvas/InappPanel"},
                               {"DailyRewardPanel", "/Canvas/DailyRewardPanel"},
                               {"SuccessfullyPanel", "/Canvas/SuccessfullyPanel"},
                               {"UnSuccessfullyPanel", "/Canvas/UnSuccessfullyPanel"},
                               {"Audio", "/Menu"},
                               {"ButtonPress", "Click:0.2"},
                               {"BackPress", "Back:0.2"},
                               {"SlideSound", "Slide:0.3"},
                               {"AllGunButtonImage", image_refs},
                               {"Newcamera", "/UICamera"},
                               {"MainCanvas", "/Canvas"}},
                              {{"type", "HandelTextFile"},
                               {"GunUpgradeData", "guns.txt"},
                               {"GunDamgeValue", "/Canvas/DamageBar"},
                               {"GunForceValue", "/Canvas/ForceBar"},
                               {"GunRangeValue", "/Canvas/RangeBar"},
                               {"NosufficentCoin", "/Canvas/NoCoins"},
                               {"GunsUpgradePriceTect", "/Canvas/UpgradePrice"},
                               {"upgradebutton", "/Canvas/Upgrade"},
                               {"MaxUpgradeButton", "/Canvas/MaxUpgrade"},
                               {"CoinsText", "/Canvas/Coins"},
                               {"Buy", "/Canvas/Buy"},
                               {"Equip", "/Canvas/Equip"},
                               {"owned", "/Canvas/owned"},
                               {"GOtoMissionButton", "/Canvas/GoMission"},
                               {"GunPriceText", "/Canvas/GunPrice"},
                               {"SniperImage", "/Canvas/SniperIcon"},
                               {"AssaultImage", "/Canvas/AssaultIcon"},
                               {"ShotGunImage", "/Canvas/ShotGunIcon"},
                               {"MountainSelect", "m-on"},
                               {"MountainUnSelect", "m-off"},
                               {"ForestSellect", "f-on"},
                               {"ForestUnSelect", "f-off"},
                               {"IslandSelect", "i-on"},
                               {"IslandUnSelect", "i-off"},
                               {"BtnMountain", "/Canvas/MountainEnvernment"},
                               {"BtnForest", "/Canvas/ForestEnvernment"},
                               {"BtnDeset", "/Canvas/IslandEnvernment"},
                               {"BtnM", "/Canvas/MountainEnvernment"},
                               {"BtnF", "/Canvas/ForestEnvernment"},
                               {"BtnI", "/Canvas/IslandEnvernment"},
                               {"Mb", "/Canvas/MountainEnvernment"},
                               {"Fb", "/Canvas/ForestEnvernment"},
                               {"Ib", "/Canvas/IslandEnvernment"},
                               {"MountainCircle", "/Canvas/MountainCircle"},
                               {"ForestCircle", "/Canvas/ForestCircle"},
                               {"IslandCircle", "/Canvas/IslandCircle"},
                               {"MEnvTextShow", "/Canvas/MCaption"},
                               {"FEnvTextShow", "/Canvas/FCaption"},
                               {"IEnvTextShow", "/Canvas/ICaption"},
                               {"ShowLevel", "/Canvas/ShowLevel"},
                               {"LevelDescription", "/Canvas/LevelDescription"},
                               {"ShowWinCash", "/Canvas/ShowWinCash"},
                               {"ShowGunName", "/Canvas/ShowGunName"},
                               {"ShowGunNeed", "/Canvas/ShowGunNeed"}}};

        // Models: only the first sniper is on show at first.
        json guns = obj("Guns");
        // One list for each gun category, in the order Sniper, Assualts, SG. The division by four
        // below picks the list, so gun 5 goes to 5 / 4 = 1, the assault list, as A1.
        json lists[3] = {json::array(), json::array(), json::array()};
        for (int g = 0; g < 12; ++g) {
            guns["children"].push_back(obj(model_names[g], g == 0));
            lists[g / 4].push_back(std::string("/Guns/") + model_names[g]);
        }
        guns["components"] = {
            {{"type", "NewGunSelection"}, {"Sniper", lists[0]}, {"Assualts", lists[1]}, {"SG", lists[2]}}};

        // Two Mountain stages (the second asks for an unknown gun category), one each elsewhere.
        auto record = [&](const char* type, std::string name, int num, const char* objective, int cash, const char* gun,
                          json required) {
            // The last argument is JSON and not a string because a record may hold a number there,
            // as the second Mountain stage does with its 7.
            json o = obj(std::move(name));
            o["components"] = {{{"type", type},
                                {"LevelNum", num},
                                {"LevelObjective", objective},
                                {"LevelWinCash", cash},
                                {"GunNeed", gun},
                                {"CurrentRequireGun", required}}};
            return o;
        };
        // The ~/ paths start at the organizer itself, so ~/Mountain/1 is the record named 1 under
        // its child Mountain. Moving the records elsewhere would break these references.
        json organizer = obj("Organizer");
        organizer["components"] = {{{"type", "LevelOrganizer"},
                                    {"MountainlevelData", {"~/Mountain/1", "~/Mountain/2"}},
                                    {"ForestlevelData", {"~/Forest/1"}},
                                    {"IslandlevelData", {"~/Island/1"}}}};
        json mountain = obj("Mountain"), forest = obj("Forest"), island = obj("Island");
        mountain["children"] = {record("MountainLevelData", "1", 1, "Hunt three raptors", 300, "Sniper", "Sniper"),
                                record("MountainLevelData", "2", 2, "Hunt the rex", 450, "Sniper", 7)};
        // GunNeed and CurrentRequireGun are separate fields with their own spellings, here Assault
        // and Asualt, so one must not be copied into the other.
        forest["children"] = {record("ForestLevelData", "1", 1, "Clear the jungle camp", 350, "Assault", "Asualt")};
        island["children"] = {record("IslandLevelData", "1", 1, "Hold the beach", 400, "Shotgun", "Shotgun")};
        organizer["children"] = {mountain, forest, island};

        // Both cameras have depth 1. The tag sets the main one apart, while the menu's Newcamera
        // field points to the other.
        json main_camera = obj("Main Camera");
        main_camera["tag"] = "MainCamera";
        main_camera["components"] = {{{"type", "Camera"}, {"depth", 1}}};
        json ui_camera = obj("UICamera");
        ui_camera["components"] = {{{"type", "Camera"}, {"depth", 1}}};

        // The order matters: menu stands before guns, so its scripts run first in a frame, and
        // display() allows for that.
        return {{"objects", {main_camera, ui_camera, organizer, canvas, menu, guns}}};
    }

    // The result refers into the scene passed in, so an assignment to it changes what load() will
    // read. Only top-level objects such as Menu, Guns or Organizer are searched, not the children
    // of Canvas. A missing object or component throws instead of quietly adding a new entry.
    static json& component(json& scene, const std::string& object, const std::string& type) {
        for (auto& o : scene["objects"])
            if (o["name"] == object)
                for (auto& c : o["components"])
                    if (c["type"] == type) return c;
        throw std::runtime_error("no " + type + " on " + object);
    }

    // Loads the scene as "Menu" and runs one frame: creation, start and the first frame step.
    void load(const json& scene) {
        std::string text = scene.dump();
        std::vector<std::string> errors;
        // The text is prepared first, and that same string is then added under the name
        // load_scene_now asks for. A failed ASSERT leaves load() only, so the calling test carries
        // on unless it checks for the failure.
        ASSERT_TRUE(lib.prepare_scene_text(text, "menu.json", errors)) << (errors.empty() ? "" : errors[0]);
        lib.add_scene_text("Menu", text);
        ASSERT_TRUE(world.load_scene_now("Menu"));
        frame();
    }
    void load() { load(menu_scene()); }

    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) world.step(frame_s);
    }

    // A wrong path throws with the path in the message, so the test fails there and not on a null
    // pointer later.
    SceneObject& at(const std::string& path) {
        SceneObject* o = world.find_path(path);
        if (!o) throw std::runtime_error("nothing at " + path);
        return *o;
    }
    template <class T>
    T& at(const std::string& path) {
        // The call without a template argument picks the overload above, so a missing object and a
        // missing component give different messages.
        T* c = at(path).get_component<T>();
        if (!c) throw std::runtime_error(path + " has no such component");
        return *c;
    }
    // This reads the object's own flag, so an object still counts as shown when a parent is
    // switched off.
    bool shown(const std::string& path) { return at(path).active_self(); }
    std::string text_of(const std::string& path) { return at<Text>(path).text; }
    float bar(const std::string& name) { return at<Slider>("/Canvas/" + name).value(); }

    HandelTextFile& armory() { return at<HandelTextFile>("/Menu"); }
    MenuManager& menu() { return at<MenuManager>("/Menu"); }
    NewGunSelection& guns() { return at<NewGunSelection>("/Guns"); }
    // The organizer is reached through its static instance and not by path, so this is for use
    // after load().
    LevelOrganizer& organizer() { return *LevelOrganizer::instance; }

    // Puts gun g alone on display (as a thumbnail and its category selector would). The
    // menu's scripts come before the gun display here, so they see it a frame later.
    void display(int gun) {
        // All twelve are set, not just the chosen one, so whatever was on display before goes off.
        for (int g = 0; g < 12; ++g) at(std::string("/Guns/") + model_names[g]).set_active(g == gun);
        frame(2);
    }
    // This is the stored amount, not the text of the Coins label, so the two can be checked
    // against each other.
    int cash() { return store.get_int("Cash"); }
    std::string thumbnail_sprite(int gun) {
        return at<Image>("/Canvas/AllGunPanel/Thumb" + std::to_string(gun)).sprite;
    }

    LogCapture log;  // the lines a test expects are checked there; none reach the output
    // Members are built from top to bottom and destroyed in reverse. The store, services and hooks
    // stand before world, so they are still there while it is torn down.
    PrefStore store{""};
    TextFiles texts;
    ScriptedInput input;
    // It takes the address of input, so the scripted input stands before it. Tests act on input
    // and the world sees the result through this system.
    InputSystem input_system{&input};
    FakeAddressOpener opener;
    ShooterHooks hooks;  // the armory's hand-over to the hunt's weapon set
    World world;  // after its services, so it goes first
    // It is built on world, so it has to come after it, and it is destroyed before it.
    MediaSystems media{world};
    // The folder is not meant to exist: the scene comes from the text given to add_scene_text(),
    // so no test depends on installed content.
    ContentLibrary lib{"/nonexistent-content"};
};

}  // namespace fh::test
