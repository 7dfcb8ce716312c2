/*
 * Runs initialisation, loads and shows from one state block and a clock that only before_frame
 * advances. Starting and loading merely note a due time, and a later frame turns it into
 * initialized or ready. The order is initialize, load, then show, and a call made too early is
 * refused and not queued. A show passes the caller's handler to the screen's panel, whose closing
 * produces the result.
 */
#include "engine/services/HouseAdVideoNetwork.h"

#include <map>

#include "engine/core/Log.h"

namespace fh {

struct HouseAdVideoNetwork::State {
    struct Placement {
        bool ready = false;
        double load_due = -1;  // < 0: no load under way
    };
    HouseAdScreen* screen;
    HouseAdSettings settings;
    double now = 0;  // unscaled seconds since the network began
    bool fill = true;
    float close_after_s = 0;
    std::string game_id;
    double init_due = -1;  // < 0: not starting
    bool initialized = false;
    // Ordered by name, which gives ready_placements its order. A placement enters on its first
    // accepted load and stays.
    std::map<std::string, Placement, std::less<>> placements;
};

HouseAdVideoNetwork::HouseAdVideoNetwork(HouseAdScreen& screen, HouseAdSettings settings)
    : state_(std::make_shared<State>()) {
    state_->screen = &screen;
    state_->settings = settings;
}

HouseAdVideoNetwork::~HouseAdVideoNetwork() = default;

bool HouseAdVideoNetwork::is_initialized() const { return state_->initialized; }

void HouseAdVideoNetwork::initialize(const std::string& game_id) {
    State& s = *state_;
    if (game_id.empty()) {
        log_line("house videos: no game id, the video network stays off");
        return;
    }
    // A repeated call neither restarts the delay nor replaces the first game id.
    if (s.initialized || s.init_due >= 0) return;
    s.game_id = game_id;
    s.init_due = s.now + s.settings.load_delay_s;
}

bool HouseAdVideoNetwork::is_ready(const std::string& placement) const {
    // Looks up with find, so asking about an unknown placement does not create an entry.
    auto it = state_->placements.find(placement);
    return it != state_->placements.end() && it->second.ready;
}

void HouseAdVideoNetwork::load(const std::string& placement) {
    State& s = *state_;
    if (!s.initialized) {
        log_line("house videos: not initialised, " + placement + " not loaded");
        return;
    }
    if (placement.empty()) {
        log_line("house videos: a load without a placement name is ignored");
        return;
    }
    State::Placement& p = s.placements[placement];
    // A second load while one is pending or a video is ready changes nothing; the first due time
    // stands.
    if (p.ready || p.load_due >= 0) return;
    p.load_due = s.now + s.settings.load_delay_s;
}

void HouseAdVideoNetwork::show(const std::string& placement) { show(placement, nullptr); }

void HouseAdVideoNetwork::show(const std::string& placement, ResultHandler on_result) {
    State& s = *state_;
    // Refusals before the panel opens go through here: a log line, then failed to the handler,
    // within the call itself.
    auto fail = [&](const std::string& why) {
        log_line("house videos: " + placement + " not shown, " + why);
        if (on_result) on_result(ShowResult::failed);
    };
    if (!s.initialized) return fail("the network is not initialised");
    auto it = s.placements.find(placement);
    if (it == s.placements.end() || !it->second.ready) return fail("it is not ready");
    HouseAdScreen::Panel panel;
    panel.kind = "video";
    panel.source = placement;
    panel.watch_s = s.settings.watch_s;
    panel.close_after_s = s.close_after_s;
    // Holds a copy of the handler and nothing of the network, so a panel still up can report after
    // the network is gone.
    panel.on_close = [on_result](bool watched) {
        if (on_result) on_result(watched ? ShowResult::finished : ShowResult::skipped);
    };
    // The screen logs this refusal itself, so fail is not used. The video stays ready and can be
    // shown later.
    if (!s.screen->open_panel(std::move(panel))) {
        if (on_result) on_result(ShowResult::failed);
        return;
    }
    it->second.ready = false;  // a loaded video plays once
}

const std::string& HouseAdVideoNetwork::game_id() const { return state_->game_id; }
std::vector<std::string> HouseAdVideoNetwork::ready_placements() const {
    std::vector<std::string> out;
    for (auto& [name, p] : state_->placements)
        if (p.ready) out.push_back(name);
    return out;
}

void HouseAdVideoNetwork::set_fill(bool fill) { state_->fill = fill; }
bool HouseAdVideoNetwork::fill() const { return state_->fill; }
const HouseAdSettings& HouseAdVideoNetwork::settings() const { return state_->settings; }
void HouseAdVideoNetwork::set_close_after(float seconds) { state_->close_after_s = seconds; }

void HouseAdVideoNetwork::before_frame(float unscaled_dt) {
    State& s = *state_;
    s.now += unscaled_dt;
    // The margin absorbs rounding in the summed clock. With a 1 s delay asked for at 0 and frames
    // of 0.25 s, the fourth frame completes it.
    if (s.init_due >= 0 && s.now + 1e-6 >= s.init_due) {
        s.init_due = -1;
        s.initialized = true;
    }
    for (auto& [name, p] : s.placements) {
        // Skips placements with no load under way as well as those not yet due.
        if (p.load_due < 0 || s.now + 1e-6 < p.load_due) continue;
        p.load_due = -1;
        // Fill is read when the load completes, not when it was asked for. Without fill the
        // placement is idle again, so another load may be tried.
        if (s.fill)
            p.ready = true;
        else
            log_line("house videos: no fill for " + name);
    }
}

}  // namespace fh
