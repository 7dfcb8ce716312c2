#pragma once
// Waits a scaled time in a sequence and logs when it is over, with both clocks, so a
// run shows waits stretch under a lower time scale and freeze at 0.

#include "engine/core/World.h"

namespace fh::demo {

class SlowTimer : public Script {
    FH_COMPONENT(SlowTimer)
public:
    float wait_s = 1;        // authored: scaled seconds to wait
    bool finished = false;   // set when the wait is over
    float finished_at = -1;  // scaled time at the end of the wait

    void on_start() override;
    Sequence Wait();
};

}  // namespace fh::demo
