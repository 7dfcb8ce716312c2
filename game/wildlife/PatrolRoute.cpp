/*
 * Patrol helpers without state of their own: each works on the list, index or agent that the
 * calling animal passes in. Points are either authored and checked at load, or taken from the
 * scene at start; during play one is looked up by index and the agent is sent there. A null agent
 * turns the orders into no-ops.
 */
#include "game/wildlife/PatrolRoute.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Script.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "game/wildlife/PatrolPoints.h"

namespace fh {

SceneObject* PatrolRoute::point(const std::vector<ObjectRef>& points, int index, const Script& who,
                                bool checked_at_load) {
    const int count = static_cast<int>(points.size());
    const bool inside = index >= 0 && index < count;
    SceneObject* p = inside ? points[index].get() : nullptr;
    // An empty list is never reported here. With three points, index 3 is reported either way,
    // while an unset point at index 1 is reported only if the route was not checked at load.
    if (!p && count > 0 && !(inside && checked_at_load))
        who.world().warn_once(who, "patrol point",
                              who.type_info().name + " on " + who.object().path() + ": patrol point " +
                                  std::to_string(index) + " of " + std::to_string(count) +
                                  " is missing; no patrol orders while it is");
    return p;
}

void PatrolRoute::check(const std::vector<ObjectRef>& points, LoadReport& report, const char* field) {
    if (points.empty()) {
        report.warn(field, "no patrol points; it does not patrol");
        return;
    }
    for (size_t i = 0; i < points.size(); ++i)
        if (!points[i]) {
            report.warn(field, "patrol point " + std::to_string(i) + " of " + std::to_string(points.size()) +
                                   " is not set; no patrol orders while it is drawn");
            return;
        }
}

int PatrolRoute::take_scene_points(std::vector<ObjectRef>& points, const std::string& prefix, int count, Script& who,
                                   const char* type) {
    const int authored = static_cast<int>(points.size());
    // Drawn before the list is replaced, so the range is the authored count. With 4 authored
    // points and 7 in the scene the start is among the first 4; with 10 authored, a draw of 5 is
    // kept and a draw of 8 is drawn again.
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
