#pragma once
// Switches on a second trigger volume the first time anything enters its own.
//
//   {"type": "EdgeClimbTriggerActivate", "triggerToActivate": "/Cliff/Top#BoxCollider"}

#include "engine/core/Script.h"

namespace fh {

class BoxCollider;

class EdgeClimbTriggerActivate : public Script {
    FH_COMPONENT(EdgeClimbTriggerActivate)
public:
    Ref<BoxCollider> triggerToActivate;  // designer

    void on_trigger_enter(Collider& other) override;
};

}  // namespace fh
