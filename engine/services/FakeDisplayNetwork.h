#pragma once
// The display-ad network for tests: it records what it is asked, and a test says when
// a load completes or fails, when an ad closes and when a reward is earned.

#include <memory>
#include <string>
#include <vector>

#include "engine/services/DisplayAdNetwork.h"

namespace fh {

class FakeDisplayNetwork : public DisplayAdNetwork {
public:
    class Banner : public BannerView {
    public:
        std::string unit_id;
        BannerSize size = BannerSize::standard;
        AdPosition position = AdPosition::bottom;
        int loads = 0;          // load calls
        bool loaded = false;
        bool visible = true;    // show / hide
        bool destroyed = false;

        void load(const AdRequest&) override;
        void show() override;
        void hide() override;
        void set_position(AdPosition p) override;
        void destroy() override;
        // The test's side.
        void finish_load();
        void fail_load(const std::string& message);
    };

    class Interstitial : public InterstitialAd {
    public:
        std::string unit_id;
        int loads = 0;  // load calls
        int shows = 0;  // show calls that found it loaded
        bool loaded = false;

        bool is_loaded() const override { return loaded; }
        void load(const AdRequest&) override;
        void show() override;
        void finish_load();
        void fail_load(const std::string& message);
        void close();
    };

    class RewardedVideo : public RewardedVideoAd {
    public:
        std::vector<std::string> load_units;  // the ad unit of each load call
        int shows = 0;
        bool loaded = false;

        bool is_loaded() const override { return loaded; }
        void load(const AdRequest&, const std::string& unit_id) override;
        void show() override;
        void finish_load();
        void fail_load(const std::string& message);
        void earn(const AdReward& reward);
        void close();
    };

    void initialize(const std::string& app_id) override { initialized_with.push_back(app_id); }
    std::shared_ptr<BannerView> create_banner(const std::string& unit_id, BannerSize size,
                                              AdPosition position) override;
    std::shared_ptr<InterstitialAd> create_interstitial(const std::string& unit_id) override;
    std::shared_ptr<RewardedVideoAd> rewarded_video() override { return rewarded; }

    // Every call, in order.
    std::vector<std::string> initialized_with;
    std::vector<std::shared_ptr<Banner>> banners;
    std::vector<std::shared_ptr<Interstitial>> interstitials;
    std::shared_ptr<RewardedVideo> rewarded = std::make_shared<RewardedVideo>();

    // Banners not destroyed.
    int live_banners() const;
};

}  // namespace fh
