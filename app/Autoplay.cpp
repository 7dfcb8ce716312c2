#include "app/Autoplay.h"

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <cstdio>
#include <functional>
#include <ostream>

#include "app/Console.h"
#include "app/Replay.h"
#include "app/Session.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/media/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/armory/GunKeys.h"
#include "game/armory/HandelTextFile.h"
#include "game/armory/GunSelection.h"
#include "game/frontend/AnimalSelection.h"
#include "game/frontend/LevelSelection.h"
#include "game/frontend/MenuManager.h"
#include "game/hunt/Environments.h"
#include "game/hunt/GameManager.h"
#include "game/hunt/LevelHandler.h"
#include "game/hunt/LevelManager.h"
#include "game/hunt/LevelOrganizer.h"
#include "game/player/FPSPlayer.h"
#include "game/wildlife/AnimalDeath.h"
#include "game/wildlife/AttackingAI.h"
#include "game/wildlife/AttackingBeastAI.h"
#include "game/wildlife/Level5Dime.h"
#include "game/wildlife/OtherAnimalAI.h"
#include "game/wildlife/RexMultiShots.h"
#include "game/wildlife/SurvivalAI.h"
#include "shooter/MouseLook.h"
#include "shooter/Weapon.h"
#include "shooter/WeaponSet.h"

