/*
 * Switches the lung and brain colliders as a pair: the start hook closes them, and the two
 * registered operations go through the same helper.
 */
#include "game/wildlife/OffLungShot.h"

#include "engine/physics/BoxCollider.h"

namespace fh {

const TypeInfo& OffLungShot::static_type() {
    return define_type<OffLungShot>("OffLungShot", [](auto& t) {
        t.template base<Script>();
        t.field("lungCollider", &OffLungShot::lungCollider);
        t.field("BrainCollider", &OffLungShot::BrainCollider);
        t.op("LungOn", &OffLungShot::LungOn);
        t.op("LungOff", &OffLungShot::LungOff);
    });
}

void OffLungShot::on_start() { set_open(false); }

void OffLungShot::LungOn() { set_open(true); }
void OffLungShot::LungOff() { set_open(false); }

void OffLungShot::set_open(bool open) {
    // Each reference is tested by itself, so with just one zone set, that one is still switched.
    if (lungCollider) lungCollider->set_enabled(open);
    if (BrainCollider) BrainCollider->set_enabled(open);
}

}  // namespace fh
