#pragma once
// A full-screen ad of the display-ad network for one ad unit. Showing uses the loaded
// ad up; load again for the next one.

#include "engine/services/AdEvents.h"

namespace fh {

class InterstitialAd : public AdEvents {
public:
    virtual ~InterstitialAd() = default;
    virtual bool is_loaded() const = 0;
    virtual void load(const AdRequest& request) = 0;
    virtual void show() = 0;
};

}  // namespace fh
