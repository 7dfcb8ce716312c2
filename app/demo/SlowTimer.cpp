/*
 * Starts a sequence that clears its flag, waits wait_s scaled seconds, then records and logs the
 * end on both clocks. At a time scale of 0.5, a wait of 1 takes about 2 unscaled seconds.
 */
#include "app/demo/SlowTimer.h"

namespace fh::demo {

const TypeInfo& SlowTimer::static_type() {
    return define_type<SlowTimer>("SlowTimer", [](auto& t) {
        t.template base<Script>();
        t.field("wait_s", &SlowTimer::wait_s);
        t.field("finished", &SlowTimer::finished);
        t.field("finished_at", &SlowTimer::finished_at);
        t.op("Wait", &SlowTimer::Wait);
    });
}

void SlowTimer::on_start() { start_sequence("Wait", Wait()); }

Sequence SlowTimer::Wait() {
    log("timer waits " + format_float(wait_s) + " s");
    // Cleared so that a repeated run reads as unfinished until its own wait ends.
    finished = false;
    co_await wait_seconds(wait_s);
    finished = true;
    finished_at = static_cast<float>(clock().now());
    log("timer done at " + format_float(finished_at) + " s scaled, " +
        format_float(static_cast<float>(clock().unscaled_now())) + " s unscaled");
}

}  // namespace fh::demo
