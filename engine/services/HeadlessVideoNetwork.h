#pragma once
// The video-ad network of the headless runner and the autoplay bot: the desktop's
// house videos, but a shown video closes by itself after show_s (finished when that
// is at least the settings' watch time, else skipped).

#include "engine/services/HouseAdVideoNetwork.h"

namespace fh {

class HeadlessVideoNetwork : public HouseAdVideoNetwork {
public:
    // show_s <= 0 is refused with a log line and the settings' watch time is used.
    explicit HeadlessVideoNetwork(HouseAdScreen& screen, float show_s = 5.0f, HouseAdSettings settings = {});
    float show_seconds() const { return show_s_; }

private:
    float show_s_;
};

}  // namespace fh
