/*
 * Plays house ads on a HouseAdScreen, against a clock that only before_frame() advances. A load
 * notes a due time; the frame that reaches it completes the load, which either fails with a reason
 * or marks the ad loaded and raises the event. Showing a loaded interstitial or rewarded video
 * opens a panel, and the panel's close callback raises the closing events. The network is the
 * lasting owner of State while ads hold weak pointers to it, so an ad that outlives the network
 * does nothing.
 */
#include "engine/services/HouseAdDisplayNetwork.h"

#include <vector>

#include "engine/core/Log.h"

namespace fh {

// What the network and its ads share. The rewarded video is held strongly here and points back
// weakly, so the two do not keep each other alive.
struct HouseAdDisplayNetwork::State {
    HouseAdScreen* screen;
    HouseAdSettings settings;
    double now = 0;  // unscaled seconds since the network began
    bool fill = true;
    float close_after_s = 0;
    bool initialized = false;
    std::string app_id;
    std::vector<std::weak_ptr<Ad>> ads;  // every ad made, for their timed loads
    std::shared_ptr<Rewarded> rewarded;

    // Why a load of this unit fails, or "".
    std::string failure(const std::string& unit_id) const {
        // Checked before fill, so an empty unit id is reported as such even when fill is off.
        if (unit_id.empty()) return "No ad unit id";
        if (!fill) return "No fill";
        return "";
    }
};

// A loadable ad: a load is due at a time, then completes.
class HouseAdDisplayNetwork::Ad {
public:
    explicit Ad(std::weak_ptr<State> state) : state_(std::move(state)) {}
    virtual ~Ad() = default;

    // The small margin absorbs rounding in the summed frame times: a load due at 1.0 runs when now
    // is 0.9999995 instead of waiting one more frame.
    bool load_due(double now) const { return due_ >= 0 && now + 1e-6 >= due_; }
    void run_load() {
        // Cleared before completing, so a handler may ask for the next load at once, for instance
        // to retry after a failure; ask_load() would ignore it while due_ is still set.
        due_ = -1;
        complete_load();
    }

protected:
    void ask_load() {
        auto s = state_.lock();
        // A repeated request does not move the due time: with a delay of 0.5 s, a load asked for
        // at 2.0 and again at 2.3 still completes at 2.5.
        if (!s || due_ >= 0) return;  // one load at a time
        due_ = s->now + s->settings.load_delay_s;
    }
    void cancel_load() { due_ = -1; }
    virtual void complete_load() = 0;

    std::weak_ptr<State> state_;

private:
    double due_ = -1;  // < 0: no load asked for
};

class HouseAdDisplayNetwork::Banner : public BannerView, public Ad {
public:
    Banner(std::weak_ptr<State> state, const std::string& unit_id, BannerSize size, AdPosition position)
        : Ad(std::move(state)), unit_id_(unit_id) {
        // The banner gets its place on the screen when it is made, not when it loads;
        // complete_load() later marks that entry loaded.
        if (auto s = state_.lock()) id_ = s->screen->add_banner(unit_id, size, position);
    }
    // Dropping the last pointer also takes the banner off the screen. After an explicit destroy()
    // this does nothing, as destroyed_ is set.
    ~Banner() override { destroy(); }

