#pragma once
// The display-ad network's one shared rewarded video; each load names its ad unit.

#include <string>

#include "engine/services/AdEvents.h"

namespace fh {

class RewardedVideoAd : public AdEvents {
public:
    virtual ~RewardedVideoAd() = default;
    virtual bool is_loaded() const = 0;
    virtual void load(const AdRequest& request, const std::string& unit_id) = 0;
    virtual void show() = 0;
};

}  // namespace fh
