/*
 * Runs the house ad networks against a model of the screen and checks which events the ads report
 * and what the screen shows. Time moves in steps of 0.1 s: a load is asked for, completes after
 * its delay, and a show then puts a panel on the shared screen. The house networks wait for
 * press_close, while the headless ones close their panel by themselves after a set time. The
 * networks draw on the screen object, so it is built before them.
 */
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
    // The handlers keep a reference to events, so the list has to live as long as the ad may still
    // report. Recording again replaces the earlier handlers.
    ad.on_loaded = [&events] { events.push_back("loaded"); };
    ad.on_failed_to_load = [&events](const std::string& m) { events.push_back("failed: " + m); };
    ad.on_closed = [&events] { events.push_back("closed"); };
    ad.on_rewarded = [&events](const AdReward& r) {
        // The amount is cut to a whole number so that the text reads "rewarded coins 3".
        events.push_back("rewarded " + r.type + " " + std::to_string(static_cast<int>(r.amount)));
    };
}

// In steps of 0.1 s a load takes 10 and a full watch 50. The headless tests use the same values.
HouseAdSettings settings() {
    HouseAdSettings s;
    s.load_delay_s = 1.0f;
    s.watch_s = 5.0f;
    s.reward = {"coins", 3};
    return s;
}

// The networks run as systems of a scene set, in unscaled time.
struct HouseAdsTest : testing::Test {
    // The world is handed pointers to members of this fixture. The screen is added after both
    // networks, and the headless tests below add theirs in the same order.
    HouseAdsTest() {
        world.add_system(&display);
        world.add_system(&video);
        world.add_system(&screen);
    }
    void run(double seconds) {
        // Rounds to whole steps, so 0.9 s is 9 and 0.1 s is 1 despite inexact division. The count
        // is worked out once, before the loop.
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
    // Nine steps leave every load one step short; the tenth completes all three.
    run(0.9);
    EXPECT_TRUE(be.empty());
    EXPECT_FALSE(inter->is_loaded());
    EXPECT_FALSE(rewarded->is_loaded());
    // The banner is on the screen's list from its creation, before anything has loaded, and only
    // the flag changes.
    EXPECT_FALSE(screen.banners().at(0).loaded);
    run(0.1);
    EXPECT_EQ(be, Strings{"loaded"});
    EXPECT_EQ(ie, Strings{"loaded"});
    EXPECT_EQ(re, Strings{"loaded"});
    EXPECT_TRUE(inter->is_loaded());
    EXPECT_TRUE(rewarded->is_loaded());
    EXPECT_TRUE(screen.banners().at(0).loaded);
}

TEST_F(HouseAdsTest, LoadsFailWithoutFillOrAnAdUnit) {
    struct Case {
        const char* unit;
        bool fill;
        Strings events;
    };
    const Case cases[] = {
        {"i", true, {"loaded"}},
        {"i", false, {"failed: No fill"}},
        {"", true, {"failed: No ad unit id"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.unit) + (c.fill ? " fill" : " no fill"));
        // Set again for each case, since the network keeps the setting and the second case turns
        // it off.
        display.set_fill(c.fill);
        auto inter = display.create_interstitial(c.unit);
        Strings events;
        record(*inter, events);
        inter->load({});
        run(1.0);
        EXPECT_EQ(events, c.events);
        // *c.unit is the first character, which is zero for an empty id. An ad is therefore loaded
        // only with fill and an id.
        EXPECT_EQ(inter->is_loaded(), c.fill && *c.unit);
    }
}

TEST_F(HouseAdsTest, ShownInterstitialStaysUpUntilItsCloseControl) {
    auto inter = display.create_interstitial("i");
    Strings events;
    record(*inter, events);
    // As the ad manager does: a closed ad asks for the next at once.
    inter->on_closed = [&] {
        events.push_back("closed");
        // This load runs inside the close event, so the ad must already accept a new request while
        // it reports that it closed.
        inter->load({});
    };
    // The early show is dropped and not kept for later: once the ad loads, it still takes a second
    // show to bring up the panel.
    inter->show();  // not loaded: nothing
    EXPECT_EQ(screen.panel(), nullptr);
    inter->load({});
    run(1.0);
    inter->show();
    ASSERT_NE(screen.panel(), nullptr);
    EXPECT_EQ(screen.panel()->kind, "interstitial");
    EXPECT_EQ(screen.panel()->source, "i");
    EXPECT_FALSE(inter->is_loaded());  // shown once
    // Far beyond the 5 s watch time, to show that no timer takes the panel down.
    run(60);
    ASSERT_NE(screen.panel(), nullptr);
    EXPECT_TRUE(screen.press_close());
    EXPECT_EQ(screen.panel(), nullptr);
    EXPECT_FALSE(screen.press_close());
    run(1.0);
    // The first loaded is from the test's own request, the second from the reload in the close
    // event, one second later.
    EXPECT_EQ(events, (Strings{"loaded", "closed", "loaded"}));
    EXPECT_TRUE(inter->is_loaded());
}

TEST_F(HouseAdsTest, OnePanelAtATime) {
    auto first = display.create_interstitial("first");
    auto second = display.create_interstitial("second");
    first->load({});
    second->load({});
    run(1.0);
    first->show();
    second->show();
    // The second show neither replaces the panel nor queues behind it.
    EXPECT_EQ(screen.panel()->source, "first");
    EXPECT_TRUE(second->is_loaded());  // refused, still there for later
    EXPECT_TRUE(log.contains("house ads: interstitial second not shown, interstitial first is on screen"));
}

TEST_F(HouseAdsTest, RewardedVideoPaysOnlyWhenWatched) {
    struct Case {
        double close_after_s;
        Strings events;
    };
    const Case cases[] = {
        {2.0, {"closed"}},
        {5.0, {"rewarded coins 3", "closed"}},
    };
    auto rewarded = display.rewarded_video();
    Strings events;
    record(*rewarded, events);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.close_after_s);
        rewarded->load({}, "r");
        run(1.0);
        // Drops the loaded event and whatever the previous case left, as one ad and one list serve
        // both cases.
        events.clear();
        rewarded->show();
        ASSERT_NE(screen.panel(), nullptr);
        EXPECT_EQ(screen.panel()->kind, "rewarded video");
        run(c.close_after_s);
        screen.press_close();
        EXPECT_EQ(events, c.events);
    }
}

