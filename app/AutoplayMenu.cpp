/*
 * Walks the bot through the menu, one press a call at most, from a queue of presses. menu_frame
 * first makes a plan, either by pressing through to an environment or by taking the next animal
 * route, and then pops one queued step a call. The shopping plan is itself a queued step, so it
 * runs on a later call than the environment press, and Start goes in behind whatever it adds.
 * After a press that lands, the say functions read the preference store back to report the
 * outcome. shop_gun_ carries the gun number from the plan and the thumbnail presses to the
 * purchase report.
 */
#include "app/Autoplay.h"

#include <cstdlib>
#include <iterator>

#include "app/AutoplayParts.h"
#include "app/Session.h"
#include "engine/core/World.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/Text.h"
#include "game/armory/HandelTextFile.h"
#include "game/frontend/AnimalSelection.h"
#include "game/frontend/LevelSelection.h"
#include "game/hunt/Environments.h"
#include "game/hunt/LevelOrganizer.h"

// The bot in the menu: the environment, the armory visit and Start; in the animal flow
// the picker, the gun shop and the stage grid.

namespace fh {

using namespace autoplay;

namespace {

// Indexed by gun category, in step with category_panels and with the blocks of four gun numbers:
// category 1 is AssaultTab, AssaultsPanel and guns 4 to 7.
const char* const category_tabs[] = {"SniperTab", "AssaultTab", "ShotGunTab"};
// Indexed by env_, whose rotation wraps at 3, so the length here and that modulus must agree.
const char* const env_buttons[] = {"MountainEnvernment", "ForestEnvernment", "IslandEnvernment"};

// The animal flow's routes, one a hunt in turn: the animals to pick (the last is the
// hunted one; a lion or rhino first leaves its stage group up for the wolf), the gun
// shop's gun, and the grid stage whose scene is the one to visit.
struct AnimalRoute {
    std::vector<const char*> thumbs;  // under /Canvas/AnimalPanel/Thumbnails
    const char* gun;                  // under /Canvas/GunShopPanel/Thumbnails
    const char* bars;                 // its bar group, empty for the bow
    const char* family;               // under /Canvas/StagePanel/Groups
    const char* key;                  // the stage's unlock key
    // In each row this is also the number that ends the key. open_animal_stages writes the key and
    // plan_animal_route presses the button, so a mismatch would press a stage that was not opened
    // for it.
    int stage;
};
const AnimalRoute animal_routes[] = {
    {{"Zebra1"}, "ShortGun1", "ShotGunBars", "ZebraLevels", "ZL2", 2},
    {{"Bear1"}, "MP51", "MP5Bars", "BearLevels", "BRL4", 4},
    {{"dino11"}, "AK47", "AK47Bars", "LionLevels", "LNL4", 4},
    {{"dino11", "Wolf"}, "Bow", "", "LionLevels", "LNL6", 6},
    {{"Stag1"}, "M41", "M4Bars", "StagLevels", "STL3", 3},
    {{"Bear1"}, "Snipe1", "SniperBars", "BearLevels", "BRL7", 7},
    {{"dino22"}, "ShortGun1", "ShotGunBars", "RhinoLevels", "RNL4", 4},
    {{"dino22", "Wolf"}, "MP51", "MP5Bars", "RhinoLevels", "RNL8", 8},
};

}  // namespace

// The grid's later stages open only by keys the game never writes.
void Autoplay::open_animal_stages() {
    std::string keys;
    for (const AnimalRoute& r : animal_routes) {
        // A key already at 1 is neither written nor reported, so with all of them open the call
        // changes nothing and says nothing.
        if (session_.prefs().get_int(r.key) == 1) continue;
        session_.prefs().set_int(r.key, 1);
        keys += (keys.empty() ? "" : ", ") + std::string(r.key);
    }
    if (!keys.empty()) say("store: opened the animal stages " + keys + " (nothing in the game opens them)");
}

// Each call does one thing and returns: count down the pause, give up, plan, or take one queued
// step. A later step can then look at the screen the earlier press brought up.
void Autoplay::menu_frame() {
    if (wait_frames_ > 0) {
        --wait_frames_;
        return;
    }
    // Frames spent in the pause above are not counted, so the limit is 3600 counted calls that got
    // past it.
    if (++idle_frames_ > give_up_frames) {
        fail("stuck in the menu");
        return;
    }
    const std::string levels = "/Canvas/LevelSelectionPanel";
    if (!planned_ && options_.flow == AutoplayFlow::animals) {
        plan_animal_route();
        return;
    }
    if (!planned_) {
        // To the stage selection, then the environment: its stage becomes the mission.
        if (!shown(levels)) {
            // Pressed again on each call that gets past the pause until the level panel is shown.
            if (!click("/Canvas/Menupanel/Play")) fail("the main menu has no Play button to press");
            return;
        }
        // A fixed environment leaves rotation_ untouched; otherwise successive plans take 0, 1, 2,
        // then 0 again.
        env_ = options_.env ? *options_.env : rotation_++ % 3;
        if (!click(levels + "/Environments/" + env_buttons[env_])) {
            fail(std::string("no ") + env_buttons[env_] + " button to press");
            return;
        }
        planned_ = true;
        // Queued, not called here: plan_shopping reads the gun category the mission requires, and
        // that has to follow the environment press.
        presses_.push_back({Press::Kind::plan_shopping, ""});
        return;
    }
    if (!presses_.empty()) {
        // Moved out before pop_front destroys the queued element; next below refers into this
        // copy.
        const Press press = std::move(presses_.front());
        presses_.pop_front();
        if (press.kind == Press::Kind::plan_shopping) {
            plan_shopping();
            // Behind everything plan_shopping queued, so the armory visit ends before the hunt
            // starts. With nothing to shop for, Start is the only press left.
            presses_.push_back({Press::Kind::button, levels + "/Start"});
            return;
        }
        const bool optional = press.kind == Press::Kind::button_if_there;
        const std::string& next = press.path;
        // Cash and equipped gun are read before the click, because say_press recognizes a purchase
        // or an equip by the difference afterwards.
        const int cash = session_.prefs().get_int(keys::Cash);
        const int equipped = session_.prefs().get_int(keys::EquipIndex);
        if (!click(next)) {
            // A failed optional press only loses its step: it is already off the queue, so the
            // next step follows.
            if (!optional) fail("could not press " + next);
            return;
        }
        if (options_.flow == AutoplayFlow::animals) {
            say_animal_press(next);
            return;
        }
        say_press(next, cash, equipped);
        return;
    }
    // Everything pressed, Start included: the hunt scene is on its way.
}

// Says what an armory press did, read back from the store.
void Autoplay::say_press(const std::string& press, int cash, int equipped) {
    const int now_cash = session_.prefs().get_int(keys::Cash);
    const int e = session_.prefs().get_int(keys::EquipIndex);
    // The armory's gun is the thumbnail pressed last.
    if (const size_t thumb = press.rfind("/Thumb"); thumb != std::string::npos)
        shop_gun_ = std::atoi(press.c_str() + thumb + 6);
    // A Buy that left the cash as it was says nothing. The price is the drop in cash: 1500 before
    // and 300 after gives 1200.
    if (press.ends_with("/Buy") && now_cash < cash)
        say("armory: bought " + gun_label(shop_gun_) + " for " + std::to_string(cash - now_cash) + "; cash " +
            std::to_string(now_cash));
    if (press.ends_with("/Equip") && e != equipped) say("armory: equipped " + gun_label(e));
    if (press.ends_with("/Upgrade") && now_cash < cash)
        say("armory: upgraded " + gun_label(e) + " to level " +
            std::to_string(session_.prefs().get_int(gun_key(GunKeys::Family::UpgradeForceValue, e))) + " for " +
            std::to_string(cash - now_cash) + "; cash " + std::to_string(now_cash));
}

// Queues an armory visit for the category the mission asks for. The queue stays as it is when
// shopping is off, the organizer or the armory is absent, the category is outside 0 to 2, or there
// is nothing to buy, equip or upgrade.
void Autoplay::plan_shopping() {
    if (!options_.shop) return;
    LevelOrganizer* organizer = LevelOrganizer::instance.get();
    HandelTextFile* armory = HandelTextFile::instance.get();
    if (!organizer || !armory) return;
    const int category = static_cast<int>(organizer->Active_CurrenctRequriedGun);
    if (category < 0 || category > 2) return;
    PrefStore& p = session_.prefs();
    const int base = category * 4;
    int cash = p.get_int(keys::Cash);
    const int equipped = p.get_int(keys::EquipIndex);
    auto owned = [&](int g) { return p.get_int(gun_key(GunKeys::Family::LockedGun, g)) == 1; };
    // A gun number outside the price list costs 1 << 30, about a billion, which puts it out of
    // reach instead of reading past the end.
    auto price = [&](int g) {
        return g >= 0 && g < static_cast<int>(armory->GunPrice.size()) ? armory->GunPrice[g] : 1 << 30;
    };

    // The highest owned number in the block, or the block's first if none is owned. With guns 4
    // and 5 owned in category 1, best is 5.
    int best = base;
    for (int g = base; g < base + 4; ++g)
        if (owned(g)) best = g;
    // Nothing above best is owned, so this comes to best + 1, here 6, or stays -1 when best is the
    // last of the block.
    int next = -1;
    for (int g = best + 1; g < base + 4 && next < 0; ++g)
        if (!owned(g)) next = g;

    // The next gun of the category when the cash reaches, else the best one owned.
    int gun = best;
    bool buy = false;
    if (next >= 0 && cash >= price(next)) {
        gun = next;
        buy = true;
        // Taken off now so that the upgrade test below sees only what the purchase leaves.
        cash -= price(next);
    }
    const bool equip = gun != equipped;
    const int upgrade_price = p.has_key(gun_key(GunKeys::Family::GunUpgradePrice, gun)) ? p.get_int(gun_key(GunKeys::Family::GunUpgradePrice, gun)) : 200;
    // An upgrade must not eat up the savings: unless the next gun was just bought or there is
    // none, half its price has to remain. With the next gun at 1000 and the upgrade at 200, a cash
    // of 700 leaves 500 and passes, while 699 does not.
    const bool upgrade = p.get_int(gun_key(GunKeys::Family::UpgradeForceValue, gun)) < 4 && cash >= upgrade_price &&
                         (next < 0 || buy || cash - upgrade_price >= price(next) / 2);
    if (!buy && !equip && !upgrade) return;
    shop_gun_ = gun;

    const std::string panel = std::string("/Canvas/") + category_panels[category];
    presses_.push_back({Press::Kind::button, "/Canvas/LevelSelectionPanel/Armory"});
    presses_.push_back({Press::Kind::button, std::string("/Canvas/GunSlectionPanel/") + category_tabs[category]});
    presses_.push_back({Press::Kind::button, panel + "/Thumb" + std::to_string(gun)});
    if (buy) presses_.push_back({Press::Kind::button, "/Canvas/AllGunPanel/Buy"});
    if (equip) presses_.push_back({Press::Kind::button_if_there, "/Canvas/AllGunPanel/Equip"});
    if (upgrade) presses_.push_back({Press::Kind::button, "/Canvas/GunUpgradPanel/Upgrade"});
    presses_.push_back({Press::Kind::button, "/Canvas/AllGunPanel/GoToMission"});
}

// The animal flow: from the main menu to the picker, the gun shop and the stage grid.
void Autoplay::plan_animal_route() {
    // The table is walked in a circle. A route_ of 3 takes the fourth row: dino11, Wolf, Guns,
    // Bow, Stages, then LionLevels/Stage6.
    const AnimalRoute& r = animal_routes[route_++ % std::size(animal_routes)];
    presses_.push_back({Press::Kind::button, "/Canvas/Menupanel/Animals"});
    for (const char* thumb : r.thumbs)
        presses_.push_back({Press::Kind::button, std::string("/Canvas/AnimalPanel/Thumbnails/") + thumb});
    presses_.push_back({Press::Kind::button, "/Canvas/AnimalPanel/Guns"});
    presses_.push_back({Press::Kind::button, std::string("/Canvas/GunShopPanel/Thumbnails/") + r.gun});
    // The bow's group name is empty, so no upgrade press is queued for it.
    if (*r.bars)
        presses_.push_back({Press::Kind::button_if_there, std::string("/Canvas/GunShopPanel/Bars/") + r.bars + "/Upgrade"});
    presses_.push_back({Press::Kind::button, "/Canvas/GunShopPanel/Stages"});
    presses_.push_back(
        {Press::Kind::button, std::string("/Canvas/StagePanel/Groups/") + r.family + "/Stage" + std::to_string(r.stage)});
    planned_ = true;
}

void Autoplay::say_animal_press(const std::string& press) {
    PrefStore& p = session_.prefs();
    // Gives the text on the button's Label child, or the path itself when there is no such child
    // or it has no Text.
    const auto label = [&](const std::string& path) {
        SceneObject* o = world().find_path(path + "/Label");
        Text* t = o ? o->get_component<Text>() : nullptr;
        return t ? t->text : path;
    };
    if (press.starts_with("/Canvas/AnimalPanel/Thumbnails/"))
        say("animals: picked " + p.get_string("Animal") + "; the later stages load \"" + AnimalSelection::LoadScene +
            "\"");
    else if (press.starts_with("/Canvas/GunShopPanel/Thumbnails/"))
        say("gun shop: " + label(press) + " (gun " + std::to_string(p.get_int("G")) + ")");
    else if (press.ends_with("/Upgrade")) {
        const int g = p.get_int("G");
        say("gun shop: upgraded gun " + std::to_string(g) + " to level " +
            std::to_string(p.get_int("UpgradeG" + std::to_string(g))) + ", bars " +
            std::to_string(p.get_int("UP" + std::to_string(g), 20)));
    } else if (press.starts_with("/Canvas/StagePanel/Groups/")) {
        // The search runs from the end because "/StagePanel" earlier in the path also contains
        // "/Stage". A path ending in "/LionLevels/Stage6" gives "6"; a search from the front would
        // give std::stoi text that is not a number.
        const std::string stage = press.substr(press.rfind("/Stage") + 6);
        say("stages: " + p.get_string("Animal") + " stage " + stage + " loads \"" +
            LevelSelection::SceneOfStage(std::stoi(stage)) + "\"");
    }
}

}  // namespace fh
