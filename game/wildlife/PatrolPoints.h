#pragma once
// Patrol points shared by a kind of animal: scene objects named by a letter and a number
// ("W1" to "W20", "P1" to "P7"), found when the animal starts.

#include <string>
#include <vector>

#include "engine/core/Value.h"

namespace fh {

class World;

class PatrolPoints {
public:
    // The points prefix1 … prefix<count> that the scene has, in number order. Missing
    // ones are left out and named in one log line on behalf of `who`.
    static std::vector<ObjectRef> find(World& world, const std::string& prefix, int count, const std::string& who);
};

}  // namespace fh
