#pragma once
// The one layout of the three stage records (MountainLevelData, ForestLevelData,
// IslandLevelData): the authored names, registered the same way for each.

#include "engine/core/TypeInfo.h"
#include "game/hunt/RequireGun.h"

namespace fh {

template <class Record, class Builder>
void describe_level_data(Builder& t) {
    t.template base<Component>();
    t.field("LevelName", &Record::LevelName);
    t.field("GunNeed", &Record::GunNeed);
    t.field("LevelNum", &Record::LevelNum);
    t.field("LevelWinCash", &Record::LevelWinCash);
    t.field("LevelLoseCash", &Record::LevelLoseCash);
    t.field("SniperDefficulty", &Record::SniperDefficulty);
    t.field("AssaultDefficulty", &Record::AssaultDefficulty);
    t.field("ShotGunDefficulty", &Record::ShotGunDefficulty);
    t.field("LeveTime", &Record::LeveTime);
    t.field("LevelObjective", &Record::LevelObjective);
    t.field("levelDefficulty", &Record::levelDefficulty);
    t.field("isInfraredLevel", &Record::isInfraredLevel);
    t.enum_field("CurrentRequireGun", &Record::CurrentRequireGun, require_gun_names());
    t.enum_field("CurrentSecondRequireGun", &Record::CurrentSecondRequireGun, require_gun_names());
    t.field("NumberOfDinosToKill", &Record::NumberOfDinosToKill);
    t.field("KilWithBrainShot", &Record::KilWithBrainShot);
    t.field("KillWithBodyShot", &Record::KillWithBodyShot);
    t.field("KillWithLungsShot", &Record::KillWithLungsShot);
    t.field("KillWithAnyShot", &Record::KillWithAnyShot);
    t.field("IsPlayerWalk", &Record::IsPlayerWalk);
}

}  // namespace fh
