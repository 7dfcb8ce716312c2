#pragma once
// The display-ad network: banners, interstitials and the shared rewarded video.
// Implementations: HouseAdDisplayNetwork (desktop), HeadlessDisplayNetwork (runner,
// autoplay), FakeDisplayNetwork (tests).

#include <memory>
#include <string>

#include "engine/services/BannerView.h"
#include "engine/services/InterstitialAd.h"
#include "engine/services/RewardedVideoAd.h"

namespace fh {

class DisplayAdNetwork {
public:
    virtual ~DisplayAdNetwork() = default;
    virtual void initialize(const std::string& app_id) = 0;
    virtual std::shared_ptr<BannerView> create_banner(const std::string& unit_id, BannerSize size,
                                                      AdPosition position) = 0;
    virtual std::shared_ptr<InterstitialAd> create_interstitial(const std::string& unit_id) = 0;
    // The same object on every call.
    virtual std::shared_ptr<RewardedVideoAd> rewarded_video() = 0;
};

}  // namespace fh