TEST_F(HouseAdsTest, BannerModelFollowsItsView) {
    auto banner = display.create_banner("b", BannerSize::standard, AdPosition::top);
    banner->load({});
    run(1.0);
    ASSERT_EQ(screen.banners().size(), 1u);
    // Points into the screen's own list, so it holds only while no banner is added or removed. The
    // last use comes before destroy() below.
    const HouseAdScreen::Banner* b = &screen.banners()[0];
    EXPECT_TRUE(b->loaded);
    EXPECT_TRUE(b->visible);
    banner->hide();
    EXPECT_FALSE(b->visible);
    banner->show();
    EXPECT_TRUE(b->visible);

    struct Case {
        AdPosition position;
        int x, y;
    };
    const Case cases[] = {  // 320 x 50 on 1280 x 720, from the bottom-left corner
        {AdPosition::top, 480, 670},         {AdPosition::bottom, 480, 0},       {AdPosition::top_left, 0, 670},
        {AdPosition::top_right, 960, 670},   {AdPosition::bottom_left, 0, 0},    {AdPosition::bottom_right, 960, 0},
        {AdPosition::center, 480, 335},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ad_position_name(c.position));
        banner->set_position(c.position);
        // Centred across gives (1280 − 320) / 2 = 480, the top edge 720 − 50 = 670, and the middle
        // (720 − 50) / 2 = 335.
        HouseAdScreen::Rect r = screen.banner_rect(*b);
        EXPECT_EQ(r.x, c.x);
        EXPECT_EQ(r.y, c.y);
        EXPECT_EQ(r.width, 320);
        EXPECT_EQ(r.height, 50);
    }

    banner->destroy();
    EXPECT_TRUE(screen.banners().empty());
    // A destroyed view accepts further calls but must not bring its banner back.
    banner->load({});
    banner->show();
    run(1.0);
    EXPECT_TRUE(screen.banners().empty());
}

