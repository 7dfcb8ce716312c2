#pragma once
// The display-ad network of the headless runner and the autoplay bot: the house ads of
// the desktop, but a shown ad closes by itself after show_s, as if the player waited
// and pressed close.

#include "engine/services/HouseAdDisplayNetwork.h"

namespace fh {

class HeadlessDisplayNetwork : public HouseAdDisplayNetwork {
public:
    // show_s <= 0 is refused with a log line and the settings' watch time is used.
    explicit HeadlessDisplayNetwork(HouseAdScreen& screen, float show_s = 5.0f, HouseAdSettings settings = {});
    float show_seconds() const { return show_s_; }

private:
    float show_s_;
};

}  // namespace fh
