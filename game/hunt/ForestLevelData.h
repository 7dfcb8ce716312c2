#pragma once
// One stage of the Forest environment as the menu shows it: authored in the stage
// catalogue of LevelOrganizer. Plain data: the layout the three records share.

#include "engine/core/Component.h"
#include "game/hunt/LevelDataRecord.h"

namespace fh {

class ForestLevelData : public Component, public LevelDataFields {
    FH_COMPONENT(ForestLevelData)
};

}  // namespace fh
