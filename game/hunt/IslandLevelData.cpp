/*
 * Registers the Island record through describe_level_data, which keeps its authored names equal to
 * the other records'.
 */
#include "game/hunt/IslandLevelData.h"

#include "game/hunt/LevelDataRecord.h"

namespace fh {

const TypeInfo& IslandLevelData::static_type() {
    return define_type<IslandLevelData>("IslandLevelData", [](auto& t) { describe_level_data<IslandLevelData>(t); });
}

}  // namespace fh
