/*
 * Ads that act only when a test tells them to. A load just bumps a counter or stores its unit, and
 * a show just uses up the loaded flag; events go out solely from finish_load(), fail_load(),
 * earn() and close(). These do not check what came before, so a test can finish a load nobody
 * asked for.
 */
#include "engine/services/FakeDisplayNetwork.h"

namespace fh {

void FakeDisplayNetwork::Banner::load(const AdRequest&) {
    if (!destroyed) ++loads;
}
void FakeDisplayNetwork::Banner::show() { visible = true; }
void FakeDisplayNetwork::Banner::hide() { visible = false; }
void FakeDisplayNetwork::Banner::set_position(AdPosition p) { position = p; }
void FakeDisplayNetwork::Banner::destroy() { destroyed = true; }
void FakeDisplayNetwork::Banner::finish_load() {
    // Set before the event, so a loaded handler that looks at the ad already finds it loaded.
    loaded = true;
    raise_loaded();
}
void FakeDisplayNetwork::Banner::fail_load(const std::string& message) { raise_failed_to_load(message); }

void FakeDisplayNetwork::Interstitial::load(const AdRequest&) { ++loads; }
void FakeDisplayNetwork::Interstitial::show() {
    // A show without a finished load is not counted. One load pays for one show: after
    // finish_load(), two show() calls leave shows at 1.
    if (!loaded) return;
    ++shows;
    loaded = false;
}
void FakeDisplayNetwork::Interstitial::finish_load() {
    loaded = true;
    raise_loaded();
}
void FakeDisplayNetwork::Interstitial::fail_load(const std::string& message) { raise_failed_to_load(message); }
void FakeDisplayNetwork::Interstitial::close() { raise_closed(); }

void FakeDisplayNetwork::RewardedVideo::load(const AdRequest&, const std::string& unit_id) {
    load_units.push_back(unit_id);
}
void FakeDisplayNetwork::RewardedVideo::show() {
    if (!loaded) return;
    ++shows;
    loaded = false;
}
void FakeDisplayNetwork::RewardedVideo::finish_load() {
    loaded = true;
    raise_loaded();
}
void FakeDisplayNetwork::RewardedVideo::fail_load(const std::string& message) { raise_failed_to_load(message); }
// Raises only the reward; a test that plays a whole video calls close() as well.
void FakeDisplayNetwork::RewardedVideo::earn(const AdReward& reward) { raise_rewarded(reward); }
void FakeDisplayNetwork::RewardedVideo::close() { raise_closed(); }

std::shared_ptr<BannerView> FakeDisplayNetwork::create_banner(const std::string& unit_id, BannerSize size,
                                                              AdPosition position) {
    auto b = std::make_shared<Banner>();
    b->unit_id = unit_id;
    b->size = size;
    b->position = position;
    // The list shares ownership, so a test can still inspect a banner after the game has dropped
    // its own pointer.
    banners.push_back(b);
    return b;
}

std::shared_ptr<InterstitialAd> FakeDisplayNetwork::create_interstitial(const std::string& unit_id) {
    auto i = std::make_shared<Interstitial>();
    i->unit_id = unit_id;
    interstitials.push_back(i);
    return i;
}

int FakeDisplayNetwork::live_banners() const {
    int n = 0;
    for (auto& b : banners) n += b->destroyed ? 0 : 1;
    return n;
}

}  // namespace fh
