/*
 * Holds the stage catalogue and copies one record of it into the Active_ fields as the current
 * mission. The first organizer created claims the static reference and is kept across scene loads,
 * and later ones destroy themselves. SetCurrentMissionState reads the stored environment index,
 * chooses the matching array and hands it to CopyMission, which checks the number and the record
 * before it writes anything. Every refused request is logged and leaves the previous mission in
 * force.
 */
#include "game/hunt/LevelOrganizer.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/PrefStore.h"
#include "game/hunt/Environments.h"

namespace fh {

Ref<LevelOrganizer> LevelOrganizer::instance;

const TypeInfo& LevelOrganizer::static_type() {
    return define_type<LevelOrganizer>("LevelOrganizer", [](auto& t) {
        t.template base<Script>();
        t.static_field("instance", &LevelOrganizer::instance);
        t.field("MountainlevelData", &LevelOrganizer::MountainlevelData);
        t.field("ForestlevelData", &LevelOrganizer::ForestlevelData);
        t.field("IslandlevelData", &LevelOrganizer::IslandlevelData);
        t.field("Active_LevelName", &LevelOrganizer::Active_LevelName);
        t.field("Active_GunNeed", &LevelOrganizer::Active_GunNeed);
        t.field("ActiveLevelTimer", &LevelOrganizer::ActiveLevelTimer);
        t.field("Active_LevelNum", &LevelOrganizer::Active_LevelNum);
        t.field("Active_LevelWinCash", &LevelOrganizer::Active_LevelWinCash);
        t.field("Active_LevelFailedCash", &LevelOrganizer::Active_LevelFailedCash);
        t.field("Active_SniperDefficulty", &LevelOrganizer::Active_SniperDefficulty);
        t.field("Active_AssaultDefficulty", &LevelOrganizer::Active_AssaultDefficulty);
        t.field("Active_shotGunDefficulty", &LevelOrganizer::Active_shotGunDefficulty);
        t.field("Active_LevelObjective", &LevelOrganizer::Active_LevelObjective);
        t.field("Active_LevelDefficulty", &LevelOrganizer::Active_LevelDefficulty);
        t.field("Active_IsInfraredLevel", &LevelOrganizer::Active_IsInfraredLevel);
        t.enum_field("Active_CurrenctRequriedGun", &LevelOrganizer::Active_CurrenctRequriedGun, require_gun_names());
        t.enum_field("Active_CurrenctSecondRequriedGun", &LevelOrganizer::Active_CurrenctSecondRequriedGun,
                     require_gun_names());
        t.field("Active_NumberOfDinosToKill", &LevelOrganizer::Active_NumberOfDinosToKill);
        t.field("Active_KillWithBrainShot", &LevelOrganizer::Active_KillWithBrainShot);
        t.field("Active_KillWithBodyShot", &LevelOrganizer::Active_KillWithBodyShot);
        t.field("Active_KillWithLungsShot", &LevelOrganizer::Active_KillWithLungsShot);
        t.field("Active_KillWithAnyShot", &LevelOrganizer::Active_KillWithAnyShot);
        t.field("Active_IsPlayerWalk", &LevelOrganizer::Active_IsPlayerWalk);
        // Registered as an operation so that it can be called by name; the quoted name has to stay
        // in step with whatever uses it.
        t.op("SetCurrentMissionState", &LevelOrganizer::SetCurrentMissionState);
    });
}

void LevelOrganizer::on_create() {
    if (instance && instance.get() != this) {
        // The first organizer keeps the mission; this copy came with a later scene.
        log("LevelOrganizer at " + object().path() + " removes itself: " + instance->object().path() +
            " is already in place");
        // The return matters as much as the destroy: going on would point instance at the copy
        // being removed and lose the mission already filled in.
        world().destroy(object());
        return;
    }
    instance = this;
    // Keeps the object that carries both the mission and, in its own tree, the records the arrays
    // refer to.
    world().keep_across_loads(object());
}

void LevelOrganizer::SetCurrentMissionState(int CurrentMissionNumber) {
    // The stored index counts from 0 in the same order as environments, unlike
    // LevelManager::CurrentLevel, where 1 is the Forest. Index 1 with mission 3 therefore copies
    // ForestlevelData[2].
    switch (const int env = prefs().get_int(keys::CurrentEnvIndex)) {
        case 0: CopyMission(MountainlevelData, CurrentMissionNumber, environments[0].records); break;
        case 1: CopyMission(ForestlevelData, CurrentMissionNumber, environments[1].records); break;
        case 2: CopyMission(IslandlevelData, CurrentMissionNumber, environments[2].records); break;
        default:
            log("SetCurrentMissionState: CurrentEnvIndex " + std::to_string(env) +
                " names no environment; the mission stays as it was");
            break;
    }
}

// A template because the three records are separate types that share field names. The array name
// serves the log messages only.
template <class Record>
void LevelOrganizer::CopyMission(const std::vector<Ref<Record>>& records, int n, const char* array_name) {
    // Mission numbers start at 1. With 8 records, 8 reads index 7, while 0 and 9 are refused; an
    // empty array refuses every number. The size is cast to int so that a negative number compares
    // as negative.
    if (n < 1 || n > static_cast<int>(records.size())) {
        log("SetCurrentMissionState: mission " + std::to_string(n) + " is outside " + array_name + " (1 to " +
            std::to_string(records.size()) + "); the mission stays as it was");
        return;
    }
    // A number in range can still meet an empty reference, so the entry is tested separately. Both
    // early returns come before the first assignment, so a mission is never left half replaced.
    const Record* r = records[n - 1].get();
    if (!r) {
        log("SetCurrentMissionState: " + std::string(array_name) + " entry " + std::to_string(n) +
            " is gone; the mission stays as it was");
        return;
    }
    // The values are copied, so the mission does not depend on the record afterwards. A field
    // added to the records reaches the mission only through a line here, and some names differ
    // between the two sides, such as LevelLoseCash and Active_LevelFailedCash.
    Active_LevelName = r->LevelName;
    Active_GunNeed = r->GunNeed;
    ActiveLevelTimer = r->LeveTime;
    Active_LevelNum = r->LevelNum;
    Active_SniperDefficulty = r->SniperDefficulty;
    Active_AssaultDefficulty = r->AssaultDefficulty;
    Active_shotGunDefficulty = r->ShotGunDefficulty;
    Active_LevelWinCash = r->LevelWinCash;
    Active_LevelFailedCash = r->LevelLoseCash;
    Active_LevelObjective = r->LevelObjective;
    Active_LevelDefficulty = r->levelDefficulty;
    Active_IsInfraredLevel = r->isInfraredLevel;
    Active_NumberOfDinosToKill = r->NumberOfDinosToKill;
    Active_KillWithBrainShot = r->KilWithBrainShot;
    Active_KillWithBodyShot = r->KillWithBodyShot;
    Active_KillWithLungsShot = r->KillWithLungsShot;
    Active_KillWithAnyShot = r->KillWithAnyShot;
    Active_CurrenctRequriedGun = r->CurrentRequireGun;
    Active_CurrenctSecondRequriedGun = r->CurrentSecondRequireGun;
}

}  // namespace fh
