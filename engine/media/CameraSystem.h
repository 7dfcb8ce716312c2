#pragma once
// What the cameras share: the screen size. Cameras reach it with
// world().find_system<CameraSystem>(); the window or a test sets the size.

#include <cstdint>
#include <vector>

#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"
#include "engine/media/Screen.h"

namespace fh {

class Camera;

class CameraSystem : public System {
public:
    const Screen& screen() const { return screen_; }
    // Sizes below one pixel are logged and refused.
    void set_screen_size(int width, int height);

    // Camera::main's answer: scripts ask for it many times a frame, so it is kept while
    // no object changes, and then looked for among the cameras alone.
    Camera* main_camera(World& world);

    void component_added(Component& c) override;

private:
    Screen screen_;
    Ref<Camera> main_;
    std::uint64_t main_version_ = 0;
    bool main_known_ = false;
    // Every camera of the world, built or not, active or not; gone ones read empty.
    std::vector<Ref<Camera>> cameras_;
    bool cameras_known_ = false;  // gathered once from the world; then kept as they come
};

}  // namespace fh
