#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/HeadlessDisplayNetwork.h"
#include "engine/services/HeadlessVideoNetwork.h"
#include "engine/services/HouseAdDisplayNetwork.h"
#include "engine/services/HouseAdScreen.h"
#include "engine/services/HouseAdVideoNetwork.h"

using namespace fh;

namespace {

using Strings = std::vector<std::string>;

// Records an ad's events in order.
template <class Ad>
void record(Ad& ad, Strings& events) {
    ad.on_loaded = [&events] { events.push_back("loaded"); };
    ad.on_failed_to_load = [&events](const std::string& m) { events.push_back("failed: " + m); };
    ad.on_closed = [&events] { events.push_back("closed"); };
    ad.on_rewarded = [&events](const AdReward& r) {
        events.push_back("rewarded " + r.type + " " + std::to_string(static_cast<int>(r.amount)));
    };
}

HouseAdSettings settings() {
    HouseAdSettings s;
    s.load_delay_s = 1.0f;
    s.watch_s = 5.0f;
    s.reward = {"coins", 3};
    return s;
}

// The networks run as systems of a scene set, in unscaled time.
struct HouseAdsTest : testing::Test {
    HouseAdsTest() {
        world.add_system(&display);
        world.add_system(&video);
        world.add_system(&screen);
    }
    void run(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds / 0.1 + 0.5); i < n; ++i) world.step(0.1f);
    }
    LogCapture log;
    World world;
    HouseAdScreen screen;
    HouseAdDisplayNetwork display{screen, settings()};
    HouseAdVideoNetwork video{screen, settings()};
};

}  // namespace

TEST_F(HouseAdsTest, DisplayLoadsCompleteAfterTheDelay) {
    auto banner = display.create_banner("b", BannerSize::standard, AdPosition::bottom);
    auto inter = display.create_interstitial("i");
    auto rewarded = display.rewarded_video();
    Strings be, ie, re;
    record(*banner, be);
    record(*inter, ie);
    record(*rewarded, re);
    banner->load({});
    inter->load({});
    rewarded->load({}, "r");
    run(0.9);
    EXPECT_TRUE(be.empty());
    EXPECT_FALSE(inter->is_loaded());
    EXPECT_FALSE(rewarded->is_loaded());
    EXPECT_FALSE(screen.banners().at(0).loaded);
    run(0.1);
    EXPECT_EQ(be, Strings{"loaded"});
    EXPECT_EQ(ie, Strings{"loaded"});
    EXPECT_EQ(re, Strings{"loaded"});
    EXPECT_TRUE(inter->is_loaded());
    EXPECT_TRUE(rewarded->is_loaded());
    EXPECT_TRUE(screen.banners().at(0).loaded);
}
