#pragma once
// Reachability for tests: a plan of changes on the scene set's unscaled clock
// ("offline from 2 s, back at 5 s"), or a state set by hand.

#include <vector>

#include "engine/core/Clock.h"
#include "engine/services/Reachability.h"

namespace fh {

class ScriptedReachability : public Reachability {
public:
    // Before the first planned change the answer is `initially`.
    explicit ScriptedReachability(const Clock& clock, bool initially = true);

    bool reachable() const override;
    // From unscaled time at_s on (seconds since the clock began), the answer is `reachable`.
    void change_at(double at_s, bool reachable);
    // From now on; drops every planned change.
    void set(bool reachable);

private:
    struct Change {
        double at_s;
        bool reachable;
    };
    const Clock& clock_;
    bool initially_;
    std::vector<Change> plan_;  // sorted by time
};

}  // namespace fh