namespace fh {

namespace {

// How long a person takes between two presses, and how long the bot waits for a
// screen before it gives up.
constexpr int press_pause_frames = 8;
constexpr int give_up_frames = 60 * 60;  // a minute of frames at 60 per second

const char* const category_panels[] = {"SniperPanel", "AssaultsPanel", "ShotGunPanel"};
const char* const category_tabs[] = {"SniperTab", "AssaultTab", "ShotGunTab"};
const char* const env_buttons[] = {"MountainEnvernment", "ForestEnvernment", "IslandEnvernment"};
const char* const zone_names[] = {"no", "body", "head", "lung"};

std::string fixed1(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

// A gun's store key, as the armory writes it.
std::string gun_key(GunKeys::Family family, int gun) {
    std::string scratch;
    return std::string(GunKeys::key(family, gun, scratch));
}

// The animal flow's routes, one a hunt in turn: the animals to pick (the last is the
// hunted one; a lion or rhino first leaves its stage group up for the wolf), the gun
// shop's gun, and the grid stage whose scene is the one to visit.
struct AnimalRoute {
    std::vector<const char*> thumbs;  // under /Canvas/AnimalPanel/Thumbnails
    const char* gun;                  // under /Canvas/GunShopPanel/Thumbnails
    const char* bars;                 // its bar group, empty for the bow
    const char* family;               // under /Canvas/StagePanel/Groups
    const char* key;                  // the stage's unlock key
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

// The zone a collider's tag stands for: 1 body, 2 head, 3 lung, 0 none.
int zone_of(const SceneObject& o) {
    const std::string& tag = o.tag();
    if (tag == "AttackBody" || tag == "AttackBodyBeast" || tag == "Body") return 1;
    if (tag == "AttackHead" || tag == "AttackHeadBeast" || tag == "Head") return 2;
    if (tag == "LungShot") return 3;
    return 0;
}

bool open(const Collider* c) { return c && c->active_and_enabled() && c->in_world(); }

}  // namespace

const char* Autoplay::env_name(int env) {
    const Environment* e = environment_at(env);
    return e ? e->name : "?";
}

std::optional<int> Autoplay::env_by_name(const std::string& name) {
    for (int e = 0; e < 3; ++e)
        if (name == env_name(e)) return e;
    return std::nullopt;
}

Autoplay::Autoplay(Session& session, AutoplayOptions options, std::ostream& transcript)
    : session_(session), options_(options), out_(transcript), bot_random_(options.seed * 2654435761u + 17) {}

Autoplay::~Autoplay() = default;

World& Autoplay::world() const { return session_.world(); }

void Autoplay::say(const std::string& line) { out_ << line << '\n'; }

void Autoplay::fail(const std::string& why) {
    if (!failure_.empty()) return;
    failure_ = why;
    say("autoplay stopped: " + why);
}

int Autoplay::run() {
    if (options_.flow == AutoplayFlow::animals) {
        std::string keys;
        for (const AnimalRoute& r : animal_routes) {
            if (session_.prefs().get_int(r.key) == 1) continue;
            session_.prefs().set_int(r.key, 1);
            keys += (keys.empty() ? "" : ", ") + std::string(r.key);
        }
        if (!keys.empty()) say("store: opened the animal stages " + keys + " (nothing in the game opens them)");
    }
    if (options_.on_start) options_.on_start();
    if (!world().load_scene_now("Menu")) {
        fail("the scene \"Menu\" could not be loaded");
        return 1;
    }
    while (!done_ && failure_.empty()) {
        before_frame();
        if (done_ || !failure_.empty()) break;
        if (options_.recorder) options_.recorder->end_frame(options_.frame_s);
        world().step(options_.frame_s);
        if (world().quit_requested()) fail("the game quit");
    }
    print_summary();
    return failure_.empty() ? 0 : 1;
}

void Autoplay::print_summary() {
    say("played " + std::to_string(hunts_played_) + (hunts_played_ == 1 ? " hunt" : " hunts") + ": won " +
        std::to_string(hunts_won_) + ", lost " + std::to_string(hunts_played_ - hunts_won_) + "; cash " +
        std::to_string(session_.prefs().get_int(keys::Cash)));
}

// ---- recording and replaying ----------------------------------------------------------------

namespace {
std::string float_text(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}
std::string quoted(const std::string& word) {
    return word.find(' ') == std::string::npos && word.find('"') == std::string::npos ? word : "\"" + word + "\"";
}
}  // namespace

void Autoplay::record(const std::string& line) {
    if (!options_.recorder) return;
    sync_look();
    options_.recorder->line(line);
}

// The look as it stands, when it moved since the last one written: the bot's trial
// aims within a frame leave only their last.
void Autoplay::sync_look() {
    MouseLook* look = look_.get();
    // A person's aim turns by the look axes, recorded as they are given.
    if (!options_.recorder || !look || !is_perfect(options_.skill)) return;
    if (look_recorded_ && look->yaw() == recorded_yaw_ && look->pitch() == recorded_pitch_) return;
    recorded_yaw_ = look->yaw();
    recorded_pitch_ = look->pitch();
    look_recorded_ = true;
    options_.recorder->line("look " + float_text(recorded_yaw_) + " " + float_text(recorded_pitch_));
}

void Autoplay::before_line(const std::string& line) {
    const std::vector<std::string> w = split_words(line);
    if (w.empty()) return;
    shot_target_ = nullptr;
    if (w[0] == "click" && w.size() == 2) {
        const std::string& path = w[1];
        press_cash_ = session_.prefs().get_int(keys::Cash);
        press_equipped_ = session_.prefs().get_int(keys::EquipIndex);
        if (where_ != Where::hunt) return;
        if (!hunt_started_ && path == "/Hunt/UI/ObjectivePanel/Start") {
            begin_hunt();
            hunt_started_ = true;
        } else if (hunt_started_ && !result_printed_ &&
                   (path.starts_with("/Hunt/UI/CompletePanel/") || path.starts_with("/Hunt/UI/GameOverPanel/"))) {
            print_result(path.starts_with("/Hunt/UI/CompletePanel/"));
            leaving_ = true;
            idle_frames_ = 0;
        }
    } else if (w[0] == "fire" && where_ == Where::hunt) {
        // The zone the shot meets, as the bot's aim names it when it plays.
        const auto* physics = world().find_system<PhysicsSystem>();
        Camera* cam = Camera::main(world());
        Weapon* gun = Weapon::in_hand.get();
        if (!physics || !cam || !gun) return;
        const Transform& view = cam->transform();
        auto hit = physics->raycast(view.position(), view.forward(), gun->range, static_cast<std::uint32_t>(gun->hit_mask));
        if (!hit) return;
        for (Target& t : targets_)
            for (auto& [col, kind] : t.zones)
                if (col.get() == hit->collider) {
                    shot_target_ = &t;
                    shot_kind_ = kind;
                }
    }
}

void Autoplay::after_line(const std::string& line, bool ran) {
    const std::vector<std::string> w = split_words(line);
    if (!ran || w.empty()) return;
    if (w[0] == "click" && w.size() == 2 && where_ == Where::menu) {
        const std::string& p = w[1];
        if (p.starts_with("/Canvas/AnimalPanel/") || p.starts_with("/Canvas/GunShopPanel/") ||
            p.starts_with("/Canvas/StagePanel/"))
            say_animal_press(p);
        else
            say_press(p, press_cash_, press_equipped_);
    } else if (w[0] == "fire" && shot_target_) {
        shot_target_->last_zone = shot_kind_;
    }
}

// ---- the frame's decision ---------------------------------------------------------------

void Autoplay::before_frame() {
    if (done_ || !failure_.empty()) return;

    // A full-screen ad: look at it for a second, then press its close control.
    if (session_.ad_screen().panel()) {
        ad_seen_s_ += options_.frame_s;
        if (ad_seen_s_ >= 1 && !options_.replaying) {
            session_.ad_screen().press_close();
            record("ads close");
            ad_seen_s_ = 0;
        }
        return;
    }
    ad_seen_s_ = 0;

    // Which screen is up: a new controller means a new scene.
    std::uint64_t key = 0;
    Where where = Where::loading;
    if (GameManager* gm = GameManager::instance.get(); gm && world().active_scene_name() != "Menu") {
        key = gm->object().id();
        where = Where::hunt;
    } else if (MenuManager* menu = MenuManager::Instance.get()) {
        key = menu->object().id();
        where = Where::menu;
    }
    if (key != scene_key_) {
        scene_key_ = key;
        where_ = where;
        presses_.clear();
        planned_ = false;
        wait_frames_ = press_pause_frames;
        idle_frames_ = 0;
        hunt_started_ = end_noted_ = result_printed_ = leaving_ = false;
        targets_.clear();
        stop_walking();
        if (hunts_played_ >= options_.hunts && where != Where::loading) {
            done_ = true;  // the last hunt's Next or Restart has taken the player on
            return;
        }
    }
    if (where_ == Where::menu && !options_.replaying) menu_frame();
    if (where_ == Where::hunt) hunt_frame();
    if (where_ == Where::loading && ++idle_frames_ > give_up_frames) fail("no menu or hunt came up");
    sync_look();
}

// ---- the menu -------------------------------------------------------------------------------

bool Autoplay::shown(const std::string& path) const {
    SceneObject* o = world().find_path(path);
    return o && o->active_in_hierarchy();
}

bool Autoplay::click(const std::string& path) {
    SceneObject* o = world().find_path(path);
    Button* b = o ? o->get_component<Button>() : nullptr;
    if (!b || !b->interactable || !b->active_and_enabled()) return false;
    b->click();
    record("click " + quoted(path));
    wait_frames_ = press_pause_frames;
    return true;
}

void Autoplay::menu_frame() {
    if (wait_frames_ > 0) {
        --wait_frames_;
        return;
    }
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
            if (!click("/Canvas/Menupanel/Play")) fail("the main menu has no Play button to press");
            return;
        }
        env_ = options_.env ? *options_.env : rotation_++ % 3;
        if (!click(levels + "/Environments/" + env_buttons[env_])) {
            fail(std::string("no ") + env_buttons[env_] + " button to press");
            return;
        }
        planned_ = true;
        presses_.push_back("plan");  // the shopping is planned once the mission is set
        return;
    }
    if (!presses_.empty()) {
        std::string next = presses_.front();
        presses_.erase(presses_.begin());
        if (next == "plan") {
            plan_shopping();
            presses_.push_back(levels + "/Start");
            return;
        }
        const bool optional = next[0] == '?';
        if (optional) next.erase(0, 1);
        const int cash = session_.prefs().get_int(keys::Cash);
        const int equipped = session_.prefs().get_int(keys::EquipIndex);
        if (!click(next)) {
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
    if (press.ends_with("/Buy") && now_cash < cash)
        say("armory: bought " + gun_label(shop_gun_) + " for " + std::to_string(cash - now_cash) + "; cash " +
            std::to_string(now_cash));
    if (press.ends_with("/Equip") && e != equipped) say("armory: equipped " + gun_label(e));
    if (press.ends_with("/Upgrade") && now_cash < cash)
        say("armory: upgraded " + gun_label(e) + " to level " +
            std::to_string(session_.prefs().get_int(gun_key(GunKeys::Family::UpgradeForceValue, e))) + " for " +
            std::to_string(cash - now_cash) + "; cash " + std::to_string(now_cash));
}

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
    auto price = [&](int g) {
        return g >= 0 && g < static_cast<int>(armory->GunPrice.size()) ? armory->GunPrice[g] : 1 << 30;
    };

    int best = base;
    for (int g = base; g < base + 4; ++g)
        if (owned(g)) best = g;
    int next = -1;
    for (int g = best + 1; g < base + 4 && next < 0; ++g)
        if (!owned(g)) next = g;

    // The next gun of the category when the cash reaches, else the best one owned.
    int gun = best;
    bool buy = false;
    if (next >= 0 && cash >= price(next)) {
        gun = next;
        buy = true;
        cash -= price(next);
    }
    const bool equip = gun != equipped;
    const int upgrade_price = p.has_key(gun_key(GunKeys::Family::GunUpgradePrice, gun)) ? p.get_int(gun_key(GunKeys::Family::GunUpgradePrice, gun)) : 200;
    const bool upgrade = p.get_int(gun_key(GunKeys::Family::UpgradeForceValue, gun)) < 4 && cash >= upgrade_price &&
                         (next < 0 || buy || cash - upgrade_price >= price(next) / 2);
    if (!buy && !equip && !upgrade) return;
    shop_gun_ = gun;

    const std::string panel = std::string("/Canvas/") + category_panels[category];
    presses_.push_back("/Canvas/LevelSelectionPanel/Armory");
    presses_.push_back(std::string("/Canvas/GunSlectionPanel/") + category_tabs[category]);
    presses_.push_back(panel + "/Thumb" + std::to_string(gun));
    if (buy) presses_.push_back("/Canvas/AllGunPanel/Buy");
    if (equip) presses_.push_back("?/Canvas/AllGunPanel/Equip");
    if (upgrade) presses_.push_back("/Canvas/GunUpgradPanel/Upgrade");
    presses_.push_back("/Canvas/AllGunPanel/GoToMission");
}

// The animal flow: from the main menu to the picker, the gun shop and the stage grid.
void Autoplay::plan_animal_route() {
    const AnimalRoute& r = animal_routes[route_++ % std::size(animal_routes)];
    presses_.push_back("/Canvas/Menupanel/Animals");
    for (const char* thumb : r.thumbs) presses_.push_back(std::string("/Canvas/AnimalPanel/Thumbnails/") + thumb);
    presses_.push_back("/Canvas/AnimalPanel/Guns");
    presses_.push_back(std::string("/Canvas/GunShopPanel/Thumbnails/") + r.gun);
    if (*r.bars) presses_.push_back(std::string("?/Canvas/GunShopPanel/Bars/") + r.bars + "/Upgrade");
    presses_.push_back("/Canvas/GunShopPanel/Stages");
    presses_.push_back(std::string("/Canvas/StagePanel/Groups/") + r.family + "/Stage" + std::to_string(r.stage));
    planned_ = true;
}

void Autoplay::say_animal_press(const std::string& press) {
    PrefStore& p = session_.prefs();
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
        const std::string stage = press.substr(press.rfind("/Stage") + 6);
        say("stages: " + p.get_string("Animal") + " stage " + stage + " loads \"" +
            LevelSelection::SceneOfStage(std::stoi(stage)) + "\"");
    }
}

// ---- the hunt -------------------------------------------------------------------------------

void Autoplay::hunt_frame() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    if (leaving_) {
        if (++idle_frames_ > give_up_frames) fail("the hunt's next scene never came");
        return;
    }
    if (!hunt_started_) {
        if (options_.replaying) return;  // the replay's Start press begins the hunt
        if (wait_frames_ > 0) {
            --wait_frames_;
            return;
        }
        if (!shown("/Hunt/UI/ObjectivePanel")) {
            if (++idle_frames_ > give_up_frames) fail("the objective panel never showed");
            return;
        }
        begin_hunt();
        if (!click("/Hunt/UI/ObjectivePanel/Start")) fail("the objective panel has no Start button");
        hunt_started_ = true;
        return;
    }

