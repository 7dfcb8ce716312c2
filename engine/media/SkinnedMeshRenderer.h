#pragma once
// A modelled, animated body (an animal, the player's arms) with a material that scripts
// swap, e.g. for the infrared look.
//
//   {"type": "SkinnedMeshRenderer", "model": "raptor", "material": "/Materials/DinoSkin"}

#include <string>

#include "engine/media/Renderer.h"

namespace fh {

class SkinnedMeshRenderer : public Renderer {
    FH_COMPONENT(SkinnedMeshRenderer)
public:
    std::string model;  // authored; the model's name in the content
};

}  // namespace fh
