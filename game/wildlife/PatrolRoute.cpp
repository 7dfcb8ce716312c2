#include "game/wildlife/PatrolRoute.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Script.h"
#include "engine/nav/NavAgent.h"
#include "game/wildlife/PatrolPoints.h"

namespace fh {

SceneObject* PatrolRoute::point(const std::vector<ObjectRef>& points, int index, const Script& who, const char* type) {
    SceneObject* p = index >= 0 && index < static_cast<int>(points.size()) ? points[index].get() : nullptr;
    if (!p && !said_missing_) {
        said_missing_ = true;
        log_line(std::string(type) + " on " + who.object().path() + ": patrol point " + std::to_string(index) + " of " +
                 std::to_string(points.size()) + " is missing; no patrol orders while it is");
    }
    return p;
}

int PatrolRoute::take_scene_points(std::vector<ObjectRef>& points, const std::string& prefix, int count, Script& who,
                                   const char* type) {
    const int authored = static_cast<int>(points.size());
    int index = who.random().range(0, authored);
    const std::string name = std::string(type) + " on " + who.object().path();
    points = PatrolPoints::find(who.world(), prefix, count, name);
    if (index >= static_cast<int>(points.size()) && !points.empty()) {
        who.log(name + ": its authored WayPoints (" + std::to_string(authored) +
                ") outnumber the scene's patrol points; it starts at one of those");
        index = who.random().range(0, static_cast<int>(points.size()));
    }
    return index;
}

void PatrolRoute::head_for(NavAgent* agent, Vec3 target) {
    if (agent) agent->set_destination(target);
}

void PatrolRoute::set_speed(NavAgent* agent, float speed) {
    if (agent) agent->speed = speed;
}

}  // namespace fh
