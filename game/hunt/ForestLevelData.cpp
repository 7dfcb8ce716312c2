/*
 * Registers ForestLevelData by passing its type description on to the shared describe_level_data
 * template.
 */
#include "game/hunt/ForestLevelData.h"

#include "game/hunt/LevelDataRecord.h"

namespace fh {

const TypeInfo& ForestLevelData::static_type() {
    return define_type<ForestLevelData>("ForestLevelData", [](auto& t) { describe_level_data<ForestLevelData>(t); });
}

}  // namespace fh
