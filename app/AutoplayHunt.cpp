/*
 * Follows one hunt from the objective panel to the button that leaves its result. The first frames
 * wait for the panel, read the stage into targets_ and press Start; after that each frame looks
 * for new deaths, notes why the hunt ended, and either shoots or handles the result panel. The
 * transcript is built from state read out of the game's own scripts, so a replay runs the same
 * watching code and stops before the parts that give input. begin_hunt() must come first, since
 * the kill counts, cash difference and time limits rest on what it stores.
 */
#include "app/Autoplay.h"

#include <algorithm>

#include "app/AutoplayParts.h"
#include "app/Session.h"
#include "engine/core/World.h"
#include "engine/media/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/hunt/Environments.h"
#include "game/hunt/GameManager.h"
#include "game/hunt/LevelHandler.h"
#include "game/hunt/LevelManager.h"
#include "game/hunt/LevelOrganizer.h"
#include "game/wildlife/AnimalDeath.h"
#include "game/wildlife/AttackingAI.h"
#include "game/wildlife/AttackingBeastAI.h"
#include "game/wildlife/OtherAnimalAI.h"
#include "game/wildlife/SurvivalAI.h"
#include "shooter/MouseLook.h"
#include "shooter/Weapon.h"
#include "shooter/WeaponSet.h"

// The bot in a hunt: the objective panel, the stage's targets and kills, the end and
// its cause, and the press that leaves the result.

namespace fh {

using namespace autoplay;

namespace {
// Indexed by the zone numbers 0 to 3; print_kill() clamps to that range before using it.
const char* const zone_names[] = {"no", "body", "head", "lung"};
}  // namespace

void Autoplay::hunt_frame() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    // The result's button has been pressed, so nothing is left but to wait; before_frame() clears
    // this flag when the next scene's controller appears.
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
        // Read before the press, so the objective, countdown and cash are those the panel shows
        // and not what the started hunt has made of them.
        begin_hunt();
        if (!click("/Hunt/UI/ObjectivePanel/Start")) fail("the objective panel has no Start button");
        hunt_started_ = true;
        return;
    }

    // Counted in frames: a stopped clock, or an end whose panel never shows, would hold
    // the bot for ever.
    if (++hunt_frames_ > hunt_frame_limit_) {
        // What a stuck hunt is found by: the clock, the end, the health bar, the panel up.
        const Slider* bar = gm->HealthSlider.get();
        // The first panel found shown is named, with the result panels ahead of the game panel in
        // case more than one is up.
        const char* panel = shown("/Hunt/UI/CompletePanel")   ? "the complete panel"
                            : shown("/Hunt/UI/GameOverPanel") ? "the game-over panel"
                            : shown("/Hunt/UI/PausePanel")    ? "the pause panel"
                            : shown("/Hunt/UI/GamePanel")     ? "the game panel"
                                                              : "no panel";
        fail("the hunt never ended (" + fixed1(world().clock().now() - hunt_start_s_) + " s on the clock, time scale " +
             fixed1(world().clock().scale()) + (gm->EndStarted ? ", its end started" : "") +
             (bar ? ", health bar " + fixed1(bar->value()) : std::string()) + ", " + panel + " up)");
        return;
    }
    // Kills come before the end: note_end() compares the number of dead targets with the total,
    // and the last kill may have happened in the very step that ended the hunt.
    watch_kills();
    if (gm->EndStarted && !end_noted_) note_end();

    // In a replay the result is printed by before_line() when the recorded panel button comes up,
    // so the panels are left alone here.
    if (options_.replaying) return;  // the rest is the bot's play
    if (shown("/Hunt/UI/CompletePanel")) {
        finish_hunt(true);
        return;
    }
    if (shown("/Hunt/UI/GameOverPanel")) {
        finish_hunt(false);
        return;
    }
    // The end can start some frames before its panel shows; shooting on in between could alter a
    // hunt already decided.
    if (gm->EndStarted) {
        stop_walking();  // decided: wait for the panel
        return;
    }
    if (shown("/Hunt/UI/GamePanel")) shooting_frame();
    // A second bound, on the world's clock, for a hunt whose frame limit is longer than an hour of
    // game time.
    if (world().clock().now() - hunt_start_s_ > 3600) fail("the hunt never ended");
}

