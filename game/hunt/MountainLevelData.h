#pragma once
// One stage of the Mountain environment as the menu shows it: authored in the stage
// catalogue of LevelOrganizer. Plain data: the layout the three records share.

#include "engine/core/Component.h"
#include "game/hunt/LevelDataRecord.h"

namespace fh {

class MountainLevelData : public Component, public LevelDataFields {
    FH_COMPONENT(MountainLevelData)
};

}  // namespace fh
