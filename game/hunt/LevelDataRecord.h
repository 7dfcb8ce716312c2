#pragma once
// The one layout of the three stage records (MountainLevelData, ForestLevelData,
// IslandLevelData): their fields, and the authored names registered the same way for each.

#include <string>

#include "engine/core/TypeInfo.h"
#include "game/hunt/RequireGun.h"

namespace fh {

struct LevelDataFields {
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

// A field of the shared layout as a member of the record.
template <class Record, class F>
constexpr F Record::*record_field(F LevelDataFields::*member) {
    return member;
}

template <class Record, class Builder>
void describe_level_data(Builder& t) {
    t.template base<Component>();
    t.field("LevelName", record_field<Record>(&LevelDataFields::LevelName));
    t.field("GunNeed", record_field<Record>(&LevelDataFields::GunNeed));
    t.field("LevelNum", record_field<Record>(&LevelDataFields::LevelNum));
    t.field("LevelWinCash", record_field<Record>(&LevelDataFields::LevelWinCash));
    t.field("LevelLoseCash", record_field<Record>(&LevelDataFields::LevelLoseCash));
    t.field("SniperDefficulty", record_field<Record>(&LevelDataFields::SniperDefficulty));
    t.field("AssaultDefficulty", record_field<Record>(&LevelDataFields::AssaultDefficulty));
    t.field("ShotGunDefficulty", record_field<Record>(&LevelDataFields::ShotGunDefficulty));
    t.field("LeveTime", record_field<Record>(&LevelDataFields::LeveTime));
    t.field("LevelObjective", record_field<Record>(&LevelDataFields::LevelObjective));
    t.field("levelDefficulty", record_field<Record>(&LevelDataFields::levelDefficulty));
    t.field("isInfraredLevel", record_field<Record>(&LevelDataFields::isInfraredLevel));
    t.enum_field("CurrentRequireGun", record_field<Record>(&LevelDataFields::CurrentRequireGun), require_gun_names());
    t.enum_field("CurrentSecondRequireGun", record_field<Record>(&LevelDataFields::CurrentSecondRequireGun),
                 require_gun_names());
    t.field("NumberOfDinosToKill", record_field<Record>(&LevelDataFields::NumberOfDinosToKill));
    t.field("KilWithBrainShot", record_field<Record>(&LevelDataFields::KilWithBrainShot));
    t.field("KillWithBodyShot", record_field<Record>(&LevelDataFields::KillWithBodyShot));
    t.field("KillWithLungsShot", record_field<Record>(&LevelDataFields::KillWithLungsShot));
    t.field("KillWithAnyShot", record_field<Record>(&LevelDataFields::KillWithAnyShot));
    t.field("IsPlayerWalk", record_field<Record>(&LevelDataFields::IsPlayerWalk));
}

}  // namespace fh