void Autoplay::begin_hunt() {
    ++hunt_number_;
    // The starting point for the cash difference that print_result() shows.
    cash_before_ = session_.prefs().get_int(keys::Cash);
    hunt_start_s_ = world().clock().now();
    blocked_frames_ = 0;
    cause_.clear();

    const std::string scene = world().active_scene_name();
    // The environments by the names the menu gives them; the animal hunts by their scene.
    const Environment* hunt_env = environment_of_scene(scene);
    // A scene that is not one of the environments is named by its quoted scene name.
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
        // The gun described is the one the weapon set starts with; the stored equip index just
        // adds its number to the line.
        if (Weapon* w = set->weapon(set->first_weapon))
            say("  gun: " + w->object().name() + " (gun " + std::to_string(e) + "): damage " +
                std::to_string(w->damage) + ", force " + std::to_string(w->force) + ", range " + fixed1(w->range));
    }

    // The stage's animals in hierarchy order, the hidden second wave included.
    SceneObject* stage_object = stage ? &stage->object() : nullptr;
    if (!stage_object) return;
    // An explicit stack walks the tree depth first, parents before their children.
    std::vector<SceneObject*> stack{stage_object};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        Target t;
        t.object = o;
        // The first script found decides the kind and the later lookups are skipped, so exactly
        // one of the four pointers is set on an animal and the others stay null.
        if ((t.dino = o->get_component<AttackingAI>())) t.kind = Kind::dino;
        else if ((t.beast = o->get_component<AttackingBeastAI>())) t.kind = Kind::beast;
        else if ((t.survival = o->get_component<SurvivalAI>())) t.kind = Kind::survival;
        else if ((t.bystander = o->get_component<OtherAnimalAI>())) t.kind = Kind::bystander;
        if (t.dino || t.beast || t.survival || t.bystander) {
            std::vector<Collider*> colliders;
            o->get_components_in_children(colliders, true);
            // Trigger colliders and those without a zone number are left out, so choose_aim() is
            // never offered them as something to hit.
            for (Collider* c : colliders)
                if (int zone = zone_of(c->object()); zone > 0 && !c->trigger) t.zones.push_back({c, zone});
            // Filling this vector may move its elements, so it must be complete before anything
            // keeps a pointer to a target.
            targets_.push_back(std::move(t));
            continue;  // an animal's own children are its parts
        }
        // Pushed last to first, so that the first child is popped first: children A, B, C go on as
        // C, B, A and are visited as A, B, C. The order matters, as equally ranked targets keep it
        // when choose_aim() sorts them.
        for (size_t i = o->transform().child_count(); i-- > 0;)
            stack.push_back(&o->transform().child(i)->object());
    }

    // Positions are copied once, at the start of the hunt. choose_aim() moves dinosaurs within 70
    // units of one of them ahead of others that are neither close nor wounded.
    camps_.clear();
    for (const auto& o : world().objects())
        if (o->active_in_hierarchy() && o->get_component<AnimalDeath>()) camps_.push_back(o->transform().position());
    // Without a look the bot can neither aim nor walk. Clearing the recorded flag makes the first
    // look of this hunt get written even if its angles equal the last hunt's.
    look_ = world().find_component<MouseLook>();
    look_recorded_ = false;
    sighted_ = nullptr;
    // The countdown and a minute more, in frames.
    hunt_frames_ = 0;
    // A countdown of 120 s at 1/60 s a frame gives about (120 + 60) * 60 = 10800 frames. A
    // negative timer counts as zero, which leaves the minute.
    hunt_frame_limit_ = static_cast<long>((std::max(0.0f, GameManager::Timer) + 60) / options_.frame_s);
}

// A gun's name as its thumbnail shows it.
std::string Autoplay::gun_label(int gun) const {
    // Guns are grouped by four to a category panel: gun 6 is looked up in category_panels[6 / 4],
    // the second, as Thumb6. A number outside 0 to 11, a missing label or an empty text falls back
    // to the plain "gun 6" form.
    std::string name = "gun " + std::to_string(gun);
    if (gun < 0 || gun > 11) return name;
    SceneObject* label = world().find_path(std::string("/Canvas/") + category_panels[gun / 4] + "/Thumb" +
                                           std::to_string(gun) + "/Label");
    Text* t = label ? label->get_component<Text>() : nullptr;
    return t && !t->text.empty() ? t->text + " (" + name + ")" : name;
}