    void load(const AdRequest&) override {
        if (!destroyed_) ask_load();
    }
    void show() override { set_visible(true); }
    void hide() override { set_visible(false); }
    void set_position(AdPosition position) override {
        if (HouseAdScreen::Banner* b = on_screen()) b->position = position;
    }
    void destroy() override {
        if (destroyed_) return;
        destroyed_ = true;
        cancel_load();
        if (auto s = state_.lock()) s->screen->remove_banner(id_);
    }

private:
    // Looks the banner up by id on every use instead of keeping a pointer into the screen. Null
    // once the banner is destroyed or the network is gone, so callers must test it.
    HouseAdScreen::Banner* on_screen() {
        auto s = state_.lock();
        return s && !destroyed_ ? s->screen->banner(id_) : nullptr;
    }
    void set_visible(bool v) {
        if (HouseAdScreen::Banner* b = on_screen()) b->visible = v;
    }
    void complete_load() override {
        auto s = state_.lock();
        // A banner already collected for this frame can still be destroyed by the handler of an ad
        // that ran before it; it must then raise nothing.
        if (!s || destroyed_) return;
        std::string why = s->failure(unit_id_);
        if (!why.empty()) {
            raise_failed_to_load(why);
            return;
        }
        if (HouseAdScreen::Banner* b = on_screen()) b->loaded = true;
        raise_loaded();
    }