    // Counted in frames: a stopped clock, or an end whose panel never shows, would hold
    // the bot for ever.
    if (++hunt_frames_ > hunt_frame_limit_) {
        fail("the hunt never ended (" + fixed1(world().clock().now() - hunt_start_s_) + " s on the clock, time scale " +
             fixed1(world().clock().scale()) + (gm->EndStarted ? ", its end started" : "") + ")");
        return;
    }
    watch_kills();
    if (gm->EndStarted && !end_noted_) note_end();

    if (options_.replaying) return;  // the rest is the bot's play
    if (shown("/Hunt/UI/CompletePanel")) {
        finish_hunt(true);
        return;
    }
    if (shown("/Hunt/UI/GameOverPanel")) {
        finish_hunt(false);
        return;
    }
    if (gm->EndStarted) {
        stop_walking();  // decided: wait for the panel
        return;
    }
    if (shown("/Hunt/UI/GamePanel")) shooting_frame();
    if (world().clock().now() - hunt_start_s_ > 3600) fail("the hunt never ended");
}

void Autoplay::begin_hunt() {
    ++hunt_number_;
    cash_before_ = session_.prefs().get_int(keys::Cash);
    hunt_start_s_ = world().clock().now();
    blocked_frames_ = 0;
    cause_.clear();

    const std::string scene = world().active_scene_name();
    // The environments by the names the menu gives them; the animal hunts by their scene.
    const Environment* hunt_env = environment_of_scene(scene);
    const std::string env = hunt_env ? std::string(hunt_env->name) : "\"" + scene + "\"";
    LevelManager* manager = LevelManager::instance.get();
    LevelHandler* stage = manager ? manager->ActiveStageHandler() : nullptr;
    LevelOrganizer* organizer = LevelOrganizer::instance.get();
    say("hunt " + std::to_string(hunt_number_) + ": " + env + " stage " +
        std::to_string(manager ? manager->CurrentStageLevel : 0) +
        (organizer ? " \"" + organizer->Active_LevelName + "\"" : std::string()));
    if (GameManager* gm = GameManager::instance.get(); gm && gm->LevelObjectiveShow)
        say("  objective: " + gm->LevelObjectiveShow->text);
    if (stage)
        say("  targets: kill " + std::to_string(stage->NAnimlKill) + "; body " + std::to_string(stage->BodyShotKill) +
            ", head " + std::to_string(stage->HeadShotKill) + ", lung " + std::to_string(stage->LungShotKill) +
            "; countdown " + fixed1(GameManager::Timer) + " s");
    if (WeaponSet* set = WeaponSet::instance.get()) {
        const int e = session_.prefs().get_int(keys::EquipIndex);
        if (Weapon* w = set->weapon(set->first_weapon))
            say("  gun: " + w->object().name() + " (gun " + std::to_string(e) + "): damage " +
                std::to_string(w->damage) + ", force " + std::to_string(w->force) + ", range " + fixed1(w->range));
    }

    // The stage's animals in hierarchy order, the hidden second wave included.
    SceneObject* stage_object = stage ? &stage->object() : nullptr;
    if (!stage_object) return;
    std::vector<SceneObject*> stack{stage_object};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        Target t;
        t.object = o;
        if ((t.dino = o->get_component<AttackingAI>())) t.kind = Kind::dino;
        else if ((t.beast = o->get_component<AttackingBeastAI>())) t.kind = Kind::beast;
        else if ((t.survival = o->get_component<SurvivalAI>())) t.kind = Kind::survival;
        else if ((t.bystander = o->get_component<OtherAnimalAI>())) t.kind = Kind::bystander;
        if (t.dino || t.beast || t.survival || t.bystander) {
            std::vector<Collider*> colliders;
            o->get_components_in_children(colliders, true);
            for (Collider* c : colliders)
                if (int zone = zone_of(c->object()); zone > 0 && !c->trigger) t.zones.push_back({c, zone});
            targets_.push_back(std::move(t));
            continue;  // an animal's own children are its parts
        }
        for (size_t i = o->transform().child_count(); i-- > 0;)
            stack.push_back(&o->transform().child(i)->object());
    }

    camps_.clear();
    for (const auto& o : world().objects())
        if (o->active_in_hierarchy() && o->get_component<AnimalDeath>()) camps_.push_back(o->transform().position());
    look_ = world().find_component<MouseLook>();
    look_recorded_ = false;
    sighted_ = nullptr;
    // The countdown and a minute more, in frames.
    hunt_frames_ = 0;
    hunt_frame_limit_ = static_cast<long>((std::max(0.0f, GameManager::Timer) + 60) / options_.frame_s);
}

