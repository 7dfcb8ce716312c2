#pragma once
// The desktop's video-ad network: local house videos, no traffic. Initialising and
// each placement's load complete after the settings' delay (a load finds nothing
// while fill is off); a show puts a full-screen panel on the HouseAdScreen, and
// closing it reports finished when it was up for the settings' watch time, else
// skipped. A show that cannot start reports failed at once.
//
// Add it to the world as a system: its time runs in before_frame. The screen must
// outlive it.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/services/HouseAdScreen.h"
#include "engine/services/HouseAdSettings.h"
#include "engine/services/VideoAdNetwork.h"

namespace fh {

class HouseAdVideoNetwork : public VideoAdNetwork, public System {
public:
    explicit HouseAdVideoNetwork(HouseAdScreen& screen, HouseAdSettings settings = {});
    ~HouseAdVideoNetwork() override;

    bool is_initialized() const override;
    void initialize(const std::string& game_id) override;
    bool is_ready(const std::string& placement) const override;
    void load(const std::string& placement) override;
    void show(const std::string& placement) override;
    void show(const std::string& placement, ResultHandler on_result) override;

    const std::string& game_id() const;
    // Placements ready to show, by name.
    std::vector<std::string> ready_placements() const;
    // While off, loads find nothing (and say so in the log).
    void set_fill(bool fill);
    bool fill() const;
    const HouseAdSettings& settings() const;

    void before_frame(float unscaled_dt) override;

protected:
    // > 0: shown videos close by themselves after this long.
    void set_close_after(float seconds);

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace fh
