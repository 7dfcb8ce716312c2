/*
 * Checks the ad manager against fake networks that record what they are asked and finish loads,
 * shows and closes only when a test tells them to. A test creates the manager from a scene or in
 * code, steps frames of 0.05 s, and then compares load and show counts, stored preferences and log
 * lines. Set-up happens in the first online frame and the first polls come 1 s later, so a run of
 * dt gives a manager that has not polled yet, and a run of 1.1 s one that has polled once. Tests
 * that need fresh state for each table row build an AdsRig inside the loop.
 */
#include "ads/AdsFixture.h"

using namespace fh;
using namespace fh::test;

namespace {
using Strings = std::vector<std::string>;
}

// Time runs on through the whole test: set-up in the first frame, then polls at about 1, 4 and 7
// s. The counts are read shortly after those moments, so a change of dt or of the poll interval
// shifts what they should be.
TEST_F(AdsTest, OnlineFrameSetsEachNetworkUpOnceAndPollsEveryInterval) {
    load_manager();
    run(dt);
    EXPECT_TRUE(manager().isAdsInitialized);
    EXPECT_EQ(display.initialized_with, Strings{"app-1"});
    ASSERT_EQ(display.banners.size(), 1u);
    const auto& banner = *display.banners[0];
    EXPECT_EQ(banner.unit_id, "banner-1");
    EXPECT_EQ(banner.size, BannerSize::standard);
    EXPECT_EQ(banner.position, AdPosition::top);
    EXPECT_EQ(banner.loads, 1);
    EXPECT_EQ(interstitial().unit_id, "inter-1");
    EXPECT_EQ(video.initialized_with, Strings{"game-1"});

    // The polls start after 1 s ...
    run(0.9);
    EXPECT_EQ(interstitial().loads, 0);
    EXPECT_TRUE(display.rewarded->load_units.empty());
    EXPECT_TRUE(video.loads.empty());
    // Brings the clock from 0.95 s to 1.1 s, just past the first poll.
    run(0.15);
    EXPECT_EQ(interstitial().loads, 1);
    EXPECT_EQ(display.rewarded->load_units, Strings{"rewarded-1"});
    EXPECT_EQ(video.loads, (Strings{"video", "rewardedVideo"}));
    // No operation answers the rewarded-interstitial poll: it is dropped, nothing breaks.
    EXPECT_FALSE(manager().is_invoking("LoadAdmobRewardedInterstitialAd"));

    // ... and repeat every timeToLoadAds s while nothing is loaded.
    run(3.0);
    // At about 4.1 s the second poll has run. The interstitial has asked twice, and the video
    // network twice for its two placements, which makes 4.
    EXPECT_EQ(interstitial().loads, 2);
    EXPECT_EQ(video.loads.size(), 4u);
    interstitial().finish_load();
    display.rewarded->finish_load();
    // One ready placement is enough to stop the requests for both, so the video count below stays
    // at 4.
    video.ready.insert("video");
    run(3.0);
    EXPECT_EQ(interstitial().loads, 2);
    EXPECT_EQ(display.rewarded->load_units.size(), 2u);
    EXPECT_EQ(video.loads.size(), 4u);
    // The pass ran once.
    EXPECT_EQ(display.banners.size(), 1u);
    EXPECT_EQ(display.initialized_with.size(), 1u);
}

