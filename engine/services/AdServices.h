#pragma once
// The ad networks of a scene set, for the scripts that show ads. Whoever sets up the
// world (the session, a test) owns the networks, installs them here and adds this to
// the world; scripts find it with world().find_system<AdServices>(). A null network
// means the world has none of that kind.

#include "engine/core/World.h"
#include "engine/services/DisplayAdNetwork.h"
#include "engine/services/VideoAdNetwork.h"

namespace fh {

class AdServices : public System {
public:
    AdServices() = default;
    AdServices(DisplayAdNetwork* display, VideoAdNetwork* video) : display_(display), video_(video) {}

    DisplayAdNetwork* display() const { return display_; }
    VideoAdNetwork* video() const { return video_; }
    void set_display(DisplayAdNetwork* n) { display_ = n; }
    void set_video(VideoAdNetwork* n) { video_ = n; }

private:
    DisplayAdNetwork* display_ = nullptr;
    VideoAdNetwork* video_ = nullptr;
};

}  // namespace fh
