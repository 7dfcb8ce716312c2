#pragma once
// A scene set with fake ad networks, scripted reachability and the ad manager type;
// scenes come from JSON text. Table cases build a rig each.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/services/AdServices.h"
#include "engine/services/FakeDisplayNetwork.h"
#include "engine/services/FakeVideoNetwork.h"
#include "engine/services/ScriptedReachability.h"
#include "engine/store/PrefStore.h"
#include "game/ads/AdsManager.h"
#include "game/ads/AdsTypes.h"

namespace fh::test {

struct AdsRig {
    AdsRig() {
        register_ads_types();
        TypeRegistry::global().reset_statics();  // statics outlive each test's scene set
        world.set_prefs(&prefs);
        world.add_system(&reachability);
        world.add_system(&services);
        lib.attach(world);
    }

    // A manager with every id set; `extra` adds or overrides fields (",\"testMode\": true").
    static std::string manager_scene(const std::string& extra = "", const std::string& name = "Ads") {
        return R"({"objects": [{"name": ")" + name + R"(", "components": [{"type": "AdsManager",
            "admobAppId": "app-1", "admobBannerId": "banner-1", "admobInterstitialId": "inter-1",
            "admobRewardedVideoId": "rewarded-1", "VideoNetworkAdId": "game-1",
            "selectedBannerType": "NormalBanner", "selectedBannerPosition": "Top")" +
               extra + "}]}]}";
    }

    void load(const std::string& scene_name, const std::string& json) {
        std::vector<std::string> errors;
        ASSERT_TRUE(lib.prepare_scene_text(json, scene_name + ".json", errors)) << (errors.empty() ? "" : errors[0]);
        lib.add_scene_text(scene_name, json);
        ASSERT_TRUE(world.load_scene_now(scene_name));
    }
    void load_manager(const std::string& extra = "") { load("S", manager_scene(extra)); }
    // The same manager made in code; `fields` runs before its start.
    AdsManager& make_manager(const std::function<void(AdsManager&)>& fields = {}) {
        AdsManager& m = world.create_object("Ads").add_component<AdsManager>();
        m.admobAppId = "app-1";
        m.admobBannerId = "banner-1";
        m.admobInterstitialId = "inter-1";
        m.admobRewardedVideoId = "rewarded-1";
        m.VideoNetworkAdId = "game-1";
        if (fields) fields(m);
        return m;
    }

    // Steps frames of 0.05 s for about this long.
    void run(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds / dt + 0.5); i < n; ++i) world.step(dt);
    }
    AdsManager& manager() {
        EXPECT_NE(AdsManager::Instance, nullptr);
        return *AdsManager::Instance;
    }
    FakeDisplayNetwork::Interstitial& interstitial() {
        EXPECT_EQ(display.interstitials.size(), 1u);
        return *display.interstitials.at(0);
    }

    static constexpr float dt = 0.05f;
    LogCapture log;  // first: the scene set's last lines still land here
    PrefStore prefs{""};
    FakeDisplayNetwork display;
    FakeVideoNetwork video;
    World world;
    ScriptedReachability reachability{world.clock()};
    AdServices services{&display, &video};
    ContentLibrary lib{"/nonexistent-content"};
};

struct AdsTest : testing::Test, AdsRig {};

inline int count_lines(const LogCapture& log, const std::string& line) {
    int n = 0;
    for (const std::string& l : log.lines()) n += l == line ? 1 : 0;
    return n;
}

}  // namespace fh::test
