#include "game/player/lookatcamera.h"

#include "engine/core/World.h"
#include "engine/media/Camera.h"

namespace fh {

const TypeInfo& lookatcamera::static_type() {
    return define_type<lookatcamera>("lookatcamera", [](auto& t) { t.template base<Script>(); });
}

void lookatcamera::on_frame() {
    // No main camera (a scene between cameras): nothing to face this frame.
    if (Camera* cam = Camera::main(world())) transform().look_at(cam->transform().position(), Vec3::up());
}

}  // namespace fh