// A gun's name as its thumbnail shows it.
std::string Autoplay::gun_label(int gun) const {
    std::string name = "gun " + std::to_string(gun);
    if (gun < 0 || gun > 11) return name;
    SceneObject* label = world().find_path(std::string("/Canvas/") + category_panels[gun / 4] + "/Thumb" +
                                           std::to_string(gun) + "/Label");
    Text* t = label ? label->get_component<Text>() : nullptr;
    return t && !t->text.empty() ? t->text + " (" + name + ")" : name;
}

int Autoplay::kills_made() const {
    int kills = 0;
    for (const Target& t : targets_)
        if (t.dead && !t.gone && t.kind != Kind::bystander) ++kills;
    return kills;
}

std::string Autoplay::counters() const {
    GameManager* gm = GameManager::instance.get();
    LevelHandler* stage = LevelManager::instance ? LevelManager::instance->ActiveStageHandler() : nullptr;
    if (!gm || !stage) return "";
    return "body " + std::to_string(gm->BodyShot) + "/" + std::to_string(stage->BodyShotKill) + ", head " +
           std::to_string(gm->HeadShot) + "/" + std::to_string(stage->HeadShotKill) + ", lung " +
           std::to_string(gm->LungShot) + "/" + std::to_string(stage->LungShotKill);
}

