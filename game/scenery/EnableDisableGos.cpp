/*
 * Applies two authored lists of objects once, in the start hook, passing over references that
 * resolve to nothing.
 */
#include "game/scenery/EnableDisableGos.h"

#include "engine/core/SceneObject.h"

namespace fh {

const TypeInfo& EnableDisableGos::static_type() {
    return define_type<EnableDisableGos>("EnableDisableGos", [](auto& t) {
        t.template base<Script>();
        t.field("EnableGos", &EnableDisableGos::EnableGos);
        t.field("DisableGos", &EnableDisableGos::DisableGos);
    });
}

void EnableDisableGos::on_start() {
    for (const ObjectRef& o : EnableGos)
        if (SceneObject* s = o.get()) s->set_active(true);
    // Must stay the second loop: swapped, an object named in both lists would end switched on.
    for (const ObjectRef& o : DisableGos)
        if (SceneObject* s = o.get()) s->set_active(false);
}

}  // namespace fh