// Leaves out animals that vanished with the end of the hunt and bystanders, though both are marked
// dead, since neither counts towards the objective. choose_aim() takes its remaining kills from
// this number.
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
    // The caller has marked this animal dead already, so the count includes it.
    const int kills = kills_made();
    Camera* cam = Camera::main(world());
    SceneObject* o = t.object.get();
    // Measured when the death is noticed, between the camera and the animal's own position, not
    // from the point the shot hit.
    const double at = cam && o ? distance(cam->transform().position(), o->transform().position()) : 0;
    say("  kill: " + (o ? o->name() : std::string("?")) + " by " + zone_names[std::clamp(zone, 0, 3)] + " shot at " +
        fixed1(at) + " m; kills " + std::to_string(kills) + " / " + std::to_string(gm ? gm->TotalAnimal : 0) + "; " +
        counters());
}

void Autoplay::watch_kills() {
    for (Target& t : targets_) {
        if (t.dead) continue;
        SceneObject* o = t.object.get();
        // Checked before the switch because the script pointers in the target are valid only while
        // its object is.
        if (!o) {  // taken away by the end of the hunt, not killed
            t.dead = true;
            t.gone = true;
            continue;
        }
        bool dead = false;
        int zone = t.last_zone;
        switch (t.kind) {
            case Kind::dino:
                // A dinosaur carries its own death flag and the zone of its last shot, so the
                // game's word is used rather than the bot's last_zone.
                if (o && t.dino->death) dead = true;
                if (o) zone = t.dino->LastShotType;
                break;
            case Kind::beast:
                // Beasts and survival animals are taken as dead once their script is disabled;
                // their zone is the one the bot or the replay last noted.
                if (o && !t.beast->enabled()) dead = true;
                break;
            case Kind::survival:
                if (o && !t.survival->enabled()) dead = true;
                break;
            case Kind::bystander:
                // Marking it dead makes the warning appear once. The continue then skips
                // print_kill(), so a bystander never gets a kill line.
                if (o && t.bystander->Death) {
                    t.dead = true;
                    say("  wrong kill: " + o->name() + " is no target; the warning shows and nothing counts");
                }
                continue;
        }
        if (!dead) continue;
        // Set before printing, both for the count in print_kill() and so the next frame passes
        // this animal by.
        t.dead = true;
        print_kill(t, zone);
    }
}

// Works out the cause from what the hunt looks like now, so it has to run close to the end. The
// tests go from countdown to health to kills, and the first that fits wins: with 3 of 3 kills made
// but a lung shot still owed, the cause is "missing shot kind"; with kills short as well as time
// and health left, it is "kill trigger".
void Autoplay::note_end() {
    end_noted_ = true;
    stop_walking();
    GameManager* gm = GameManager::instance.get();
    const Slider* bar = gm->HealthSlider.get();
    const int kills = kills_made();
    // Written as a negation so that a timer that is not a number counts as run out too; a timer at
    // exactly 0 does not.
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

// Called on each frame the result panel is up, so it first lets the pause run down, then prints
// and presses once.
void Autoplay::finish_hunt(bool won) {
    if (result_printed_) return;
    if (wait_frames_ > 0) {  // a look at the panel first
        --wait_frames_;
        return;
    }
    // Printed before the button is pressed, while the cash and the hunt's controller are still
    // this hunt's.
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
    // The wait for the next scene starts from zero and gets the full give_up_frames.
    idle_frames_ = 0;
}

void Autoplay::print_result(bool won) {
    result_printed_ = true;
    // A replayed press can arrive before hunt_frame() has seen the end, and the line below needs
    // its cause.
    if (!end_noted_) note_end();
    const double took = world().clock().now() - hunt_start_s_;
    const int cash = session_.prefs().get_int(keys::Cash);
    // The minus comes with the number, so just the plus is added: 500 to 650 gives "+150", 500 to
    // 450 gives "-50" and no change gives "+0".
    const std::string paid = (cash >= cash_before_ ? "+" : "") + std::to_string(cash - cash_before_);
    if (won)
        say("  result: won after " + fixed1(took) + " s; cash " + std::to_string(cash) + " (" + paid + ")");
    else
        say("  result: lost by " + (cause_ == "won" ? std::string("an end after the win") : cause_) + " after " +
            fixed1(took) + " s; cash " + std::to_string(cash) + " (" + paid + ")");
    // Counted with the result, by the bot's play and the replay alike; before_frame() compares it
    // with the hunts asked for when the next scene comes up.
    ++hunts_played_;
    if (won) ++hunts_won_;
}

}  // namespace fh
