/*
 * Drives the ad commands as a user at the console would: script text goes in, and the printed
 * output and the captured log are checked. A session loads a one-manager scene, and the commands
 * step its time, switch reachability and fill, and show or close ads. State carries over from one
 * run() to the next within a test, so the order of the calls matters.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/Console.h"
#include "app/Session.h"
#include "app/commands/AdsCommands.h"
#include "engine/core/Log.h"

using namespace fh;

namespace {

struct AdsCommandTest : testing::Test {
    AdsCommandTest() : session(options()), console(session.world(), session.prefs(), out) {
        add_ads_commands(console, session);
    }
    static SessionOptions options() {
        SessionOptions o;
        // Keeps stored preferences in memory, so that one test's values do not reach the next.
        o.memory_prefs = true;
        return o;
    }
    void SetUp() override {
        session.content().add_scene_text("Menu", R"({"objects": [{"name": "Ads", "components": [{"type": "AdsManager",
            "admobAppId": "app-1", "admobBannerId": "banner-1", "admobInterstitialId": "inter-1",
            "admobRewardedVideoId": "rewarded-1", "VideoNetworkAdId": "game-1",
            "selectedBannerType": "NormalBanner", "selectedBannerPosition": "Bottom"}]}]})");
        ASSERT_TRUE(session.world().load_scene_now("Menu"));
    }
    std::string run(const std::string& lines) {
        // Emptied first, so that the result holds just the output of these lines.
        out.str("");
        std::istringstream in(lines);
        console.run(in, false);
        return out.str();
    }
    // The console numbers lines over the whole run.
    static bool refused(const std::string& output, const std::string& why) {
        // rfind with start 0 matches at the very beginning only, so the error has to be the first
        // thing printed.
        return output.rfind("error (line ", 0) == 0 && output.find("): " + why + "\n") != std::string::npos;
    }
    LogCapture log;
    std::ostringstream out;
    Session session;
    Console console;
};

}  // namespace

TEST_F(AdsCommandTest, HeadlessAdsLoadShowAndCloseByThemselves) {
    // The banner loads 1 s after the set-up; the interstitial 1 s after the first poll.
    EXPECT_EQ(run("step-seconds 2.2\nads state\n"),
              "reachable true\n"
              "display network initialised, app id app-1\n"
              "video network initialised, game id game-1, ready: rewardedVideo video\n"
              "banner banner-1 standard 320x50 at bottom, loaded\n"
              "no panel\n");
    // Network 2 prefers the video network, which reported itself ready above, so the panel is a
    // video.
    run("call #AdsManager ShowInterstitialAd 2\n");
    EXPECT_NE(run("ads state\n").find("panel video video, up 0 s"), std::string::npos);
    EXPECT_EQ(run("ads close\n"), "");
    // The panel closes by itself about 5 s after the show: still up at 4.9 s, gone after another
    // 0.2 s.
    run("call #AdsManager ShowInterstitialAd 0\nstep-seconds 4.9\n");
    EXPECT_NE(run("ads state\n").find("panel interstitial inter-1"), std::string::npos);
    run("step-seconds 0.2\n");
    EXPECT_TRUE(log.contains("HandleOnInterstitialAdClosed event received"));
    EXPECT_NE(run("ads state\n").find("no panel"), std::string::npos);
    EXPECT_TRUE(refused(run("ads close\n"), "ads close: no ad is on the screen"));
}

TEST_F(AdsCommandTest, ReachabilityAndFillAreScripted) {
    // One frame after the loss is enough for the manager to notice and clear its flag.
    run("step 2\nreachable false\nstep 1\n");
    EXPECT_EQ(run("get #AdsManager.isAdsInitialized\n"), "#AdsManager.isAdsInitialized = false\n");
    EXPECT_TRUE(refused(run("reachable maybe\n"), "usage: reachable true|false"));
    // Fill goes off before reachability returns, so the loads of the new set-up meet it. The
    // interstitial's answer is due about 2 s later, 1 s to the poll and 1 s to load, and 2.2 s
    // covers that.
    run("ads fill false\nreachable true\nstep-seconds 2.2\n");
    EXPECT_TRUE(log.contains("HandleOnBannerAdFailedToLoad event received with message: No fill"));
    EXPECT_TRUE(log.contains("HandleOnInterstitialAdFailedToLoad event received with message: No fill"));
    EXPECT_NE(run("ads state\n").find("no fill, nothing ready"), std::string::npos);
    EXPECT_TRUE(refused(run("ads fill\n"), "usage: ads state | ads close | ads fill true|false"));
}