TEST_F(AdsTest, RemovedAdsShowNoBannerOrInterstitialButStillRewardedVideos) {
    // Stored before the scene loads, because the manager reads the switch when it is created.
    prefs.set_int("RemoveAds", 1);
    load_manager();
    run(1.1);
    EXPECT_TRUE(AdsManager::isAdsRemoved);
    EXPECT_TRUE(display.banners.empty());
    EXPECT_TRUE(display.interstitials.empty());
    // The display network is still set up, since rewarded videos go through it as well.
    EXPECT_EQ(display.initialized_with, Strings{"app-1"});
    EXPECT_EQ(display.rewarded->load_units, Strings{"rewarded-1"});
    EXPECT_EQ(video.loads, (Strings{"video", "rewardedVideo"}));

    // Every caller's interstitial request, in code or through the button operation.
    video.ready = {"video", "rewardedVideo"};
    for (int n = 0; n < 3; ++n) {
        // The enum call and the operation taking a number are separate ways in, and both have to
        // be blocked for the three networks.
        manager().ShowInterstitialAd(static_cast<InterstitialAdnetwork>(n));
        manager().object().call("ShowInterstitialAd", n);
    }
    manager().ShowBanner();
    EXPECT_TRUE(video.shows.empty());

    display.rewarded->finish_load();
    manager().ShowRewardedVideoAd(RewardedAdnetwork::AdmobRewardedVideo);
    EXPECT_EQ(display.rewarded->shows, 1);
    manager().object().call("ShowRewardedVideoAd", static_cast<int>(RewardedAdnetwork::VideoNetworkRewardedVideo));
    ASSERT_EQ(video.shows.size(), 1u);
    EXPECT_EQ(video.shows[0].placement, "rewardedVideo");
}

// Only the values 0 and 1 write the flag. With 2 it keeps what it had, so that value is tried from
// both starting states. A missing key counts as 0 and is stored as such.
TEST(AdsRemoveAds, TheStoredSwitchSetsTheFlagAtCreation) {
    struct Case {
        const char* name;
        bool stored;  // "RemoveAds" exists
        int value;
        bool flag_before, flag_after;
        int value_after;
    };
    const Case cases[] = {
        {"missing is written as 0", false, 0, true, false, 0},
        {"0 turns ads on", true, 0, true, false, 0},
        {"1 turns ads off", true, 1, false, true, 1},
        {"2 leaves the flag on", true, 2, true, true, 2},
        {"2 leaves the flag off", true, 2, false, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsRig r;
        if (c.stored) r.prefs.set_int("RemoveAds", c.value);
        // Has to come after the rig, whose constructor resets the statics, and before the manager,
        // which reads the stored value at creation.
        AdsManager::isAdsRemoved = c.flag_before;
        r.make_manager();
        EXPECT_EQ(AdsManager::isAdsRemoved, c.flag_after);
        EXPECT_TRUE(r.prefs.has_key("RemoveAds"));
        // The default of -1 cannot pass for an expected value, so a key that was not written would
        // show up.
        EXPECT_EQ(r.prefs.get_int("RemoveAds", -1), c.value_after);
    }
}

// The first manager outlives the change of scene, and the one in the second scene gives way to it.
// The copy has another name, so the two paths tell which of them is left.
TEST_F(AdsTest, LaterCopyRemovesItselfAndTheFirstKeepsItsAdsAndPolls) {
    load("Menu", manager_scene());
    run(1.1);
    AdsManager* first = AdsManager::Instance;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->object().path(), "/Ads");

    load("Hunt", manager_scene("", "LaterAds"));
    run(0.1);
    EXPECT_EQ(AdsManager::Instance, first);
    EXPECT_NE(world.find_path("/Ads"), nullptr);
    EXPECT_EQ(world.find_path("/LaterAds"), nullptr);
    // The copy set nothing up of its own, not even in the frame before it went.
    EXPECT_EQ(display.banners.size(), 1u);
    EXPECT_FALSE(display.banners[0]->destroyed);
    // Still one of each: a second entry would mean that the copy ran a set-up before it was
    // removed.
    EXPECT_EQ(display.interstitials.size(), 1u);
    EXPECT_EQ(display.initialized_with.size(), 1u);
    EXPECT_EQ(video.initialized_with.size(), 1u);

    run(3.0);  // the first manager's poll at 4 s
    // The clock stands at about 4.2 s, so the count of 2 is the polls at 1 s and 4 s. Loading the
    // second scene neither restarted nor doubled them.
    EXPECT_EQ(interstitial().loads, 2);
    EXPECT_EQ(display.rewarded->load_units.size(), 2u);
}

