#pragma once
// The one ad manager. It talks to the display-ad network (banner, interstitial,
// rewarded video) and the video-ad network ("video" used as an interstitial,
// "rewardedVideo"), sets both up once the device is online, keeps interstitials and
// rewarded videos loaded by polling, and shows them for callers that name a network.
// It is created once, survives scene loads, and later copies remove themselves;
// callers reach it through AdsManager::Instance. "RemoveAds" 1 turns the banner and
// interstitials off and keeps rewarded videos.
//
// The networks come from the world's AdServices, reachability from its Reachability
// service; without them the manager does nothing and says so once.

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/services/AdServices.h"

namespace fh {

enum class BannerType { AdaptiveBanner, SmartBanner, NormalBanner };

enum class InterstitialAdnetwork { AdmobInterstitial, VideoNetworkVideo, VideoNetworkVideoOrAdmobInterstitial };

enum class RewardedAdnetwork {
    AdmobRewardedVideo,
    AdmobRewardedInterstitial,
    VideoNetworkRewardedVideo,
    VideoNetworkRewardedVideoOrAdmobRewardedVideoOrRewardedInterstitial
};

class AdsManager : public Script {
    FH_COMPONENT(AdsManager)
public:
    static AdsManager* Instance;  // the one live ad manager
    static bool isAdsRemoved;     // "RemoveAds" is 1

    // Display-ad network (editor-set)
    std::string admobAppId;  // the network is initialised only when not empty
    std::string admobBannerId;
    std::string admobInterstitialId;
    std::string admobRewardedVideoId;
    bool useRewardedInterstitialAd = false;   // rewarded interstitials have no behaviour
    std::string admobRewardedInterstitialId;  // replaced in test mode, otherwise unused
    BannerType selectedBannerType = BannerType::AdaptiveBanner;
    AdPosition selectedBannerPosition = AdPosition::bottom;
    // The network's objects (set by code)
    std::shared_ptr<BannerView> bannerAd;
    std::shared_ptr<InterstitialAd> interstitialAd;
    std::shared_ptr<RewardedVideoAd> rewardBasedVideoAd;
    // Video-ad network (editor-set)
    std::string VideoNetworkAdId;  // its game id; the network is used only when not empty
    int timeToLoadAds = 3;         // s between load polls
    bool testMode = false;         // use the display network's sample ad units
    bool isAdsInitialized = false; // set by code: the set-up pass ran since the device was last offline
    int RewardEarned = 0;          // paid into "Gold" when a video-network rewarded video finishes

    ~AdsManager() override;

    void on_create() override;
    void on_start() override;
    void on_frame() override;
    void on_destroy() override;

    // Set-ups of the set-up pass.
    void InitialzeAdmobBannerAd();
    void InitializeAdmobInterstitialAd();
    void InitializeAdmobRewardedVideoAd();
    void InitializeVideoNetworkAd();

    // Load polls (repeating calls by name); each is also the retry after a failed load.
    void LoadAndRequestInterstitial();
    void LoadAndRequestAdmobRewardedVideoAd();
    void LoadVideoNetworkAd();

    // Event handlers of the display network's objects.
    void HandleOnBannerAdLoaded();
    void HandleOnBannerAdFailedToLoad(const std::string& message);
    void HandleOnInterstitialAdLoaded();
    void HandleOnInterstitialAdFailedToLoad(const std::string& message);
    void HandleOnInterstitialAdClosed();
    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(const std::string& message);
    void HandleUserEarnedReward(const AdReward& reward);
    void HandleRewardedAdClosed();

    // Public operations. The int forms are what buttons and the console call; a
    // number outside the enumeration does nothing.
    void ShowInterstitialAd(InterstitialAdnetwork network);
    void ShowInterstitialAd(int network);
    void ShowRewardedVideoAd(RewardedAdnetwork network);
    void ShowRewardedVideoAd(int network);
    void HandleShowResult(ShowResult result);
    void ShowBanner();
    void HideBanner();
    void DestroyBanner();
    void ChangeBannerPosition(AdPosition position);
    void ChangeBannerPosition(int position);

private:
    bool online();
    void set_up_pass();
    DisplayAdNetwork* display_network();
    VideoAdNetwork* video_network();
    void forget_events();
};

}  // namespace fh
