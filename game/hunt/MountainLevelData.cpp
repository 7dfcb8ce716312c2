/*
 * Registers the Mountain stage record by handing the shared field description its own type.
 */
#include "game/hunt/MountainLevelData.h"

#include "game/hunt/LevelDataRecord.h"

namespace fh {

const TypeInfo& MountainLevelData::static_type() {
    return define_type<MountainLevelData>("MountainLevelData", [](auto& t) { describe_level_data<MountainLevelData>(t); });
}

}  // namespace fh
