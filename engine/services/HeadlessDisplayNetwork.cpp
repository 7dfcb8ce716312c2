/*
 * Reuses the house ads and only sets a close time, after replacing one that is not positive.
 */
#include "engine/services/HeadlessDisplayNetwork.h"

#include "engine/core/Log.h"
#include "engine/core/Value.h"

namespace fh {

HeadlessDisplayNetwork::HeadlessDisplayNetwork(HouseAdScreen& screen, float show_s, HouseAdSettings settings)
    : HouseAdDisplayNetwork(screen, settings), show_s_(show_s) {
    if (show_s_ <= 0) {
        // With show_s 0 and watch_s 8 the ad closes after 8 s; with watch_s 0 as well, after 5 s.
        const float fallback = settings.watch_s > 0 ? settings.watch_s : 5.0f;
        log_line("headless ads: show time " + format_float(show_s_) + " s refused, using " + format_float(fallback) +
                 " s");
        show_s_ = fallback;
    }
    set_close_after(show_s_);
}

}  // namespace fh