// Network 0 is AdMob only, 1 is the video network only, and 2 tries the video network first and
// falls back to AdMob. The video network has to be initialised and have "video" ready; a row with
// ready set but not initialised shows that ready alone does not do.
TEST_F(AdsTest, InterstitialRequestsPickTheirNetwork) {
    struct Case {
        const char* name;
        int network;
        bool video_initialized, video_ready, admob_loaded;
        int video_shows, admob_shows;
    };
    const int admob = 0, video_only = 1, video_or_admob = 2;
    const Case cases[] = {
        {"network 2, video network not initialised: AdMob", video_or_admob, false, false, true, 0, 1},
        {"network 2, \"video\" ready: video", video_or_admob, true, true, true, 1, 0},
        {"network 2, \"video\" not ready: AdMob", video_or_admob, true, false, true, 0, 1},
        {"network 2, neither ready: nothing", video_or_admob, true, false, false, 0, 0},
        {"network 1, \"video\" ready: video", video_only, true, true, true, 1, 0},
        {"network 1, not initialised: nothing", video_only, false, true, true, 0, 0},
        {"network 1 has no fallback", video_only, true, false, true, 0, 0},
        {"network 0 is AdMob only", admob, true, true, true, 0, 1},
        {"network 0, not loaded: nothing", admob, true, true, false, 0, 0},
        {"unknown network: nothing", 7, true, true, true, 0, 0},
    };
    video.initialize_at_once = false;
    make_manager();
    // One frame sets the networks up. The loop steps no further frames, so no poll comes between
    // the rows.
    run(dt);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        video.initialized = c.video_initialized;
        // The same fakes serve the whole table, so what a row left behind is cleared or
        // overwritten before the next request.
        video.ready.clear();
        if (c.video_ready) video.ready.insert("video");
        video.shows.clear();
        interstitial().loaded = c.admob_loaded;
        interstitial().shows = 0;
        // Called by number through the object, which lets the row with 7 pass a value that the
        // enum does not have.
        manager().object().call("ShowInterstitialAd", c.network);
        EXPECT_EQ(static_cast<int>(video.shows.size()), c.video_shows);
        if (!video.shows.empty()) {
            EXPECT_EQ(video.shows[0].placement, "video");
        }
        EXPECT_EQ(interstitial().shows, c.admob_shows);
    }
}

// Like the interstitial table, with one more thing to tell apart: whether the show was started
// with a result handler. The combined network passes one, while the plain video network choice
// does not.
TEST_F(AdsTest, RewardedRequestsPickTheirNetwork) {
    struct Case {
        const char* name;
        RewardedAdnetwork network;
        bool video_initialized, video_ready, admob_loaded;
        int video_shows;
        bool with_result;
        int admob_shows;
    };
    using R = RewardedAdnetwork;
    const R any = R::VideoNetworkRewardedVideoOrAdmobRewardedVideoOrRewardedInterstitial;
    const Case cases[] = {
        {"AdMob rewarded video", R::AdmobRewardedVideo, true, true, true, 0, false, 1},
        {"AdMob, not loaded", R::AdmobRewardedVideo, true, true, false, 0, false, 0},
        {"rewarded interstitial is never shown", R::AdmobRewardedInterstitial, true, true, true, 0, false, 0},
        {"video network, no result handler", R::VideoNetworkRewardedVideo, true, true, true, 1, false, 0},
        {"video network not initialised", R::VideoNetworkRewardedVideo, false, true, true, 0, false, 0},
        {"any: video first, with the result handler", any, true, true, true, 1, true, 0},
        {"any: not initialised, AdMob", any, false, true, true, 0, false, 1},
        {"any: not ready, AdMob", any, true, false, true, 0, false, 1},
    };
    make_manager();
    run(dt);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        video.initialized = c.video_initialized;
        video.ready.clear();
        // Rewarded requests look at this placement; "video" belongs to the interstitials.
        if (c.video_ready) video.ready.insert("rewardedVideo");
        video.shows.clear();
        display.rewarded->loaded = c.admob_loaded;
        display.rewarded->shows = 0;
        manager().ShowRewardedVideoAd(c.network);
        // Stops the test on a wrong count, because the rows that expect a show read its first
        // entry below.
        ASSERT_EQ(static_cast<int>(video.shows.size()), c.video_shows);
        if (c.video_shows) {
            EXPECT_EQ(video.shows[0].placement, "rewardedVideo");
            EXPECT_EQ(video.shows[0].with_result, c.with_result);
        }
        // For the combined network this is 1 just in the rows where the video network could not
        // show, so one request does not lead to two ads.
        EXPECT_EQ(display.rewarded->shows, c.admob_shows);
    }
}

