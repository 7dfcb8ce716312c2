/*
 * Plays a scripted reachability plan in a world whose time scale is zero, so only unscaled time
 * can move it on, then checks that a direct set overrides what was planned.
 */
#include <gtest/gtest.h>

#include "engine/services/ReachabilitySetting.h"
#include "engine/services/ScriptedReachability.h"

using namespace fh;

TEST(Reachability, ScriptedPlanFollowsTheUnscaledClock) {
    World world;
    ScriptedReachability r(world.clock());
    r.change_at(4.0, true);  // written out of order
    r.change_at(2.0, false);
    world.add_system(&r);
    EXPECT_EQ(world.find_system<Reachability>(), &r);
    world.clock().set_scale(0);  // reachability does not stop with the game
    struct Case {
        double at_s;
        bool reachable;
    };
    const Case cases[] = {{1.9, true}, {2.0, false}, {3.9, false}, {4.0, true}, {9.0, true}};
    // The 1e-3 slack accepts a clock that rounding left just short of the mark. For 1.9, one more
    // 0.1 s step would land on 2.0, where the plan already says false.
    for (const Case& c : cases) {
        while (world.clock().unscaled_now() + 1e-3 < c.at_s) world.step(0.1f);
        SCOPED_TRACE(c.at_s);
        EXPECT_EQ(r.reachable(), c.reachable);
    }
    // Left in place, this change would make the answer true again before the check at 21 s.
    r.change_at(20.0, true);
    r.set(false);  // drops the plan
    while (world.clock().unscaled_now() < 21.0) world.step(0.5f);
    EXPECT_FALSE(r.reachable());
}

TEST(Reachability, SettingIsWhatItWasSetTo) {
    ReachabilitySetting s(false);
    EXPECT_FALSE(s.reachable());
    s.set_reachable(true);
    EXPECT_TRUE(s.reachable());
}
