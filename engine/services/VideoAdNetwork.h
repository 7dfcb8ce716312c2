#pragma once
// The video-ad network: named placements ("video", "rewardedVideo") that are loaded,
// then shown once each. Implementations: HouseAdVideoNetwork (desktop),
// HeadlessVideoNetwork (runner, autoplay), FakeVideoNetwork (tests).

#include <functional>
#include <string>

#include "engine/services/AdTypes.h"

namespace fh {

class VideoAdNetwork {
public:
    using ResultHandler = std::function<void(ShowResult)>;

    virtual ~VideoAdNetwork() = default;
    virtual bool is_initialized() const = 0;
    virtual void initialize(const std::string& game_id) = 0;
    virtual bool is_ready(const std::string& placement) const = 0;
    virtual void load(const std::string& placement) = 0;
    virtual void show(const std::string& placement) = 0;
    // The handler hears once how the show ended (failed at once when it cannot start).
    virtual void show(const std::string& placement, ResultHandler on_result) = 0;
};

}  // namespace fh