// The next load has to come from the close handler itself. No frame is stepped between the show
// and the check, so a poll cannot be what raised the count.
TEST_F(AdsTest, ClosingAnAdRequestsTheNextAtOnce) {
    make_manager();
    run(1.1);  // set up, first polls ran
    struct Case {
        const char* name;
        // Reads the number of load requests so far. The two ad kinds keep it differently, one as a
        // counter and one as a list of unit ids.
        std::function<int()> loads;
        std::function<void()> load_show_close;
        const char* line;
    };
    const Case cases[] = {
        {"interstitial", [&] { return interstitial().loads; },
         [&] {
             interstitial().finish_load();
             manager().ShowInterstitialAd(InterstitialAdnetwork::AdmobInterstitial);
             // Makes sure that the ad really was shown, so that the close after it belongs to a
             // show.
             EXPECT_EQ(interstitial().shows, 1);
             interstitial().close();
         },
         "HandleOnInterstitialAdClosed event received"},
        {"rewarded video", [&] { return static_cast<int>(display.rewarded->load_units.size()); },
         [&] {
             display.rewarded->finish_load();
             manager().ShowRewardedVideoAd(RewardedAdnetwork::AdmobRewardedVideo);
             EXPECT_EQ(display.rewarded->shows, 1);
             display.rewarded->close();
         },
         "HandleRewardedAdClosed event received"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The line is counted per row, so earlier output has to go first.
        log.clear();
        const int before = c.loads();
        c.load_show_close();  // no frame in between: the handler asks
        EXPECT_EQ(c.loads(), before + 1);
        EXPECT_EQ(count_lines(log, c.line), 1);
    }
    EXPECT_EQ(display.rewarded->load_units.back(), "rewarded-1");
}

// The timeline is 1.1, 2.1, 7.6, 8.1 and 9.1 s at the ends of the runs. Reachability is lost at 2
// s and returns at 8 s, so the checks fall shortly after the first poll, the loss, the two missed
// polls, the return and the first new poll.
TEST_F(AdsTest, LosingReachabilityStopsThePollsAndItsReturnSetsEverythingUpAgain) {
    reachability.change_at(2.0, false);
    reachability.change_at(8.0, true);
    load_manager();
    run(1.1);
    EXPECT_EQ(interstitial().loads, 1);

    run(1.0);  // offline from 2 s
    EXPECT_FALSE(manager().isAdsInitialized);
    // Without a name it asks about the manager's repeating calls as a whole, so none of the polls
    // may be left.
    EXPECT_FALSE(manager().is_invoking());
    run(5.5);  // the polls of 4 s and 7 s do not come
    EXPECT_EQ(interstitial().loads, 1);
    EXPECT_EQ(display.rewarded->load_units.size(), 1u);
    EXPECT_EQ(video.loads.size(), 2u);
    EXPECT_EQ(display.banners.size(), 1u);

    run(0.5);  // back at 8 s: the whole pass again, with a new banner view
    EXPECT_TRUE(manager().isAdsInitialized);
    // The stop here guards the reads of banners[1] below.
    ASSERT_EQ(display.banners.size(), 2u);
    EXPECT_TRUE(display.banners[0]->destroyed);
    EXPECT_FALSE(display.banners[1]->destroyed);
    EXPECT_EQ(display.banners[1]->loads, 1);
    EXPECT_EQ(display.interstitials.size(), 1u);  // kept and set up again
    EXPECT_EQ(display.initialized_with.size(), 2u);
    EXPECT_EQ(video.initialized_with.size(), 1u);  // already initialised
    run(1.0);
    // The polls start over 1 s after the return, at 9 s, and do not keep to the old rhythm of 4, 7
    // and 10 s.
    EXPECT_EQ(interstitial().loads, 2);
    EXPECT_EQ(display.rewarded->load_units.size(), 2u);
    EXPECT_EQ(video.loads.size(), 4u);

    // Set up twice, the interstitial still reports each event once.
    log.clear();
    // If the second set-up had added its handlers on top of the first ones, this event would be
    // logged twice.
    interstitial().finish_load();
    EXPECT_EQ(count_lines(log, "HandleOnInterstitialAdLoaded event received... Interstitial Ad Loaded..."), 1);
}

TEST_F(AdsTest, NothingIsSetUpWhileOffline) {
    reachability.set(false);
    load_manager();
    // Long enough for the polls that an online manager would make at 1 s and 4 s.
    run(5.0);
    EXPECT_FALSE(manager().isAdsInitialized);
    EXPECT_TRUE(display.initialized_with.empty());
    EXPECT_TRUE(display.banners.empty());
    EXPECT_TRUE(video.initialized_with.empty());
}

// A finished show adds RewardEarned to the stored gold, 10 + 5 = 15. A skipped or failed one
// leaves the 10. RewardEarned is back at 0 in the three cases, so an amount cannot be paid by a
// later show.
TEST(AdsShowResult, FinishedPaysRewardEarnedIntoGoldOtherResultsClearIt) {
    struct Case {
        ShowResult result;
        int gold_after;
        bool logged;
    };
    const Case cases[] = {
        {ShowResult::finished, 15, true},
        {ShowResult::skipped, 10, false},
        {ShowResult::failed, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(show_result_name(c.result));
        AdsRig r;
        r.prefs.set_int("Gold", 10);
        AdsManager& m = r.make_manager();
        r.run(AdsRig::dt);
        m.RewardEarned = 5;
        r.video.ready = {"rewardedVideo"};
        // The combined choice is used because it shows the video with a result handler; without
        // one the result would not reach the gold.
        m.ShowRewardedVideoAd(RewardedAdnetwork::VideoNetworkRewardedVideoOrAdmobRewardedVideoOrRewardedInterstitial);
        ASSERT_TRUE(r.video.end_show(c.result));
        EXPECT_EQ(r.prefs.get_int("Gold"), c.gold_after);
        EXPECT_EQ(m.RewardEarned, 0);
        EXPECT_EQ(count_lines(r.log, "Video completed. User rewarded  credits."), c.logged ? 1 : 0);
    }
}

// The networks outlive the manager here, so their events can arrive after it is destroyed. A
// finished show would have paid 5 gold, and the other two events would have logged a line.
TEST_F(AdsTest, EventsAfterTheManagerIsGoneAreDropped) {
    AdsManager& m = make_manager();
    run(dt);
    video.ready = {"rewardedVideo"};
    prefs.set_int("Gold", 10);
    m.RewardEarned = 5;
    m.ShowRewardedVideoAd(RewardedAdnetwork::VideoNetworkRewardedVideoOrAdmobRewardedVideoOrRewardedInterstitial);
    // Fetched while the manager exists, to fire its event afterwards.
    auto inter = display.interstitials.at(0);
    world.destroy_now(m.object());
    EXPECT_EQ(AdsManager::Instance, nullptr);
    log.clear();
    // True means that the fake still had a show to end, so the result really was sent.
    EXPECT_TRUE(video.end_show(ShowResult::finished));
    inter->finish_load();
    display.rewarded->close();
    EXPECT_EQ(prefs.get_int("Gold"), 10);
    EXPECT_TRUE(log.lines().empty());
}

// Test mode replaces the four unit ids, including the authored ones, and leaves the app id alone.
// The networks are checked too, to show that the replacement comes before the ids are used.
TEST_F(AdsTest, TestModeUsesTheSampleUnitsButKeepsTheAppId) {
    load_manager(R"(, "testMode": true, "admobRewardedInterstitialId": "ri-1")");
    // Goes past the first poll, because the rewarded unit id reaches the network only with a load.
    run(1.1);
    AdsManager& m = manager();
    EXPECT_EQ(m.admobBannerId, "ca-app-pub-3940256099942544/6300978111");
    EXPECT_EQ(m.admobInterstitialId, "ca-app-pub-3940256099942544/1033173712");
    EXPECT_EQ(m.admobRewardedVideoId, "ca-app-pub-3940256099942544/5224354917");
    EXPECT_EQ(m.admobRewardedInterstitialId, "ca-app-pub-3940256099942544/5354046379");
    EXPECT_EQ(m.admobAppId, "app-1");
    EXPECT_EQ(display.initialized_with, Strings{"app-1"});
    EXPECT_EQ(display.banners.at(0)->unit_id, "ca-app-pub-3940256099942544/6300978111");
    EXPECT_EQ(interstitial().unit_id, "ca-app-pub-3940256099942544/1033173712");
    EXPECT_EQ(display.rewarded->load_units, Strings{"ca-app-pub-3940256099942544/5224354917"});
}

TEST(AdsEmptyIds, EachEmptyUnitIdIsReportedAndItsAdSkipped) {
    struct Case {
        const char* name;
        // A pointer to member, so one loop can empty a different id in each row.
        std::string AdsManager::*id;
        const char* line;
        bool banner, interstitial, rewarded_polled;
    };
    const Case cases[] = {
        {"banner", &AdsManager::admobBannerId, "Admob Banner ID Cannot Be Empty...", false, true, true},
        {"interstitial", &AdsManager::admobInterstitialId, "Admob Interstitial ID Cannot Be Empty...", true, false,
         true},
        {"rewarded video", &AdsManager::admobRewardedVideoId, "Admob Rewarded Video ID Cannot Be Empty...", true, true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsRig r;
        // The change runs before the manager starts, so its set-up already finds the empty id.
        AdsManager& m = r.make_manager([&](AdsManager& m) { m.*c.id = ""; });
        r.run(1.1);
        // Exactly one line after set-up and a first poll: the problem is reported once and not
        // again by the polls.
        EXPECT_EQ(count_lines(r.log, c.line), 1);
        EXPECT_EQ(r.display.banners.size(), c.banner ? 1u : 0u);
        EXPECT_EQ(r.display.interstitials.size(), c.interstitial ? 1u : 0u);
        // An ad without an id also gets no poll, while the other ads carry on as usual.
        EXPECT_EQ(m.is_invoking("LoadAndRequestInterstitial"), c.interstitial);
        EXPECT_EQ(m.is_invoking("LoadAndRequestAdmobRewardedVideoAd"), c.rewarded_polled);
    }
    // With ads removed, the banner and interstitial are not asked for, so not reported.
    AdsRig r;
    r.prefs.set_int("RemoveAds", 1);
    r.make_manager([](AdsManager& m) {
        m.admobBannerId = "";
        m.admobInterstitialId = "";
    });
    r.run(AdsRig::dt);
    EXPECT_TRUE(r.log.lines().empty());
}

// Fires the network events by hand and compares the complete log of each one. The failure lines
// have to end with the message that the network gave.
TEST_F(AdsTest, HandlersLogTheirLinesWithTheNetworksMessage) {
    make_manager();
    run(dt);
    auto& banner = *display.banners.at(0);
    auto& rewarded = *display.rewarded;
    struct Case {
        std::function<void()> event;
        const char* line;
    };
    const Case cases[] = {
        {[&] { banner.finish_load(); }, "HandleOnBannerAdLoaded event received... Banner Is Loaded..."},
        {[&] { banner.fail_load("No fill"); }, "HandleOnBannerAdFailedToLoad event received with message: No fill"},
        {[&] { interstitial().finish_load(); },
         "HandleOnInterstitialAdLoaded event received... Interstitial Ad Loaded..."},
        {[&] { interstitial().fail_load("Timeout"); },
         "HandleOnInterstitialAdFailedToLoad event received with message: Timeout"},
        {[&] { rewarded.finish_load(); }, "HandleRewardedAdLoaded event received"},
        {[&] { rewarded.fail_load("Timeout"); }, "HandleRewardedAdFailedToLoad event received with message: Timeout"},
        {[&] { rewarded.earn({"coins", 10}); }, "HandleRewardedAdRewarded event received. Give Reward To User"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Cleared before the event, so the comparison below also catches an extra line and not
        // just a missing one.
        log.clear();
        c.event();
        EXPECT_EQ(log.lines(), Strings{c.line});
    }
    // The reward event pays nothing.
    EXPECT_FALSE(prefs.has_key("Gold"));
}

// One ready placement is enough to hold back both loads, and a network that is not initialised is
// not asked at all.
TEST(AdsVideoPoll, LoadsBothPlacementsOnlyWhileNeitherIsReady) {
    struct Case {
        const char* name;
        bool initialized;
        std::set<std::string> ready;
        bool loads;
    };
    const Case cases[] = {
        {"none ready", true, {}, true},
        {"\"video\" ready", true, {"video"}, false},
        {"\"rewardedVideo\" ready", true, {"rewardedVideo"}, false},
        {"not initialised", false, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsRig r;
        AdsManager& m = r.make_manager();
        // Set after the manager is made and with no frame run, so the direct call below meets
        // exactly this state.
        r.video.initialized = c.initialized;
        r.video.ready = c.ready;
        m.LoadVideoNetworkAd();
        EXPECT_EQ(r.video.loads, (c.loads ? Strings{"video", "rewardedVideo"} : Strings{}));
    }
}

TEST_F(AdsTest, BannerOperationsReachTheCurrentView) {
    make_manager();
    run(dt);
    // Kept from before DestroyBanner(), so that the old view can still be checked after the
    // manager has let go of it.
    auto banner = display.banners.at(0);
    manager().HideBanner();
    EXPECT_FALSE(banner->visible);
    manager().ShowBanner();
    EXPECT_TRUE(banner->visible);
    manager().object().call("ChangeBannerPosition", static_cast<int>(AdPosition::bottom_left));
    EXPECT_EQ(banner->position, AdPosition::bottom_left);
    manager().object().call("ChangeBannerPosition", 7);  // not a position
    EXPECT_EQ(banner->position, AdPosition::bottom_left);
    EXPECT_EQ(count_lines(log, "AdsManager: banner position 7 is not one of the seven, ignored"), 1);
    manager().DestroyBanner();
    EXPECT_TRUE(banner->destroyed);
    EXPECT_EQ(manager().bannerAd, nullptr);
    manager().HideBanner();  // no banner any more: nothing
    // ShowBanner() had left the old view visible, so true here means that the late HideBanner()
    // did not reach it.
    EXPECT_TRUE(banner->visible);
}

// An interval of 0 is raised to 1 s. The polls then fall at 1, 2 and 3 s, and as no load is
// finished, the 3.1 s run counts 3 requests.
TEST_F(AdsTest, ANonPositivePollIntervalStillRepeats) {
    make_manager([](AdsManager& m) { m.timeToLoadAds = 0; });
    run(3.1);
    EXPECT_EQ(manager().timeToLoadAds, 1);
    EXPECT_EQ(interstitial().loads, 3);
}

// Builds a bare world instead of a rig, because the rig would add the services that have to be
// missing. The inner block ends the world before the last check, while the log and the preferences
// live on around it.
TEST(AdsWithoutServices, TheManagerSaysOnceWhatIsMissingAndDoesNothing) {
    LogCapture log;
    PrefStore prefs("");
    {
        World world;
        world.set_prefs(&prefs);
        register_ads_types();
        AdsManager& m = world.create_object("Ads").add_component<AdsManager>();
        for (int i = 0; i < 10; ++i) world.step(0.1f);
        // Without networks the two requests have nothing to show and must simply return.
        m.ShowInterstitialAd(InterstitialAdnetwork::VideoNetworkVideoOrAdmobInterstitial);
        m.ShowRewardedVideoAd(RewardedAdnetwork::VideoNetworkRewardedVideoOrAdmobRewardedVideoOrRewardedInterstitial);
        // Ten frames have run without the service, and the line still appears once.
        EXPECT_EQ(count_lines(log, "AdsManager: no reachability service in this world, ads stay offline"), 1);
        EXPECT_FALSE(m.isAdsInitialized);

        // Online but with no networks.
        ScriptedReachability online(world.clock());
        world.add_system(&online);
        for (int i = 0; i < 10; ++i) world.step(0.1f);
        // The flag tells that the set-up pass ran, not that there is a network behind it.
        EXPECT_TRUE(m.isAdsInitialized);
        EXPECT_EQ(count_lines(log, "AdsManager: no ad services in this world, ads are off"), 1);
        // The service is declared after the world and so is destroyed before it; the world has to
        // let go of it first.
        world.remove_system(&online);
    }
    // The manager went with its world, and the static must not keep pointing at it.
    EXPECT_EQ(AdsManager::Instance, nullptr);
}
