/*
 * Answers a fetch one before_frame() later, from whatever time is set at that moment.
 */
#include "engine/services/FakeTimeService.h"

namespace fh {

void FakeTimeService::set_offline() {
    time_.reset();
    set_state(false, current());
}

void FakeTimeService::set_time(const NetworkTime& time) {
    time_ = time;
    set_state(true, time);
}

void FakeTimeService::begin_fetch() {
    ++fetches_;
    due_ = true;
}

void FakeTimeService::before_frame(float) {
    if (!due_) return;
    // Cleared first, so a fetch begun during end_fetch() stays due.
    due_ = false;
    end_fetch(time_ ? &*time_ : nullptr);
}

}  // namespace fh
