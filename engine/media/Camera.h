#pragma once
// A perspective camera on its object's transform, looking along +z.
//
//   {"name": "Main Camera", "tag": "MainCamera",
//    "components": [{"type": "Camera", "field_of_view": 60, "near": 0.3, "far": 1000, "depth": 0}]}
//
// Screen positions are pixels from the bottom-left corner, viewport positions 0..1 the
// same way. The screen size comes from the world's CameraSystem (1280×720 without one).

#include "engine/core/Component.h"
#include "engine/media/Screen.h"

namespace fh {

class World;

class Camera : public Component {
    FH_COMPONENT(Camera)
public:
    float field_of_view = 60;  // authored; degrees, vertical
    float near_clip = 0.3f;    // authored as "near"; m
    float far_clip = 1000;     // authored as "far"; m
    float depth = 0;           // authored; cameras draw in rising depth, the highest on top

    // x, y in pixels; z = distance in front of the camera along its forward axis
    // (negative behind it, where x and y mean nothing).
    Vec3 world_to_screen(Vec3 p) const;
    Vec3 world_to_viewport(Vec3 p) const;
    // From the near plane through the point; a unit direction.
    Ray viewport_to_ray(Vec2 viewport) const;
    Ray screen_to_ray(Vec2 pixels) const;

    Screen screen() const;

    // The first camera, in creation order, that is enabled on an active object tagged
    // "MainCamera"; null when there is none.
    static Camera* main(World& world);

private:
    mutable bool warned_no_system_ = false;
};

}  // namespace fh