void Autoplay::print_kill(const Target& t, int zone) {
    GameManager* gm = GameManager::instance.get();
    const int kills = kills_made();
    Camera* cam = Camera::main(world());
    SceneObject* o = t.object.get();
    const double at = cam && o ? distance(cam->transform().position(), o->transform().position()) : 0;
    say("  kill: " + (o ? o->name() : std::string("?")) + " by " + zone_names[std::clamp(zone, 0, 3)] + " shot at " +
        fixed1(at) + " m; kills " + std::to_string(kills) + " / " + std::to_string(gm ? gm->TotalAnimal : 0) + "; " +
        counters());
}

void Autoplay::watch_kills() {
    for (Target& t : targets_) {
        if (t.dead) continue;
        SceneObject* o = t.object.get();
        if (!o) {  // taken away by the end of the hunt, not killed
            t.dead = true;
            t.gone = true;
            continue;
        }
        bool dead = false;
        int zone = t.last_zone;
        switch (t.kind) {
            case Kind::dino:
                if (o && t.dino->death) dead = true;
                if (o) zone = t.dino->LastShotType;
                break;
            case Kind::beast:
                if (o && !t.beast->enabled()) dead = true;
                break;
            case Kind::survival:
                if (o && !t.survival->enabled()) dead = true;
                break;
            case Kind::bystander:
                if (o && t.bystander->Death) {
                    t.dead = true;
                    say("  wrong kill: " + o->name() + " is no target; the warning shows and nothing counts");
                }
                continue;
        }
        if (!dead) continue;
        t.dead = true;
        print_kill(t, zone);
    }
}

