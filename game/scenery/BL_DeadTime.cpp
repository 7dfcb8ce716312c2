/*
 * Schedules its object's removal once, on creation, through the world's delayed destroy, so no
 * per-frame countdown is needed.
 */
#include "game/scenery/BL_DeadTime.h"

#include "engine/core/World.h"

namespace fh {

const TypeInfo& BL_DeadTime::static_type() {
    return define_type<BL_DeadTime>("BL_DeadTime", [](auto& t) {
        t.template base<Script>();
        t.field("deadTime", &BL_DeadTime::deadTime);
    });
}

void BL_DeadTime::on_create() { world().destroy(object(), deadTime); }

}  // namespace fh