TEST(HouseAdScreenSizes, BannerSizesFollowTheScreen) {
    struct Case {
        BannerSize size;
        int screen_w, screen_h;
        int w, h;
    };
    // The standard banner is cut to a screen narrower than 320, the other two take the full width.
    // The smart rows at heights 400 and 720 give 32 and 50, and 1080 gives 90; adaptive gives 50,
    // 60 and 90 at heights 300, 400 and 720.
    const Case cases[] = {
        {BannerSize::standard, 1280, 720, 320, 50},  {BannerSize::standard, 240, 320, 240, 50},
        {BannerSize::smart, 640, 400, 640, 32},      {BannerSize::smart, 1280, 720, 1280, 50},
        {BannerSize::smart, 1920, 1080, 1920, 90},   {BannerSize::adaptive, 1280, 720, 1280, 90},
        {BannerSize::adaptive, 800, 400, 800, 60},   {BannerSize::adaptive, 480, 300, 480, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(banner_size_name(c.size)) + " on " + std::to_string(c.screen_w) + "x" +
                     std::to_string(c.screen_h));
        HouseAdScreen screen(c.screen_w, c.screen_h);
        int id = screen.add_banner("b", c.size, AdPosition::bottom);
        EXPECT_EQ(screen.banner(id)->width_px, c.w);
        EXPECT_EQ(screen.banner(id)->height_px, c.h);
    }
    LogCapture log;
    HouseAdScreen screen(1280, 720);
    int id = screen.add_banner("b", BannerSize::smart, AdPosition::bottom);
    // A width of 0 is refused with one log line and the old size stays.
    screen.set_size(0, 720);
    EXPECT_EQ(screen.width_px(), 1280);
    EXPECT_EQ(log.lines().size(), 1u);
    screen.set_size(1920, 1080);
    // A valid new size is applied to banners already on the screen: the smart one grows from 1280
    // × 50 to 1920 × 90.
    EXPECT_EQ(screen.banner(id)->width_px, 1920);
    EXPECT_EQ(screen.banner(id)->height_px, 90);
}

TEST(HouseAdsLifetime, AdsThatOutliveTheirNetworkGoQuiet) {
    HouseAdScreen screen;
    std::shared_ptr<BannerView> banner;
    std::shared_ptr<InterstitialAd> inter;
    {
        // The network lives only in this block while the two ads are held outside it, so they
        // survive its destruction.
        HouseAdDisplayNetwork display(screen);
        banner = display.create_banner("b", BannerSize::standard, AdPosition::bottom);
        inter = display.create_interstitial("i");
        banner->load({});
        inter->load({});
        // There is no world here, so the frame is passed to the network by hand, as one long step
        // of 2 s.
        display.before_frame(2.0f);
        EXPECT_EQ(screen.banners().size(), 1u);
    }
    EXPECT_TRUE(screen.banners().empty());
    // The ads must cope with their network being gone: none of these calls may reach it or put
    // anything on the screen.
    banner->load({});
    banner->set_position(AdPosition::top);
    banner->destroy();
    inter->show();
    EXPECT_EQ(screen.panel(), nullptr);
}

