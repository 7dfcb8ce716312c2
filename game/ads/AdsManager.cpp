/*
 * Works as a small state machine driven by on_frame: while the device is offline the repeating
 * calls are cancelled and isAdsInitialized is cleared, and the next online frame runs the set-up
 * pass, which creates the ad objects, attaches their handlers and starts the polls. The polls
 * request an ad when none is ready, the close handlers ask for the next one at once, and the
 * interstitial and rewarded show operations play only what is already loaded. on_create comes
 * before all this, as it settles which copy is the Instance and whether ads are removed.
 */
#include "game/ads/AdsManager.h"

#include "engine/core/Log.h"
#include "engine/services/Reachability.h"
#include "engine/store/PrefStore.h"

namespace fh {

namespace {

// The display network's public sample ad units.
constexpr const char* test_banner_id = "ca-app-pub-3940256099942544/6300978111";
constexpr const char* test_interstitial_id = "ca-app-pub-3940256099942544/1033173712";
constexpr const char* test_rewarded_video_id = "ca-app-pub-3940256099942544/5224354917";
constexpr const char* test_rewarded_interstitial_id = "ca-app-pub-3940256099942544/5354046379";

// Placement names of the video network. Loading, the ready test and showing have to use the same
// name for the same kind of ad.
constexpr const char* video_placement = "video";
constexpr const char* rewarded_video_placement = "rewardedVideo";

BannerSize size_of(BannerType t) {
    switch (t) {
        case BannerType::AdaptiveBanner: return BannerSize::adaptive;
        case BannerType::SmartBanner: return BannerSize::smart;
        case BannerType::NormalBanner: return BannerSize::standard;
    }
    // Reached only by a value outside the enumeration, which then counts as adaptive.
    return BannerSize::adaptive;
}

}  // namespace

// Shared by all copies of the manager. Instance is null until the first on_create and again once
// that manager is destroyed, so callers have to test it.
AdsManager* AdsManager::Instance = nullptr;
bool AdsManager::isAdsRemoved = false;

const TypeInfo& AdsManager::static_type() {
    return define_type<AdsManager>("AdsManager", [](auto& t) {
        t.template base<Script>();
        t.static_field("isAdsRemoved", &AdsManager::isAdsRemoved);
        t.field("admobAppId", &AdsManager::admobAppId);
        t.field("admobBannerId", &AdsManager::admobBannerId);
        t.field("admobInterstitialId", &AdsManager::admobInterstitialId);
        t.field("admobRewardedVideoId", &AdsManager::admobRewardedVideoId);
        t.field("useRewardedInterstitialAd", &AdsManager::useRewardedInterstitialAd);
        t.field("admobRewardedInterstitialId", &AdsManager::admobRewardedInterstitialId);
        // The names stand in the order of the enumerators, so a reordered BannerType needs the
        // same change here.
        t.enum_field("selectedBannerType", &AdsManager::selectedBannerType,
                     {"AdaptiveBanner", "SmartBanner", "NormalBanner"});
        t.enum_field("selectedBannerPosition", &AdsManager::selectedBannerPosition,
                     {"Top", "Bottom", "TopLeft", "TopRight", "BottomLeft", "BottomRight", "Center"});
        t.field("VideoNetworkAdId", &AdsManager::VideoNetworkAdId);
        t.field("timeToLoadAds", &AdsManager::timeToLoadAds);
        t.field("testMode", &AdsManager::testMode);
        t.field("isAdsInitialized", &AdsManager::isAdsInitialized);
        t.field("RewardEarned", &AdsManager::RewardEarned);
        // The cast picks the int overload; the bare name would be ambiguous between the two forms.
        t.op("ShowInterstitialAd", static_cast<void (AdsManager::*)(int)>(&AdsManager::ShowInterstitialAd));
        t.op("ShowRewardedVideoAd", static_cast<void (AdsManager::*)(int)>(&AdsManager::ShowRewardedVideoAd));
        t.op("ShowBanner", &AdsManager::ShowBanner);
        t.op("HideBanner", &AdsManager::HideBanner);
        t.op("DestroyBanner", &AdsManager::DestroyBanner);
        t.op("ChangeBannerPosition", static_cast<void (AdsManager::*)(int)>(&AdsManager::ChangeBannerPosition));
        // The polls run by name.
        t.op("LoadAndRequestInterstitial", &AdsManager::LoadAndRequestInterstitial);
        t.op("LoadAndRequestAdmobRewardedVideoAd", &AdsManager::LoadAndRequestAdmobRewardedVideoAd);
        t.op("LoadVideoNetworkAd", &AdsManager::LoadVideoNetworkAd);
    });
}

// Does the same as on_destroy and may run after it. By then Instance is null or another manager,
// and the comparison leaves that one alone.
AdsManager::~AdsManager() {
    // Also when the whole scene set goes without destroying objects one by one.
    if (Instance == this) Instance = nullptr;
    forget_events();
}

// ---- hooks ----

void AdsManager::on_create() {
    PrefStore& store = prefs();
    if (!store.has_key("RemoveAds")) store.set_int("RemoveAds", 0);
    // The flag follows the store for 0 and 1 and keeps its value for other numbers. This comes
    // before the test for a copy, so a later scene's manager still refreshes the shared flag
    // before it goes.
    const int removed = store.get_int("RemoveAds");
    if (removed == 0)
        isAdsRemoved = false;
    else if (removed == 1)
        isAdsRemoved = true;

    if (Instance && Instance != this) {
        // A later scene's copy: the first manager keeps the networks. Disabled, it gets
        // no start or frame step before it goes at the end of this frame.
        set_enabled(false);
        world().destroy(object());
        return;
    }
    Instance = this;
    world().keep_across_loads(object());
}

// Both corrections have to be made before the set-up pass, which hands the ids to the networks and
// the interval to the repeating calls.
void AdsManager::on_start() {
    // Test mode overwrites the authored ids, so an ad kind whose id was left empty is set up as
    // well.
    if (testMode) {
        admobBannerId = test_banner_id;
        admobInterstitialId = test_interstitial_id;
        admobRewardedVideoId = test_rewarded_video_id;
        admobRewardedInterstitialId = test_rewarded_interstitial_id;
    }
    if (timeToLoadAds < 1) {
        // A repeating call needs a positive interval, or the polls would run only once.
        log("AdsManager: timeToLoadAds " + std::to_string(timeToLoadAds) + " s cannot repeat, polling every 1 s");
        // Values such as 0 or -5 end up as 1; 1 and above are kept.
        timeToLoadAds = 1;
    }
}

// Reacts to changes of the connection rather than to each frame: the first online frame sets up,
// later ones return at step 2, and an offline frame clears the flag so that the next online one
// sets up again.
void AdsManager::on_frame() {
    // 1. Offline: the polls stop and everything is set up again once back online.
    if (!online()) {
        // The polls must go before the next set-up pass starts them anew, or each reconnection
        // would add another set of them.
        cancel_invoke();
        isAdsInitialized = false;
        return;
    }
    // 2. Set up already.
    if (isAdsInitialized) return;
    // 3.-4. The set-up pass.
    set_up_pass();
    // Set whatever the pass found, so a missing id or network does not make it run again on the
    // next frame. Going offline and back does.
    isAdsInitialized = true;
}

void AdsManager::on_destroy() {
    if (Instance == this) Instance = nullptr;
    forget_events();
}

// ---- set-up ----

void AdsManager::set_up_pass() {
    DisplayAdNetwork* display = display_network();
    // The network is initialised before the ad objects below are created from it.
    if (!admobAppId.empty() && display) display->initialize(admobAppId);
    if (isAdsRemoved) {
        // With ads removed, an empty id is passed over silently; in the other branch the set-up
        // method logs it.
        if (!admobRewardedVideoId.empty()) InitializeAdmobRewardedVideoAd();
    } else {
        InitialzeAdmobBannerAd();
        InitializeAdmobInterstitialAd();
        InitializeAdmobRewardedVideoAd();
    }
    // Rewarded interstitials are not built: no operation answers this call.
    invoke_repeating("LoadAdmobRewardedInterstitialAd", 1, static_cast<float>(timeToLoadAds));
    // An empty id means the video network is not in use, so neither its set-up nor its poll is
    // started.
    if (!VideoNetworkAdId.empty()) {
        InitializeVideoNetworkAd();
        invoke_repeating("LoadVideoNetworkAd", 1, static_cast<float>(timeToLoadAds));
    }
}

void AdsManager::InitialzeAdmobBannerAd() {
    // Repeats the test of set_up_pass because this method is public and can be called on its own.
    if (isAdsRemoved) return;
    if (admobBannerId.empty()) {
        log("Admob Banner ID Cannot Be Empty...");
        return;
    }
    DisplayAdNetwork* display = display_network();
    if (!display) return;
    // Each pass builds a new banner, unlike the interstitial, which is kept. The old view is
    // destroyed first so that it does not stay beside the new one.
    if (bannerAd) bannerAd->destroy();
    bannerAd = display->create_banner(admobBannerId, size_of(selectedBannerType), selectedBannerPosition);
    // The handlers test this Ref before they call anything, since an event may arrive after the
    // manager has gone; a captured this could not tell them so.
    Ref<AdsManager> self(this);
    bannerAd->on_loaded = [self] {
        if (self) self->HandleOnBannerAdLoaded();
    };
    bannerAd->on_failed_to_load = [self](const std::string& message) {
        if (self) self->HandleOnBannerAdFailedToLoad(message);
    };
    // The banner has no poll: this class requests it once per set-up pass.
    bannerAd->load(AdRequest{});
}

void AdsManager::InitializeAdmobInterstitialAd() {
    if (admobInterstitialId.empty()) {
        log("Admob Interstitial ID Cannot Be Empty...");
        return;
    }
    DisplayAdNetwork* display = display_network();
    if (!display) return;
    // Kept across set-up passes, so an interstitial that is already loaded survives a lost
    // connection. The id is read only here: changing it later does not affect the existing object.
    if (!interstitialAd) interstitialAd = display->create_interstitial(admobInterstitialId);
    // Setting a handler replaces it, so a second set-up pass does not double the events.
    Ref<AdsManager> self(this);
    interstitialAd->on_loaded = [self] {
        if (self) self->HandleOnInterstitialAdLoaded();
    };
    interstitialAd->on_failed_to_load = [self](const std::string& message) {
        if (self) self->HandleOnInterstitialAdFailedToLoad(message);
    };
    interstitialAd->on_closed = [self] {
        if (self) self->HandleOnInterstitialAdClosed();
    };
    // The string has to match an operation name declared in static_type, so renaming one means
    // renaming the other.
    invoke_repeating("LoadAndRequestInterstitial", 1, static_cast<float>(timeToLoadAds));
}

void AdsManager::InitializeAdmobRewardedVideoAd() {
    if (admobRewardedVideoId.empty()) {
        log("Admob Rewarded Video ID Cannot Be Empty...");
        return;
    }
    DisplayAdNetwork* display = display_network();
    if (!display) return;
    // This object is handed out by the network rather than created for an id, which is why the id
    // goes along with each load instead.
    if (!rewardBasedVideoAd) rewardBasedVideoAd = display->rewarded_video();
    Ref<AdsManager> self(this);
    rewardBasedVideoAd->on_loaded = [self] {
        if (self) self->HandleRewardedAdLoaded();
    };
    rewardBasedVideoAd->on_failed_to_load = [self](const std::string& message) {
        if (self) self->HandleRewardedAdFailedToLoad(message);
    };
    rewardBasedVideoAd->on_rewarded = [self](const AdReward& reward) {
        if (self) self->HandleUserEarnedReward(reward);
    };
    rewardBasedVideoAd->on_closed = [self] {
        if (self) self->HandleRewardedAdClosed();
    };
    invoke_repeating("LoadAndRequestAdmobRewardedVideoAd", 1, static_cast<float>(timeToLoadAds));
}

void AdsManager::InitializeVideoNetworkAd() {
    VideoAdNetwork* video = video_network();
    // The test keeps a set-up pass after a reconnection from initialising the network a second
    // time.
    if (video && !video->is_initialized()) video->initialize(VideoNetworkAdId);
}

// ---- polls ----

void AdsManager::LoadAndRequestInterstitial() {
    // Null until the set-up has run. A failed load leaves the ad not loaded, so the next poll asks
    // again; once loaded, further polls do nothing until it is used.
    if (interstitialAd && !interstitialAd->is_loaded()) interstitialAd->load(AdRequest{});
}

void AdsManager::LoadAndRequestAdmobRewardedVideoAd() {
    if (rewardBasedVideoAd && !rewardBasedVideoAd->is_loaded()) rewardBasedVideoAd->load(AdRequest{}, admobRewardedVideoId);
}

// Nothing is requested before the network reports itself initialised, so polls that come earlier
// pass without effect. The next one simply tries again.
void AdsManager::LoadVideoNetworkAd() {
    VideoAdNetwork* video = video_network();
    if (!video) return;
    // While either placement is ready, neither is loaded.
    if (!video->is_ready(video_placement) && !video->is_ready(rewarded_video_placement) && video->is_initialized()) {
        video->load(video_placement);
        video->load(rewarded_video_placement);
    }
}

// ---- handlers ----

void AdsManager::HandleOnBannerAdLoaded() { log("HandleOnBannerAdLoaded event received... Banner Is Loaded..."); }

void AdsManager::HandleOnBannerAdFailedToLoad(const std::string& message) {
    log("HandleOnBannerAdFailedToLoad event received with message: " + message);
}

void AdsManager::HandleOnInterstitialAdLoaded() {
    log("HandleOnInterstitialAdLoaded event received... Interstitial Ad Loaded...");
}

void AdsManager::HandleOnInterstitialAdFailedToLoad(const std::string& message) {
    log("HandleOnInterstitialAdFailedToLoad event received with message: " + message);
}

void AdsManager::HandleOnInterstitialAdClosed() {
    // Asks for the next ad at closing instead of leaving it to the next poll, which may be
    // timeToLoadAds seconds away. It goes through the poll's own test, so an ad that still counts
    // as loaded is not requested again.
    LoadAndRequestInterstitial();
    log("HandleOnInterstitialAdClosed event received");
}

void AdsManager::HandleRewardedAdLoaded() { log("HandleRewardedAdLoaded event received"); }

void AdsManager::HandleRewardedAdFailedToLoad(const std::string& message) {
    log("HandleRewardedAdFailedToLoad event received with message: " + message);
}

void AdsManager::HandleUserEarnedReward(const AdReward&) {
    log("HandleRewardedAdRewarded event received. Give Reward To User");
}

void AdsManager::HandleRewardedAdClosed() {
    // The same early request as for a closed interstitial; the running poll covers the case where
    // it fails.
    LoadAndRequestAdmobRewardedVideoAd();
    log("HandleRewardedAdClosed event received");
}

// ---- public operations ----

void AdsManager::ShowInterstitialAd(InterstitialAdnetwork network) {
    // Covers both networks: the video network's plain video counts as an interstitial and is held
    // back too.
    if (isAdsRemoved) return;
    VideoAdNetwork* video = video_network();
    // Shows a loaded ad or does nothing; it neither waits nor starts a load, which is the polls'
    // work.
    auto show_admob = [this] {
        if (interstitialAd && interstitialAd->is_loaded()) interstitialAd->show();
    };
    switch (network) {
        case InterstitialAdnetwork::AdmobInterstitial:
            show_admob();
            break;
        case InterstitialAdnetwork::VideoNetworkVideo:
            if (video && video->is_initialized() && video->is_ready(video_placement)) video->show(video_placement);
            break;
        case InterstitialAdnetwork::VideoNetworkVideoOrAdmobInterstitial:
            // The video network goes first, and the display network's interstitial is tried only
            // when no video is ready. If neither has one, nothing is shown and the caller is not
            // told.
            if (video && video->is_ready(video_placement))
                video->show(video_placement);
            else
                show_admob();
            break;
    }
}

// Numbers 0 to 2 follow the order of the enumerators. With 3 no case of the switch matches, so
// nothing is shown.
void AdsManager::ShowInterstitialAd(int network) { ShowInterstitialAd(static_cast<InterstitialAdnetwork>(network)); }

// There is no isAdsRemoved test here, because rewarded videos stay available after ads are
// removed.
void AdsManager::ShowRewardedVideoAd(RewardedAdnetwork network) {
    VideoAdNetwork* video = video_network();
    // Worked out once for the two cases that use the video network; it is false when there is no
    // such network, so those cases need no null test of their own.
    const bool video_ready = video && video->is_initialized() && video->is_ready(rewarded_video_placement);
    auto show_admob = [this] {
        if (rewardBasedVideoAd && rewardBasedVideoAd->is_loaded()) rewardBasedVideoAd->show();
    };
    switch (network) {
        case RewardedAdnetwork::AdmobRewardedVideo:
            show_admob();
            break;
        case RewardedAdnetwork::AdmobRewardedInterstitial:
            break;  // not built
        case RewardedAdnetwork::VideoNetworkRewardedVideo:
            if (video_ready) video->show(rewarded_video_placement);
            break;
        case RewardedAdnetwork::VideoNetworkRewardedVideoOrAdmobRewardedVideoOrRewardedInterstitial:
            if (video_ready) {
                Ref<AdsManager> self(this);
                // The show call that passes a result callback: through it HandleShowResult learns
                // whether the video finished and RewardEarned is due.
                video->show(rewarded_video_placement, [self](ShowResult result) {
                    if (self) self->HandleShowResult(result);
                });
            } else {
                show_admob();
            }
            break;
    }
}

// Numbers 0 to 3 follow the order of the enumerators; 4 matches no case and does nothing.
void AdsManager::ShowRewardedVideoAd(int network) { ShowRewardedVideoAd(static_cast<RewardedAdnetwork>(network)); }

// RewardEarned has to be set before the video is shown. With 200 in "Gold" and RewardEarned 50, a
// finished video leaves 250 and 0; any other result leaves 200 and 0. Clearing it either way keeps
// an amount from carrying over to the next video.
void AdsManager::HandleShowResult(ShowResult result) {
    if (result == ShowResult::finished) {
        prefs().set_int("Gold", prefs().get_int("Gold") + RewardEarned);
        RewardEarned = 0;
        log("Video completed. User rewarded  credits.");
    } else {
        RewardEarned = 0;
    }
}

// Like HideBanner and the position change, this does nothing before a banner is set up or after
// DestroyBanner.
void AdsManager::ShowBanner() {
    if (bannerAd) bannerAd->show();
}

void AdsManager::HideBanner() {
    if (bannerAd) bannerAd->hide();
}

// Afterwards the banner operations have no effect until a set-up pass builds a new banner. A
// second call returns at once.
void AdsManager::DestroyBanner() {
    if (!bannerAd) return;
    bannerAd->destroy();
    bannerAd.reset();  // a destroyed view is no banner any more
}

void AdsManager::ChangeBannerPosition(AdPosition position) {
    if (bannerAd) bannerAd->set_position(position);
}

void AdsManager::ChangeBannerPosition(int position) {
    // The show operations let an unknown number fall through a switch, but a position is passed on
    // to the network, so it is checked before the cast. The test relies on top and center being
    // the lowest and highest enumerators.
    if (position < static_cast<int>(AdPosition::top) || position > static_cast<int>(AdPosition::center)) {
        log("AdsManager: banner position " + std::to_string(position) + " is not one of the seven, ignored");
        return;
    }
    ChangeBannerPosition(static_cast<AdPosition>(position));
}

// ---- services ----

bool AdsManager::online() {
    // A missing service counts as offline, which keeps on_frame in its first branch, so no set-up
    // pass starts from there. This is asked each frame, hence the warning that is given once.
    if (auto* r = world().find_system<Reachability>()) return r->reachable();
    world().warn_once(*this, "no reachability", "AdsManager: no reachability service in this world, ads stay offline");
    return false;
}

// Looked up on each call and not kept. The result is null without AdServices or when it has no
// display network, so callers have to test it.
DisplayAdNetwork* AdsManager::display_network() {
    auto* services = world().find_system<AdServices>();
    if (!services) {
        world().warn_once(*this, "no services", "AdsManager: no ad services in this world, ads are off");
        return nullptr;
    }
    if (!services->display()) world().warn_once(*this, "no display", "AdsManager: no display-ad network in this world");
    return services->display();
}

VideoAdNetwork* AdsManager::video_network() {
    auto* services = world().find_system<AdServices>();
    if (!services) {
        // Uses the same key as display_network, as both report the same missing service.
        world().warn_once(*this, "no services", "AdsManager: no ad services in this world, ads are off");
        return nullptr;
    }
    // The missing network is worth a warning only when an id says it is wanted.
    if (!services->video() && !VideoNetworkAdId.empty())
        world().warn_once(*this, "no video", "AdsManager: no video-ad network in this world");
    return services->video();
}

// A later copy that was disabled in on_create never set anything up, so its pointers are null and
// its end leaves the first manager's handlers on the shared rewarded video in place.
void AdsManager::forget_events() {
    // The shared rewarded video outlives us; the others go with their holder anyway.
    if (bannerAd) bannerAd->clear_events();
    if (interstitialAd) interstitialAd->clear_events();
    if (rewardBasedVideoAd) rewardBasedVideoAd->clear_events();
}

}  // namespace fh
