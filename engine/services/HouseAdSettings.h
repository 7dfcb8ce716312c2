#pragma once
// How the house-ad networks behave. Times are unscaled seconds.

#include "engine/services/AdTypes.h"

namespace fh {

struct HouseAdSettings {
    float load_delay_s = 1.0f;          // a load (or the video network's start) completes this long after the ask
    float watch_s = 5.0f;               // a rewarded ad or video closed after this long counts as watched
    AdReward reward{"coins", 1};        // what a watched rewarded video of the display network reports
};

}  // namespace fh
