#pragma once
// One stage of the Island environment as the menu shows it: authored in the stage
// catalogue of LevelOrganizer. Plain data; the same layout as the other two records.

#include <string>

#include "engine/core/Component.h"
#include "game/hunt/RequireGun.h"

namespace fh {

class IslandLevelData : public Component {
    FH_COMPONENT(IslandLevelData)
public:
    std::string LevelName;
    std::string GunNeed;      // the gun's name as the menu shows it
    int LevelNum = 0;         // stage number as the menu shows it
    int LevelWinCash = 0;     // shown on the menu; the stage handler pays the real win
    int LevelLoseCash = 0;
    int SniperDefficulty = 0;
    int AssaultDefficulty = 0;
    int ShotGunDefficulty = 0;
    float LeveTime = 0;       // the stage's countdown, s
    std::string LevelObjective;
    std::string levelDefficulty;
    bool isInfraredLevel = false;
    RequireGun CurrentRequireGun = RequireGun::Sniper;
    RequireGun CurrentSecondRequireGun = RequireGun::Sniper;
    int NumberOfDinosToKill = 0;
    int KilWithBrainShot = 0;
    int KillWithBodyShot = 0;
    int KillWithLungsShot = 0;
    int KillWithAnyShot = 0;
    bool IsPlayerWalk = false;  // never copied into the mission
};

}  // namespace fh
