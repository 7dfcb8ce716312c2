#pragma once
// A banner of the display-ad network: made for one ad unit, size and position; it
// appears once loaded unless hidden.

#include "engine/services/AdEvents.h"

namespace fh {

class BannerView : public AdEvents {
public:
    virtual ~BannerView() = default;
    virtual void load(const AdRequest& request) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual void set_position(AdPosition position) = 0;
    // Takes the banner off the screen for good; later calls do nothing.
    virtual void destroy() = 0;
};

}  // namespace fh