    std::string unit_id_;
    int id_ = 0;
    bool destroyed_ = false;
};

class HouseAdDisplayNetwork::Interstitial : public InterstitialAd,
                                            public Ad,
                                            public std::enable_shared_from_this<Interstitial> {
public:
    Interstitial(std::weak_ptr<State> state, const std::string& unit_id) : Ad(std::move(state)), unit_id_(unit_id) {}

    bool is_loaded() const override { return loaded_; }
    void load(const AdRequest&) override { ask_load(); }
    void show() override {
        auto s = state_.lock();
        if (!s) return;
        if (!loaded_) {
            log_line("house ads: interstitial " + unit_id_ + " is not loaded");
            return;
        }
        HouseAdScreen::Panel p;
        p.kind = "interstitial";
        p.source = unit_id_;
        p.close_after_s = s->close_after_s;
        // The panel belongs to the screen and may outlast the ad. A weak pointer keeps the
        // callback from prolonging the ad's life, and closing after the ad is gone raises nothing.
        std::weak_ptr<Interstitial> self = weak_from_this();
        p.on_close = [self](bool) {
            if (auto me = self.lock()) me->raise_closed();
        };
        // If the screen does not open the panel, the ad stays loaded and can be shown later.
        if (s->screen->open_panel(std::move(p))) loaded_ = false;  // an ad is shown once
    }

private:
    void complete_load() override {
        auto s = state_.lock();
        if (!s) return;
        std::string why = s->failure(unit_id_);
        if (!why.empty()) {
            raise_failed_to_load(why);
            return;
        }
        loaded_ = true;
        raise_loaded();
    }

    std::string unit_id_;
    bool loaded_ = false;
};

class HouseAdDisplayNetwork::Rewarded : public RewardedVideoAd,
                                        public Ad,
                                        public std::enable_shared_from_this<Rewarded> {
public:
    using Ad::Ad;

    bool is_loaded() const override { return loaded_; }
    void load(const AdRequest&, const std::string& unit_id) override {
        // Replaced even while a load is pending, and read when that load completes: asking for "a"
        // and then "b" before the due time gives one completion, for "b".
        loading_unit_ = unit_id;
        ask_load();
    }
    void show() override {
        auto s = state_.lock();
        if (!s) return;
        if (!loaded_) {
            log_line("house ads: rewarded video " + loaded_unit_ + " is not loaded");
            return;
        }
        HouseAdScreen::Panel p;
        p.kind = "rewarded video";
        p.source = loaded_unit_;
        p.watch_s = s->settings.watch_s;
        p.close_after_s = s->close_after_s;
        std::weak_ptr<Rewarded> self = weak_from_this();
        // The reward is copied when the video is shown, so the callback does not need State. A
        // watched video raises rewarded before closed; one closed early raises only closed.
        p.on_close = [self, reward = s->settings.reward](bool watched) {
            auto me = self.lock();
            if (!me) return;
            if (watched) me->raise_rewarded(reward);
            me->raise_closed();
        };
        if (s->screen->open_panel(std::move(p))) loaded_ = false;
    }

private:
    void complete_load() override {
        auto s = state_.lock();
        if (!s) return;
        std::string why = s->failure(loading_unit_);
        if (!why.empty()) {
            raise_failed_to_load(why);
            return;
        }
        loaded_ = true;
        // Kept apart from loading_unit_, so asking for another unit does not rename the video that
        // is ready to show.
        loaded_unit_ = loading_unit_;
        raise_loaded();
    }

    std::string loading_unit_, loaded_unit_;
    bool loaded_ = false;
};

HouseAdDisplayNetwork::HouseAdDisplayNetwork(HouseAdScreen& screen, HouseAdSettings settings)
    : state_(std::make_shared<State>()) {
    state_->screen = &screen;
    state_->settings = settings;
}

// Runs while state_ is still held, which destroy() needs to reach the screen; the screen must
// therefore outlive the network.
HouseAdDisplayNetwork::~HouseAdDisplayNetwork() {
    // Ads still held elsewhere lose their state and go quiet; take their banners off now.
    for (auto& w : state_->ads)
        if (auto ad = w.lock())
            if (auto* b = dynamic_cast<Banner*>(ad.get())) b->destroy();
}

void HouseAdDisplayNetwork::initialize(const std::string& app_id) {
    if (app_id.empty()) {
        log_line("house ads: no app id, the display network stays off");
        return;
    }
    // An empty id returns above and leaves an earlier successful initialisation as it was.
    state_->initialized = true;
    state_->app_id = app_id;
}

std::shared_ptr<BannerView> HouseAdDisplayNetwork::create_banner(const std::string& unit_id, BannerSize size,
                                                                 AdPosition position) {
    auto b = std::make_shared<Banner>(state_, unit_id, size, position);
    state_->ads.push_back(b);
    return b;
}

std::shared_ptr<InterstitialAd> HouseAdDisplayNetwork::create_interstitial(const std::string& unit_id) {
    auto i = std::make_shared<Interstitial>(state_, unit_id);
    state_->ads.push_back(i);
    return i;
}

std::shared_ptr<RewardedVideoAd> HouseAdDisplayNetwork::rewarded_video() {
    // Made on first use, then kept by State, so handlers set on it stay even when no caller holds
    // the pointer.
    if (!state_->rewarded) {
        state_->rewarded = std::make_shared<Rewarded>(state_);
        state_->ads.push_back(state_->rewarded);
    }
    return state_->rewarded;
}

bool HouseAdDisplayNetwork::is_initialized() const { return state_->initialized; }
const std::string& HouseAdDisplayNetwork::app_id() const { return state_->app_id; }
void HouseAdDisplayNetwork::set_fill(bool fill) { state_->fill = fill; }
bool HouseAdDisplayNetwork::fill() const { return state_->fill; }
const HouseAdSettings& HouseAdDisplayNetwork::settings() const { return state_->settings; }
// Read when an ad is shown, so a change affects later panels, not one already open.
void HouseAdDisplayNetwork::set_close_after(float seconds) { state_->close_after_s = seconds; }

void HouseAdDisplayNetwork::before_frame(float unscaled_dt) {
    State& s = *state_;
    s.now += unscaled_dt;
    // Collect first: a handler may make or drop ads while we go.
    std::vector<std::shared_ptr<Ad>> due;
    // Closes the gaps left by dropped ads in the same pass: for a, dropped, c, the pointer to c
    // moves into the second slot and the erase cuts off the third.
    auto keep = s.ads.begin();
    for (auto it = s.ads.begin(); it != s.ads.end(); ++it) {
        auto ad = it->lock();
        if (!ad) continue;
        if (ad->load_due(s.now)) due.push_back(ad);
        if (keep != it) *keep = std::move(*it);  // a weak pointer moved onto itself ends empty
        ++keep;
    }
    s.ads.erase(keep, s.ads.end());
    // The strong pointers in due keep each ad alive through its own handlers. A load asked for by
    // a handler waits for a later frame, even with no delay, because due is already fixed.
    for (auto& ad : due) ad->run_load();
}

}  // namespace fh