void Autoplay::note_end() {
    end_noted_ = true;
    stop_walking();
    GameManager* gm = GameManager::instance.get();
    const Slider* bar = gm->HealthSlider.get();
    const int kills = kills_made();
    if (!(GameManager::Timer >= 0))
        cause_ = "countdown";
    else if (bar && bar->value() < GameManager::DeadBelowHitPoints)
        cause_ = "death";
    else if (kills >= gm->TotalAnimal)
        cause_ = gm->BodyShotCondition() && gm->HeadShotCondition() && gm->LungShotCondition() ? "won"
                                                                                               : "missing shot kind";
    else
        cause_ = "kill trigger";
}

void Autoplay::finish_hunt(bool won) {
    if (result_printed_) return;
    if (wait_frames_ > 0) {  // a look at the panel first
        --wait_frames_;
        return;
    }
    print_result(won);
    // On, as a person would: the next stage after a win, the same one again after a loss.
    // The animal flow goes back to the menu for its next route.
    std::string button = won ? "/Hunt/UI/CompletePanel/Next" : "/Hunt/UI/GameOverPanel/Restart";
    if (options_.flow == AutoplayFlow::animals)
        button = won ? "/Hunt/UI/CompletePanel/Menu" : "/Hunt/UI/GameOverPanel/Menu";
    if (!click(button)) {
        fail("could not press " + button);
        return;
    }
    leaving_ = true;
    idle_frames_ = 0;
}

void Autoplay::print_result(bool won) {
    result_printed_ = true;
    if (!end_noted_) note_end();
    const double took = world().clock().now() - hunt_start_s_;
    const int cash = session_.prefs().get_int(keys::Cash);
    const std::string paid = (cash >= cash_before_ ? "+" : "") + std::to_string(cash - cash_before_);
    if (won)
        say("  result: won after " + fixed1(took) + " s; cash " + std::to_string(cash) + " (" + paid + ")");
    else
        say("  result: lost by " + (cause_ == "won" ? std::string("an end after the win") : cause_) + " after " +
            fixed1(took) + " s; cash " + std::to_string(cash) + " (" + paid + ")");
    ++hunts_played_;
    if (won) ++hunts_won_;
}

// ---- shooting -------------------------------------------------------------------------------

void Autoplay::shooting_frame() {
    if (!is_perfect(options_.skill)) {
        human_shooting_frame();
        return;
    }
    Weapon* w = Weapon::in_hand.get();
    if (!w || w->reloading()) return;
    if (w->rounds_in_clip <= 0) {
        if (w->spare_rounds > 0) click("/Hunt/UI/Controls/Reload");
        return;
    }
    if (world().clock().now() < w->last_shot_start + w->fire_interval) return;  // not ready: no aiming yet

    std::optional<Aim> aim = choose_aim();
    if (!aim) {
        // Nothing in reach: walk towards the nearest living target after a while.
        if (++blocked_frames_ > static_cast<long>(3 / options_.frame_s)) {
            const Target* nearest = nullptr;
            float best = 1e9f;
            Camera* cam = Camera::main(world());
            for (const Target& t : targets_) {
                SceneObject* o = t.object.get();
                if (t.dead || t.kind == Kind::bystander || !o || !o->active_in_hierarchy() || !cam) continue;
                float d = distance(cam->transform().position(), o->transform().position());
                if (d < best) best = d, nearest = &t;
            }
            walk_towards(nearest);
        }
        return;
    }
    blocked_frames_ = 0;
    stop_walking();
    if (w->try_fire() == Weapon::FireResult::fired) {
        record("fire");
        if (aim->target) aim->target->last_zone = aim->kind;
    }
}

