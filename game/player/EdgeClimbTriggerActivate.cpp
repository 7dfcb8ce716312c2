/*
 * Enables another box collider when something enters this object's trigger, whatever the entering
 * collider is. The target is looked up on each entry, so an unset or vanished one gives a log line
 * every time.
 */
#include "game/player/EdgeClimbTriggerActivate.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"

namespace fh {

const TypeInfo& EdgeClimbTriggerActivate::static_type() {
    return define_type<EdgeClimbTriggerActivate>("EdgeClimbTriggerActivate", [](auto& t) {
        t.template base<Script>();
        t.field("triggerToActivate", &EdgeClimbTriggerActivate::triggerToActivate);
    });
}

void EdgeClimbTriggerActivate::on_trigger_enter(Collider&) {
    // It is never switched off again: a second entry changes nothing.
    if (BoxCollider* box = triggerToActivate.get())
        box->set_enabled(true);
    else
        log("EdgeClimbTriggerActivate on " + object().path() + ": no triggerToActivate");
}

}  // namespace fh
