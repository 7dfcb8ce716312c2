#pragma once
// An animal's way between its patrol points, on its navigation agent: the point an index
// names and the agent's orders. The four animal scripts share it.

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Script.h"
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

    // At start the scene's points prefix1 to prefix<count> take the place of the authored
    // ones. Returns the start index: drawn among the authored points, and drawn again
    // among the scene's when they are fewer.
    static int take_scene_points(std::vector<ObjectRef>& points, const std::string& prefix, int count, Script& who,
                                 const char* type);

    // One frame of the plain patrol (the beast, the harmless animals): away from its point
    // with the timer above `threshold` the animal walks there, the timer rising at half
    // speed; at the point it idles while the timer runs down; with the timer spent it
    // walks to a point drawn at random. Exactly `radius` off with time left: no orders.
    template <class Animal>
    static void wander(Animal& a, float dt, bool checked_at_load, float radius, float threshold) {
        SceneObject* p = point(a.WayPoints, a.index, a, checked_at_load);
        if (!p) return;
        const float dw = distance(a.transform().position(), p->transform().position());
        const float T = a.AnimTime;
        if (dw > radius && T > threshold) {
            head_for(a.agent.get(), p->transform().position());
            a.walk();
            a.AnimTime += 0.5f * dt;
        } else if (dw < radius && T > threshold) {
            head_for(a.agent.get(), a.transform().position());
            a.AnimTime -= dt;
            a.Idle1();
        } else if (T < threshold && dw != radius) {
            a.AnimTime += 0.5f * dt;
            a.index = a.random().range(0, static_cast<int>(a.WayPoints.size()));
            a.walk();
            if (SceneObject* next = point(a.WayPoints, a.index, a, checked_at_load))
                head_for(a.agent.get(), next->transform().position());
        }
    }
};

}  // namespace fh