// The shot kinds a dinosaur's kill can count as (bits 1 body, 2 head, 3 lung): the zone
// switchers open the head last, so their kills are head kills; others die in any zone.
int Autoplay::kill_kinds(const Target& t) {
    if (t.kind != Kind::dino) return 0;
    SceneObject* o = t.object.get();
    if (o && (o->get_component<RexMultiShots>() || o->get_component<Level5Dime>())) return 1 << 2;
    int bits = 0;
    for (const auto& zone : t.zones) bits |= 1 << zone.second;
    return bits;
}

// Whether the dinosaurs still alive (all but `without`) can bring the needed shot kinds,
// one kind each, within `budget` more kills.
bool Autoplay::feasible(const int need[4], int budget, const Target* without) const {
    int masks[16];
    int n = 0;
    for (const Target& t : targets_)
        if (&t != without && !t.dead && t.kind == Kind::dino && t.object && n < 16) masks[n++] = kill_kinds(t);
    if (need[1] + need[2] + need[3] > budget) return false;
    // A small matching by search: stages hold a handful of dinosaurs.
    std::function<bool(int, int, int, int)> fit = [&](int used, int body, int head, int lung) {
        if (body == 0 && head == 0 && lung == 0) return true;
        const int kind = body > 0 ? 1 : head > 0 ? 2 : 3;
        for (int i = 0; i < n; ++i) {
            if (used & (1 << i) || !(masks[i] & (1 << kind))) continue;
            if (fit(used | (1 << i), body - (kind == 1), head - (kind == 2), lung - (kind == 3))) return true;
        }
        return false;
    };
    return fit(0, need[1], need[2], need[3]);
}

std::optional<Autoplay::Aim> Autoplay::choose_aim() {
    GameManager* gm = GameManager::instance.get();
    LevelHandler* stage = LevelManager::instance ? LevelManager::instance->ActiveStageHandler() : nullptr;
    Weapon* w = Weapon::in_hand.get();
    Camera* cam = Camera::main(world());
    if (!gm || !stage || !w || !cam) return std::nullopt;
    const Vec3 eye = cam->transform().position();

    // What the objective still needs, and the kills left to bring it.
    const int need[4] = {0, std::max(0, stage->BodyShotKill - gm->BodyShot),
                         std::max(0, stage->HeadShotKill - gm->HeadShot), std::max(0, stage->LungShotKill - gm->LungShot)};
    const int kills = kills_made();
    const int kills_left = gm->TotalAnimal - kills;

    std::vector<Candidate>& order = order_;
    order.clear();
    for (Target& t : targets_) {
        SceneObject* o = t.object.get();
        if (t.dead || t.kind == Kind::bystander || !o || !o->active_in_hierarchy()) continue;
        if (t.kind == Kind::dino && t.dino->health <= 0) continue;  // falling already: another shot would change its kill's zone
        const float d = distance(eye, o->transform().position());
        if (d > w->range) continue;
        float rank = 3 + d / 1000;
        const bool attacker = t.kind == Kind::dino || t.kind == Kind::beast;
        if (attacker && d < 25) rank = d / 1000;
        else if (t.kind == Kind::dino && t.dino->health < t.dino->starthealth) rank = 2 + d / 1000;
        if (t.kind == Kind::dino)
            for (Vec3 c : camps_)
                if (distance(c, o->transform().position()) < 70) rank = std::min(rank, 1 + d / 1000);
        order.push_back({&t, rank, d});
    }
    std::stable_sort(order.begin(), order.end(), [](const Candidate& a, const Candidate& b) { return a.rank < b.rank; });

    int rays = 0;
    auto try_zones = [&](Target& t) -> std::optional<Aim> {
        for (auto [col, kind] : zones_) {
            if (rays >= 16) return std::nullopt;  // enough looking for one frame
            ++rays;
            Aim a{&t, col, kind};
            if (aim_at(a)) return a;
        }
        return std::nullopt;
    };
    auto add = [&](Target& t, int kind) {
        for (auto& [col, k] : t.zones)
            if (k == kind && open(col.get())) zones_.push_back({col.get(), kind});
    };
    for (const Candidate& c : order) {
        Target& t = *c.target;
        zones_.clear();
        if (t.kind == Kind::dino) {
            if (t.dino->health <= static_cast<float>(w->damage)) {
                // The kill shot: a zone whose kind leaves the objective within reach,
                // the kinds still needed first.
                const int bits = kill_kinds(t);
                for (int k : {3, 1, 2, 0}) {
                    if (k == 0) {
                        for (int free : {2, 1, 3})
                            if (need[free] == 0 && bits & (1 << free) && feasible(need, kills_left - 1, &t)) add(t, free);
                        break;
                    }
                    if (need[k] == 0 || !(bits & (1 << k))) continue;
                    int rest[4] = {0, need[1], need[2], need[3]};
                    --rest[k];
                    if (feasible(rest, kills_left - 1, &t)) add(t, k);
                }
            } else {
                for (int k : {1, 3, 2}) add(t, k);  // a wound: any open zone
            }
        } else if (feasible(need, kills_left - 1, nullptr)) {
            for (int k : {2, 1}) add(t, k);  // its kill counts for no shot kind
        }
        if (auto a = try_zones(t)) return a;
    }
    // Nothing the objective allows: still shoot what is about to bite.
    for (const Candidate& c : order) {
        if (c.distance > 15 || c.target->kind == Kind::survival) continue;
        zones_.clear();
        for (int k : {2, 3, 1}) add(*c.target, k);
        if (auto a = try_zones(*c.target)) return a;
    }
    return std::nullopt;
}

