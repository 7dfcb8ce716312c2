#pragma once
// An animal's way between its patrol points, on its navigation agent: the point an index
// names and the agent's orders. The four animal scripts share it.

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Value.h"

namespace fh {

class LoadReport;
class NavAgent;
class Script;

class PatrolRoute {
public:
    // The point at `index`, or null: said once in play, on behalf of `who`. A route that
    // was checked at load had its empty list and unset points said then, so only an index
    // out of the list is said here.
    static SceneObject* point(const std::vector<ObjectRef>& points, int index, const Script& who,
                              bool checked_at_load);
    // At load: an empty route, or the first point left unset, in one warning on `field`.
    static void check(const std::vector<ObjectRef>& points, LoadReport& report, const char* field);
    static void head_for(NavAgent* agent, Vec3 target);
    static void set_speed(NavAgent* agent, float speed);
};

}  // namespace fh
