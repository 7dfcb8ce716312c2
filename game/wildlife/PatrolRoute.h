#pragma once
// An animal's way between its patrol points, on its navigation agent: the point an index
// names (a missing one said once in the log) and the agent's orders. The four animal
// scripts share it.

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Value.h"

namespace fh {

class NavAgent;
class Script;

class PatrolRoute {
public:
    // The point at `index`, or null: said once, on behalf of `type` on `who`'s object.
    SceneObject* point(const std::vector<ObjectRef>& points, int index, const Script& who, const char* type);
    static void head_for(NavAgent* agent, Vec3 target);
    static void set_speed(NavAgent* agent, float speed);

private:
    bool said_missing_ = false;
};

}  // namespace fh