bool Autoplay::aim_at(const Aim& aim) {
    MouseLook* look = look_.get();
    Camera* cam = Camera::main(world());
    if (!look || !cam || !aim.zone) return false;
    Vec3 middle, half;
    aim.zone->local_bounds(middle, half);
    const Transform& zt = aim.zone->object().transform();
    // The middle first, then points towards the box's edges, as a person corrects the aim.
    // The middle, then points towards the box's faces: a body half hidden behind the lung
    // or the head still shows an edge.
    static const Vec3 offsets[] = {{0, 0, 0},     {0, -0.85f, 0}, {0, 0, -0.6f}, {0.85f, 0, 0},
                                   {-0.85f, 0, 0}, {0, 0.85f, 0},  {0, 0, 0.6f}};
    for (const Vec3& f : offsets) {
        const Vec3 point = zt.transform_point(middle + Vec3{half.x * f.x, half.y * f.y, half.z * f.z});
        if (!is_perfect(options_.skill)) {  // a person looks without turning first
            if (!sight_meets(*aim.zone, point)) continue;
            aim_point_ = point;
            return true;
        }
        for (int round = 0; round < 3; ++round) {  // the camera sits off the turning point
            cam->transform().set_local_rotation(Quat::identity());
            const Vec3 d = point - cam->transform().position();
            const float flat = std::sqrt(d.x * d.x + d.z * d.z);
            if (flat < 1e-4f) return false;
            look->set_look(std::atan2(d.x, d.z) * rad_to_deg, -std::atan2(d.y, flat) * rad_to_deg);
        }
        if (view_meets(*aim.zone)) return true;
    }
    return false;
}

bool Autoplay::view_meets(const Collider& zone) const {
    const auto* physics = world().find_system<PhysicsSystem>();
    Camera* cam = Camera::main(world());
    Weapon* w = Weapon::in_hand.get();
    if (!physics || !cam || !w) return false;
    const Transform& view = cam->transform();
    auto hit = physics->raycast(view.position(), view.forward(), w->range, static_cast<std::uint32_t>(w->hit_mask));
    return hit && hit->collider == &zone;
}

void Autoplay::walk_towards(const Target* t) {
    SceneObject* o = t ? t->object.get() : nullptr;
    MouseLook* look = look_.get();
    Camera* cam = Camera::main(world());
    if (!o || !look || !cam) {
        stop_walking();
        return;
    }
    const Vec3 d = o->transform().position() - cam->transform().position();
    look->set_look(std::atan2(d.x, d.z) * rad_to_deg, 0);
    if (!walking_) {
        session_.scripted_input().key_down("w");
        record("key w down");
        walking_ = true;
    }
}

void Autoplay::stop_walking() {
    if (!walking_) return;
    session_.scripted_input().key_up("w");
    record("key w up");
    walking_ = false;
}

}  // namespace fh