TEST(HeadlessAds, ShownAdsCloseByThemselvesEvenWithTimeStopped) {
    struct Case {
        float show_s;
        Strings events;
    };
    const Case cases[] = {
        {5.0f, {"rewarded coins 3", "closed"}},
        {2.0f, {"closed"}},  // shorter than the watch time: no reward
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.show_s);
        World world;
        HouseAdScreen screen;
        HeadlessDisplayNetwork display(screen, c.show_s, settings());
        world.add_system(&display);
        world.add_system(&screen);
        world.clock().set_scale(0);  // a paused game still sees its ad close
        auto rewarded = display.rewarded_video();
        rewarded->load({}, "r");
        for (int i = 0; i < 10; ++i) world.step(0.1f);
        Strings events;
        // Recorded after the load has completed, so the list holds only what the show brings.
        record(*rewarded, events);
        rewarded->show();
        // Stops one step short of the show time, 49 of 50 steps or 19 of 20, so that the next
        // single step is the one that closes the panel.
        for (int i = 0; i < static_cast<int>(c.show_s * 10) - 1; ++i) world.step(0.1f);
        EXPECT_NE(screen.panel(), nullptr);
        EXPECT_TRUE(events.empty());
        world.step(0.1f);
        EXPECT_EQ(screen.panel(), nullptr);
        EXPECT_EQ(events, c.events);
    }
}

TEST_F(HouseAdsTest, VideoNetworkStartsThenLoadsPlacements) {
    // The refused request is not remembered: once the network is up, the placement still has to be
    // loaded again.
    video.load("video");  // before it is up: refused
    EXPECT_TRUE(log.contains("house videos: not initialised, video not loaded"));
    video.initialize("game");
    run(0.9);
    EXPECT_FALSE(video.is_initialized());
    run(0.1);
    EXPECT_TRUE(video.is_initialized());
    EXPECT_FALSE(video.is_ready("video"));
    video.load("video");
    run(0.9);
    EXPECT_FALSE(video.is_ready("video"));
    run(0.1);
    EXPECT_TRUE(video.is_ready("video"));
    // Placements load one by one, so loading video leaves rewardedVideo unready.
    EXPECT_FALSE(video.is_ready("rewardedVideo"));

    video.set_fill(false);
    video.load("rewardedVideo");
    // Twice the load delay, so the placement is unready for want of fill and not because it is
    // still waiting.
    run(2.0);
    EXPECT_FALSE(video.is_ready("rewardedVideo"));
    EXPECT_TRUE(log.contains("house videos: no fill for rewardedVideo"));
}

TEST_F(HouseAdsTest, VideoShowReportsHowItEnded) {
    struct Case {
        const char* name;
        bool ready;
        double close_after_s;  // < 0: no close
        std::vector<ShowResult> results;
    };
    const Case cases[] = {
        {"closed early", true, 2.0, {ShowResult::skipped}},
        {"watched", true, 5.0, {ShowResult::finished}},
        {"not ready", false, -1, {ShowResult::failed}},
    };
    video.initialize("game");
    run(1.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.ready) {
            video.load("rewardedVideo");
            run(1.0);
        }
        std::vector<ShowResult> results;
        video.show("rewardedVideo", [&](ShowResult r) { results.push_back(r); });
        if (c.close_after_s >= 0) {
            // Showing uses up the loaded video at once, before it is closed.
            EXPECT_FALSE(video.is_ready("rewardedVideo"));
            run(c.close_after_s);
            // Even after the full 5 s nothing is reported; the result comes with the close.
            EXPECT_TRUE(results.empty());
            screen.press_close();
        }
        EXPECT_EQ(results, c.results);
    }
}

TEST(HeadlessAds, ShownVideoClosesByItselfAsFinished) {
    World world;
    HouseAdScreen screen;
    HeadlessVideoNetwork video(screen, 5.0f, settings());
    world.add_system(&video);
    world.add_system(&screen);
    video.initialize("game");
    for (int i = 0; i < 10; ++i) world.step(0.1f);
    video.load("video");
    for (int i = 0; i < 10; ++i) world.step(0.1f);
    std::vector<ShowResult> results;
    video.show("video", [&](ShowResult r) { results.push_back(r); });
    // 49 steps leave the 5 s show one short. As the show lasts as long as the watch time, the
    // fiftieth closes it as finished.
    for (int i = 0; i < 49; ++i) world.step(0.1f);
    EXPECT_TRUE(results.empty());
    world.step(0.1f);
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::finished});
}
