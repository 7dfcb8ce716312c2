#pragma once
// What the cameras share: the screen size. Cameras reach it with
// world().find_system<CameraSystem>(); the window or a test sets the size.

#include "engine/core/World.h"
#include "engine/media/Screen.h"

namespace fh {

class CameraSystem : public System {
public:
    const Screen& screen() const { return screen_; }
    // Sizes below one pixel are logged and refused.
    void set_screen_size(int width, int height);

private:
    Screen screen_;
};

}  // namespace fh
