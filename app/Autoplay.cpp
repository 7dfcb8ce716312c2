/*
 * Drives the bot one fixed frame at a time: run() loads the menu, then alternates a decision in
 * before_frame() with a step of the world until the hunts are played or a failure is noted. Each
 * decision first deals with an ad, then finds which controller is up, clears the per-scene state
 * when that changed, and hands over to the menu or hunt code. Presses and looks go to the recorder
 * as console lines, written before the frame they belong to is closed. In a replay, before_line()
 * and after_line() wrap those lines and keep the transcript going without the bot's own input.
 */
#include "app/Autoplay.h"

#include <ostream>

#include "app/AutoplayParts.h"
#include "app/Console.h"
#include "app/Replay.h"
#include "app/Session.h"
#include "engine/core/World.h"
#include "engine/media/Camera.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/Button.h"
#include "game/frontend/MenuManager.h"
#include "game/hunt/Environments.h"
#include "game/hunt/GameManager.h"
#include "shooter/MouseLook.h"
#include "shooter/Weapon.h"

// The bot's core: the frame loop, which screen is up, presses, and the replay's lines.
// Its menu, hunt and aim are in AutoplayMenu.cpp, AutoplayHunt.cpp and AutoplayAim.cpp.

namespace fh {

using namespace autoplay;

const char* Autoplay::env_name(int env) {
    const Environment* e = environment_at(env);
    return e ? e->name : "?";
}

// The match is exact and case-sensitive, over the numbers 0 to 2; an unknown name gives an empty
// result rather than a default.
std::optional<int> Autoplay::env_by_name(const std::string& name) {
    for (int e = 0; e < 3; ++e)
        if (name == env_name(e)) return e;
    return std::nullopt;
}

// The session and the transcript are kept by reference and must outlive the bot. The seed is
// spread by a multiplier in 64-bit arithmetic that wraps: seed 0 gives 17 and seed 1 gives
// 2654435778.
Autoplay::Autoplay(Session& session, AutoplayOptions options, std::ostream& transcript)
    : session_(session), options_(options), out_(transcript), bot_random_(options.seed * 2654435761u + 17) {}

Autoplay::~Autoplay() = default;

World& Autoplay::world() const { return session_.world(); }

void Autoplay::say(const std::string& line) { out_ << line << '\n'; }

void Autoplay::fail(const std::string& why) {
    // The first reason is kept, as what fails after it is often just its result; a non-empty
    // failure_ is also what ends the loop in run().
    if (!failure_.empty()) return;
    failure_ = why;
    say("autoplay stopped: " + why);
}

int Autoplay::run() {
    // The store is prepared before on_start and before the menu loads, so both find the animal
    // stages' keys already set.
    if (options_.flow == AutoplayFlow::animals) open_animal_stages();
    if (options_.on_start) options_.on_start();
    if (!world().load_scene_now("Menu")) {
        fail("the scene \"Menu\" could not be loaded");
        return 1;
    }
    while (!done_ && failure_.empty()) {
        before_frame();
        // A decision that ended or failed the run must not be followed by another recorded frame
        // or step.
        if (done_ || !failure_.empty()) break;
        // Closing the frame before the step puts the lines just recorded in the same frame as the
        // step they acted on.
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
    // Nine significant digits are enough to read back the same float, so a replayed look is not
    // off by a rounding step.
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}
// Quotes hold a path with spaces together, since a click line must split into exactly two words
// for before_line().
std::string quoted(const std::string& word) {
    return word.find(' ') == std::string::npos && word.find('"') == std::string::npos ? word : "\"" + word + "\"";
}
}  // namespace

void Autoplay::record(const std::string& line) {
    if (!options_.recorder) return;
    // The look goes first: a shot's line has to follow the turn that aimed it, or the replay would
    // fire along the old view.
    sync_look();
    options_.recorder->line(line);
}

// The look as it stands, when it moved since the last one written: the bot's trial
// aims within a frame leave only their last.
void Autoplay::sync_look() {
    MouseLook* look = look_.get();
    // A person's aim turns by the look axes, recorded as they are given.
    if (!options_.recorder || !look || !is_perfect(options_.skill)) return;
    // Exact comparison is right here, because the recorded values are plain copies of the look's
    // own.
    if (look_recorded_ && look->yaw() == recorded_yaw_ && look->pitch() == recorded_pitch_) return;
    recorded_yaw_ = look->yaw();
    recorded_pitch_ = look->pitch();
    look_recorded_ = true;
    options_.recorder->line("look " + float_text(recorded_yaw_) + " " + float_text(recorded_pitch_));
}

void Autoplay::before_line(const std::string& line) {
    const std::vector<std::string> w = split_words(line);
    if (w.empty()) return;
    // Forgets the previous shot's target, so after_line() can't credit a later line with it.
    shot_target_ = nullptr;
    if (w[0] == "click" && w.size() == 2) {
        const std::string& path = w[1];
        // Cash and equipped gun are read before the press changes them; after_line() hands them to
        // say_press() for comparison.
        press_cash_ = session_.prefs().get_int(keys::Cash);
        press_equipped_ = session_.prefs().get_int(keys::EquipIndex);
        if (where_ != Where::hunt) return;
        if (!hunt_started_ && path == "/Hunt/UI/ObjectivePanel/Start") {
            // The hunt is read before the Start press runs, in the same order as hunt_frame() does
            // it when the bot plays.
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
        // The ray uses the range and hit mask of the gun in hand, as view_meets() does, so the
        // replay names the zone the bot aimed at.
        auto hit = physics->raycast(view.position(), view.forward(), gun->range, static_cast<std::uint32_t>(gun->hit_mask));
        if (!hit) return;
        for (Target& t : targets_)
            for (auto& [col, kind] : t.zones)
                if (col.get() == hit->collider) {
                    // This points into targets_, so it holds just while that vector is neither
                    // cleared nor grown; after_line() uses it right after the shot.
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
        // The zone is stored after the line ran, and only if it did, for watch_kills() to name
        // when the animal is found dead.
        shot_target_->last_zone = shot_kind_;
    }
}

// ---- the frame's decision ---------------------------------------------------------------

void Autoplay::before_frame() {
    if (done_ || !failure_.empty()) return;

    // A full-screen ad: look at it for a second, then press its close control.
    if (session_.ad_screen().panel()) {
        // Counted in the bot's frame time, not the world's clock, so a stopped clock can't hold
        // the ad up: at 1/60 s it takes about 60 frames. In a replay the recorded line closes it.
        ad_seen_s_ += options_.frame_s;
        if (ad_seen_s_ >= 1 && !options_.replaying) {
            session_.ad_screen().press_close();
            record("ads close");
            ad_seen_s_ = 0;
        }
        // While the ad is up no menu or hunt decision is made, and their idle counts stand still.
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
    // The key is 0 while no controller exists, so leaving a scene and entering the next can each
    // count as a change, and both clear what belonged to the old scene.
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
        // Checked on arrival in a new scene, not when the result is printed, so the last result's
        // button is still pressed and its scene change played out. The loading gap between scenes
        // doesn't count as arrival.
        if (hunts_played_ >= options_.hunts && where != Where::loading) {
            done_ = true;  // the last hunt's Next or Restart has taken the player on
            return;
        }
    }
    if (where_ == Where::menu && !options_.replaying) menu_frame();
    // Unlike the menu, the hunt runs in a replay too: it watches kills and the end, and returns
    // before giving input.
    if (where_ == Where::hunt) hunt_frame();
    if (where_ == Where::loading && ++idle_frames_ > give_up_frames) fail("no menu or hunt came up");
    // Catches a turn made without a shot or press this frame, such as the one that walks towards
    // an animal.
    sync_look();
}

// ---- presses --------------------------------------------------------------------------------

bool Autoplay::shown(const std::string& path) const {
    SceneObject* o = world().find_path(path);
    return o && o->active_in_hierarchy();
}

// False means nothing was pressed, and no failure is noted here: hunt_frame() and finish_hunt()
// treat it as one, while a Reload that can't be pressed is just tried again later.
bool Autoplay::click(const std::string& path) {
    SceneObject* o = world().find_path(path);
    Button* b = o ? o->get_component<Button>() : nullptr;
    if (!b || !b->interactable || !b->active_and_enabled()) return false;
    b->click();
    record("click " + quoted(path));
    wait_frames_ = press_pause_frames;
    return true;
}

}  // namespace fh
