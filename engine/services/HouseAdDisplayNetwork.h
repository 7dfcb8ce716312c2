#pragma once
// The desktop's display-ad network: local house ads, no traffic. A load completes
// after the settings' delay (or fails with "No fill" while fill is off, or when the ad
// unit is empty); a shown interstitial or rewarded video puts a full-screen panel on
// the HouseAdScreen and closing it raises closed (a rewarded video watched long enough
// raises rewarded first). Banners appear on the screen model once loaded.
//
// Add it to the world as a system: its time runs in before_frame. The screen must
// outlive it; ad objects it made may outlive it and then do nothing.

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/services/DisplayAdNetwork.h"
#include "engine/services/HouseAdScreen.h"
#include "engine/services/HouseAdSettings.h"

namespace fh {

class HouseAdDisplayNetwork : public DisplayAdNetwork, public System {
public:
    explicit HouseAdDisplayNetwork(HouseAdScreen& screen, HouseAdSettings settings = {});
    ~HouseAdDisplayNetwork() override;

    void initialize(const std::string& app_id) override;
    std::shared_ptr<BannerView> create_banner(const std::string& unit_id, BannerSize size,
                                              AdPosition position) override;
    std::shared_ptr<InterstitialAd> create_interstitial(const std::string& unit_id) override;
    std::shared_ptr<RewardedVideoAd> rewarded_video() override;

    bool is_initialized() const;
    const std::string& app_id() const;
    // While off, every load fails with "No fill".
    void set_fill(bool fill);
    bool fill() const;
    const HouseAdSettings& settings() const;

    void before_frame(float unscaled_dt) override;

protected:
    // > 0: shown ads close by themselves after this long.
    void set_close_after(float seconds);

private:
    struct State;
    class Ad;
    class Banner;
    class Interstitial;
    class Rewarded;
    std::shared_ptr<State> state_;
};

}  // namespace fh
