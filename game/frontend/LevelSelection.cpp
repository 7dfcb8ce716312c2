/*
 * Runs the stage grid from one table that ties each of six animals to its group object, buttons,
 * lock icons and unlock-key prefix. The unlock pass at start and the switch between groups both
 * walk that table. A stage press goes through SelectLevel, which raises the loading panel on the
 * MenuManager of the same object, turns the stage number into a scene name and starts a coroutine
 * that loads it. Stages 4 and 6-10 take their scene from the static AnimalSelection::LoadScene at
 * the moment of the press, so the animal has to be picked first. Unlock keys are only read here.
 */
#include "game/frontend/LevelSelection.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/Button.h"
#include "game/frontend/AnimalSelection.h"
#include "game/frontend/MenuManager.h"

namespace fh {

// The strings are the names the fields and operations are known by outside C++. They repeat the
// members' spelling exactly, "Loinlevels" and "Rhionolevls" included, so changing one breaks
// whatever refers to it by that name.
const TypeInfo& LevelSelection::static_type() {
    return define_type<LevelSelection>("LevelSelection", [](auto& t) {
        t.template base<Script>();
        t.field("ZebraLevels", &LevelSelection::ZebraLevels);
        t.field("BoarLevels", &LevelSelection::BoarLevels);
        t.field("BearLevels", &LevelSelection::BearLevels);
        t.field("StagLevels", &LevelSelection::StagLevels);
        t.field("Loinlevels", &LevelSelection::Loinlevels);
        t.field("Rhionolevls", &LevelSelection::Rhionolevls);
        t.field("ZebraLevel", &LevelSelection::ZebraLevel);
        t.field("ZebraLock", &LevelSelection::ZebraLock);
        t.field("BoarLevel", &LevelSelection::BoarLevel);
        t.field("BoarLock", &LevelSelection::BoarLock);
        t.field("BearLevel", &LevelSelection::BearLevel);
        t.field("BearLock", &LevelSelection::BearLock);
        t.field("StagLevel", &LevelSelection::StagLevel);
        t.field("StagLock", &LevelSelection::StagLock);
        t.field("LionLevel", &LevelSelection::LionLevel);
        t.field("LionLock", &LevelSelection::LionLock);
        t.field("RhinoLevel", &LevelSelection::RhinoLevel);
        t.field("RhinoLock", &LevelSelection::RhinoLock);
        t.op("LevelLocking", &LevelSelection::LevelLocking);
        t.op("ZebraLevelSelection", &LevelSelection::ZebraLevelSelection);
        t.op("BoarLevelSelection", &LevelSelection::BoarLevelSelection);
        t.op("BearLevelSelection", &LevelSelection::BearLevelSelection);
        t.op("StagLevelSelection", &LevelSelection::StagLevelSelection);
        t.op("LionLevelSelection", &LevelSelection::LionLevelSelection);
        t.op("RhinorLevelSelection", &LevelSelection::RhinorLevelSelection);
        t.op("ElephantLevelSelection", &LevelSelection::ElephantLevelSelection);
        t.op("WolfLevelSelection", &LevelSelection::WolfLevelSelection);
        t.op("SelectLevel", &LevelSelection::SelectLevel);
    });
}

namespace {

using L = LevelSelection;
using Group = ObjectRef L::*;
using List = std::vector<ObjectRef> L::*;

// Holds pointers to members rather than objects, so one constant table serves every instance; a
// method applies a row to itself with this->*.
struct Family {
    const char* animal;
    Group group;
    List buttons;
    List locks;
    const char* key;  // unlock keys are this followed by the stage number
};
// An animal with a row here is covered by both LevelLocking and show_group. The prefix and the
// stage number make the key: stage 4 of the zebra is "ZL4", stage 10 of the bear is "BRL10".
constexpr Family families[] = {
    {"Zebra", &L::ZebraLevels, &L::ZebraLevel, &L::ZebraLock, "ZL"},
    {"Boar", &L::BoarLevels, &L::BoarLevel, &L::BoarLock, "BORL"},
    {"Bear", &L::BearLevels, &L::BearLevel, &L::BearLock, "BRL"},
    {"Stag", &L::StagLevels, &L::StagLevel, &L::StagLock, "STL"},
    {"Lion", &L::Loinlevels, &L::LionLevel, &L::LionLock, "LNL"},
    {"Rhino", &L::Rhionolevls, &L::RhinoLevel, &L::RhinoLock, "RNL"},
};

// An unassigned reference is skipped, so a scene may leave a group empty.
void show(const ObjectRef& o, bool on) {
    if (o) o->set_active(on);
}

}  // namespace

void LevelSelection::on_start() { LevelLocking(); }

// Works from the stored keys alone and keeps no state, so it can be called again after a key
// changes to open the new stage.
void LevelSelection::LevelLocking() {
    PrefStore& p = prefs();
    for (const Family& f : families) {
        const std::vector<ObjectRef>& buttons = this->*f.buttons;
        const std::vector<ObjectRef>& locks = this->*f.locks;
        // Stage 1 has neither a key nor a lock icon, so the pass begins at 2.
        for (int k = 2; k <= 10; ++k) {
            const bool open = p.get_int(std::string(f.key) + std::to_string(k)) == 1;
            // The two lists are offset by one: stage 5 is buttons[4] but locks[3]. A list that is
            // too short gives null here instead of an index past its end.
            SceneObject* button = k - 1 < static_cast<int>(buttons.size()) ? buttons[k - 1].get() : nullptr;
            SceneObject* lock = k - 2 < static_cast<int>(locks.size()) ? locks[k - 2].get() : nullptr;
            if (!button || !lock) {
                // When both objects are missing, the message names the stage button.
                log(object().path() + ": LevelSelection: " + f.animal + " stage " + std::to_string(k) + " has no " +
                    (button ? "lock icon" : "stage button") + "; its lock is skipped");
                continue;
            }
            // A stage opens only if its key holds exactly 1. Its button is also made interactable,
            // because hiding the lock alone would not make it respond.
            if (open) {
                button->set_active(true);
                lock->set_active(false);
                if (Button* b = button->get_component<Button>()) b->interactable = true;
            } else {
                // Only the icon is set for a closed stage; the button keeps the state the scene
                // gave it.
                lock->set_active(true);
            }
        }
    }
}

void LevelSelection::ZebraLevelSelection() { show_group(&ZebraLevels); }
void LevelSelection::BoarLevelSelection() { show_group(&BoarLevels); }
void LevelSelection::BearLevelSelection() { show_group(&BearLevels); }
void LevelSelection::StagLevelSelection() { show_group(&StagLevels); }
void LevelSelection::LionLevelSelection() { show_group(&Loinlevels); }
void LevelSelection::RhinorLevelSelection() { show_group(&Rhionolevls); }

// The elephant and the wolf have no stages of their own: the first four groups go, the
// lion's and the rhino's stay as they are.
void LevelSelection::ElephantLevelSelection() {
    for (const ObjectRef* g : {&ZebraLevels, &BoarLevels, &BearLevels, &StagLevels}) show(*g, false);
}
void LevelSelection::WolfLevelSelection() { ElephantLevelSelection(); }

void LevelSelection::SelectLevel(int LevelSelected) {
    if (MenuManager* menu = object().get_component<MenuManager>())
        menu->PanelSelect("LoadingPanel");
    else
        log(object().path() + ": LevelSelection: no MenuManager on this object: no loading panel");
    if (LevelSelected < 1 || LevelSelected > 10) {
        log(object().path() + ": LevelSelection: no stage " + std::to_string(LevelSelected) + " (1-10): nothing loads");
        return;
    }
    // The name is settled now and passed by value, so a later pick that changes
    // AnimalSelection::LoadScene does not affect this load.
    start_sequence("LevelLoad", LevelLoad(SceneOfStage(LevelSelected)));
}

// Stage 4 falls between the "NewJungle" stages but takes the picked animal's scene: 3 gives
// "NewJungle", 4 gives LoadScene, 5 gives "NewJungle" again. There is no range check here;
// SelectLevel turns away numbers outside 1-10 first.
std::string LevelSelection::SceneOfStage(int LevelSelected) {
    if (LevelSelected == 1) return "Jungle";
    if (LevelSelected == 2 || LevelSelected == 3 || LevelSelected == 5) return "NewJungle";
    return AnimalSelection::LoadScene;
}

// Recognises the group by the address of the member, not by the object it refers to, so callers
// must pass one of this instance's own fields. Every other group in the table is hidden in the
// same pass.
void LevelSelection::show_group(const ObjectRef* shown) {
    for (const Family& f : families) show(this->*f.group, &(this->*f.group) == shown);
}

// Takes the name by value because the coroutine outlives the call that started it; a reference
// could dangle after the first suspension.
Sequence LevelSelection::LevelLoad(std::string sceneName) {
    auto load = world().load_scene_async(sceneName);
    WaitUntil loaded = until(load);  // named: no temporary lives across the suspension
    co_await loaded;
    // A scene the loader refuses (it has said why) leaves the menu: back to its main panel.
    if (!load->failed()) co_return;
    // Selecting the main panel also hides the loading panel that SelectLevel raised, since both
    // are among the objects a screen switch sets.
    if (MenuManager* menu = object().get_component<MenuManager>()) menu->PanelSelect("MenuPanel");
}

}  // namespace fh
