#pragma once
// The root of a widget tree. With a world camera set, the canvas is drawn by that
// camera; without one it lies over the whole screen.

#include "engine/core/Component.h"

namespace fh {

class Canvas : public Component {
    FH_COMPONENT(Canvas)
public:
    ObjectRef world_camera;  // authored "world_camera": the object carrying the camera
};

}  // namespace fh
