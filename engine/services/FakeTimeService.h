#pragma once
// The time service for tests and the console: a time set by hand, or offline. A fetch
// ends in the next frame, with the time that was set (which does not run on by itself),
// or failed while offline.

#include <optional>

#include "engine/services/TimeService.h"

namespace fh {

class FakeTimeService : public TimeService {
public:
    FakeTimeService() = default;
    explicit FakeTimeService(const NetworkTime& time) { set_time(time); }

    // Not connected; fetches fail.
    void set_offline();
    // Connected, as after a fetch that reported this time; fetches report it.
    void set_time(const NetworkTime& time);
    int fetches() const { return fetches_; }

    void before_frame(float unscaled_dt) override;

protected:
    void begin_fetch() override;

private:
    std::optional<NetworkTime> time_;
    bool due_ = false;  // a fetch waits for the next frame
    int fetches_ = 0;
};

}  // namespace fh
