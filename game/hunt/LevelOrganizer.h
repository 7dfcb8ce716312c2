#pragma once
// The stage catalogue and the mission picked on the menu. One organizer lives from the
// first scene that holds one to the end of the run; a later copy removes itself, so the
// mission filled in the menu is still there when the hunt starts.
//
// The records are components on objects of the organizer's own tree, so they travel
// with it across scene loads:
//   {"name": "Organizer", "components": [{"type": "LevelOrganizer",
//      "MountainlevelData": ["~/Mountain/1", "~/Mountain/2"], "ForestlevelData": [...], ...}],
//    "children": [{"name": "Mountain", "children": [
//      {"name": "1", "components": [{"type": "MountainLevelData", "LeveTime": 180, ...}]}, ...]}]}

#include <string>
#include <vector>

#include "engine/core/Script.h"
#include "game/hunt/ForestLevelData.h"
#include "game/hunt/IslandLevelData.h"
#include "game/hunt/MountainLevelData.h"
#include "game/hunt/RequireGun.h"

namespace fh {

class LevelOrganizer : public Script {
    FH_COMPONENT(LevelOrganizer)
public:
    static Ref<LevelOrganizer> instance;  // the one live organizer

    // The catalogue, one array an environment; position = stage number - 1.
    std::vector<Ref<MountainLevelData>> MountainlevelData;
    std::vector<Ref<ForestLevelData>> ForestlevelData;
    std::vector<Ref<IslandLevelData>> IslandlevelData;

    // The mission: copies of the active record's fields.
    std::string Active_LevelName;
    std::string Active_GunNeed;
    float ActiveLevelTimer = 0;  // the hunt's countdown, s
    int Active_LevelNum = 0;
    int Active_LevelWinCash = 0;
    int Active_LevelFailedCash = 0;
    int Active_SniperDefficulty = 0;
    int Active_AssaultDefficulty = 0;
    int Active_shotGunDefficulty = 0;
    std::string Active_LevelObjective;
    std::string Active_LevelDefficulty;
    bool Active_IsInfraredLevel = false;
    RequireGun Active_CurrenctRequriedGun = RequireGun::Sniper;
    RequireGun Active_CurrenctSecondRequriedGun = RequireGun::Sniper;
    int Active_NumberOfDinosToKill = 0;
    int Active_KillWithBrainShot = 0;
    int Active_KillWithBodyShot = 0;
    int Active_KillWithLungsShot = 0;
    int Active_KillWithAnyShot = 0;
    bool Active_IsPlayerWalk = false;  // never filled

    void on_create() override;

    // Fills the mission from record n - 1 of the array "CurrentEnvIndex" picks
    // (0 Mountain, 1 Forest, 2 Island). Anything out of range leaves the mission as it was.
    void SetCurrentMissionState(int CurrentMissionNumber);

private:
    template <class Record>
    void CopyMission(const std::vector<Ref<Record>>& records, int CurrentMissionNumber, const char* array_name);
};

}  // namespace fh
