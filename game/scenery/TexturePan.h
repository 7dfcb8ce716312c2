#pragma once
// Water and waterfalls: slides the renderer's main texture along its length, so the
// surface seems to flow. The offset is the scene time × speed, not a sum of steps.
//
//   {"type": "MeshRenderer", "mesh": "Plane", "material": "/Materials/Water"},
//   {"type": "TexturePan", "scrollSpeed": 0.05}

#include "engine/core/Script.h"
#include "engine/media/Renderer.h"

namespace fh {

class TexturePan : public Script {
    FH_COMPONENT(TexturePan)
public:
    float scrollSpeed = 1;  // texture lengths per second
    Ref<Renderer> rend;     // the object's renderer, taken when the scene starts

    void on_start() override;
    void on_frame() override;
};

}  // namespace fh
