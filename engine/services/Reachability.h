#pragma once
// Whether the device can reach the internet right now. A service of the scene set:
// scripts find it with world().find_system<Reachability>(). Implementations:
// ReachabilitySetting (desktop and runner) and ScriptedReachability (tests).

#include "engine/core/World.h"

namespace fh {

class Reachability : public System {
public:
    virtual bool reachable() const = 0;
};

}  // namespace fh
