#pragma once
// The events an ad object raises. Subscribing sets a slot, so setting a handler again
// replaces it and a handler never runs twice for one event. Banners raise loaded and
// failed; interstitials also closed; rewarded videos also rewarded.

#include <functional>
#include <string>

#include "engine/services/AdTypes.h"

namespace fh {

class AdEvents {
public:
    std::function<void()> on_loaded;
    std::function<void(const std::string& message)> on_failed_to_load;
    std::function<void()> on_closed;
    std::function<void(const AdReward&)> on_rewarded;

    void clear_events() {
        on_loaded = nullptr;
        on_failed_to_load = nullptr;
        on_closed = nullptr;
        on_rewarded = nullptr;
    }

protected:
    ~AdEvents() = default;
    // A copy is called, so a handler may replace or clear its own slot.
    void raise_loaded() { call(on_loaded); }
    void raise_failed_to_load(const std::string& message) { call(on_failed_to_load, message); }
    void raise_closed() { call(on_closed); }
    void raise_rewarded(const AdReward& reward) { call(on_rewarded, reward); }

private:
    template <class F, class... A>
    static void call(const F& slot, const A&... args) {
        if (!slot) return;
        F copy = slot;
        copy(args...);
    }
};

}  // namespace fh
