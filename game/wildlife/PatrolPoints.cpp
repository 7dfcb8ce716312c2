/*
 * Collects numbered scene objects by name, counting from 1, and gathers the names it cannot find
 * into a single log line.
 */
#include "game/wildlife/PatrolPoints.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace fh {

std::vector<ObjectRef> PatrolPoints::find(World& world, const std::string& prefix, int count, const std::string& who) {
    std::vector<ObjectRef> points;
    points.reserve(count);
    std::string missing;
    for (int i = 1; i <= count; ++i) {
        const std::string name = prefix + std::to_string(i);
        // A missing point leaves no gap, so places shift: without P2, P3 sits at place 1 of the
        // result.
        if (SceneObject* o = world.find_by_name(name))
            points.emplace_back(o);
        else
            missing += (missing.empty() ? "" : ", ") + name;
    }
    if (missing.empty()) return points;

    log_line(who + ": the scene has no patrol point " + missing + "; it patrols the " + std::to_string(points.size()) +
             " it has");
    return points;
}

}  // namespace fh
