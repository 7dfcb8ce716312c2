/*
 * Hides its object when the countdown runs out; shown again without resetting _time, it hides on
 * its next frame.
 */
#include "game/hunt/SetActiveFalse.h"

#include "engine/core/SceneObject.h"

namespace fh {

const TypeInfo& SetActiveFalse::static_type() {
    return define_type<SetActiveFalse>("SetActiveFalse", [](auto& t) {
        t.template base<Script>();
        t.field("_time", &SetActiveFalse::_time);
    });
}

void SetActiveFalse::on_frame() {
    if (_time <= 0)
        object().set_active(false);
    else
        _time -= 0.2f;
}

}  // namespace fh
