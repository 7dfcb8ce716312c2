#include "engine/services/ScriptedReachability.h"

#include <algorithm>

namespace fh {

ScriptedReachability::ScriptedReachability(const Clock& clock, bool initially) : clock_(clock), initially_(initially) {}

bool ScriptedReachability::reachable() const {
    bool r = initially_;
    for (const Change& c : plan_) {
        if (c.at_s > clock_.unscaled_now() + 1e-6) break;
        r = c.reachable;
    }
    return r;
}

void ScriptedReachability::change_at(double at_s, bool reachable) {
    Change c{at_s, reachable};
    // After changes at the same time, so a plan reads in the order it was written.
    auto it = std::upper_bound(plan_.begin(), plan_.end(), c,
                               [](const Change& a, const Change& b) { return a.at_s < b.at_s; });
    plan_.insert(it, c);
}

void ScriptedReachability::set(bool reachable) {
    plan_.clear();
    initially_ = reachable;
}

}  // namespace fh
