/*
 * Turns the stored animal pick into a stage number and loads that stage's mission into
 * LevelOrganizer. on_create does it all: the pick's position in Animals gives the stage for the
 * LevelManager on the same object, and the same position then indexes the name, objective and time
 * lists.
 */
#include "game/hunt/AnimalHunt.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/store/PrefStore.h"
#include "game/hunt/Environments.h"
#include "game/hunt/LevelManager.h"
#include "game/hunt/LevelOrganizer.h"

namespace fh {

const TypeInfo& AnimalHunt::static_type() {
    return define_type<AnimalHunt>("AnimalHunt", [](auto& t) {
        t.template base<Script>();
        t.field("Animals", &AnimalHunt::Animals);
        t.field("LevelNames", &AnimalHunt::LevelNames);
        t.field("LevelObjectives", &AnimalHunt::LevelObjectives);
        t.field("LevelTimes", &AnimalHunt::LevelTimes);
    });
}

void AnimalHunt::on_create() {
    const std::string where = object().path() + ": AnimalHunt: ";
    LevelManager* manager = object().get_component<LevelManager>();
    if (!manager) {
        log(where + "no LevelManager on this object: the stage stays as authored");
        return;
    }
    const std::string animal = prefs().get_string(keys::Animal);
    auto it = std::find(Animals.begin(), Animals.end(), animal);
    // Stages count from 1: with Animals holding Zebra and Stag, a pick of Stag is found at
    // position 1 and gives stage 2.
    int stage = 1;
    if (it == Animals.end())
        log(where + "no stage hunts \"" + animal + "\": stage 1 (" + (Animals.empty() ? "?" : Animals[0]) + ") is played");
    else
        stage = static_cast<int>(it - Animals.begin()) + 1;
    manager->CurrentStageLevel = stage;

    LevelOrganizer* organizer = LevelOrganizer::instance.get();
    if (!organizer) {
        log(where + "no LevelOrganizer: the mission stays as it was");
        return;
    }
    // Each list is checked by itself, so a short one leaves that field of the mission as it was.
    const size_t i = static_cast<size_t>(stage - 1);
    if (i < LevelNames.size()) organizer->Active_LevelName = LevelNames[i];
    if (i < LevelObjectives.size()) organizer->Active_LevelObjective = LevelObjectives[i];
    if (i < LevelTimes.size()) organizer->ActiveLevelTimer = LevelTimes[i];
}

}  // namespace fh
