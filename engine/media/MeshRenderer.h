#pragma once
// A primitive shape drawn in a colour, optionally through a material.
//
//   {"type": "MeshRenderer", "mesh": "Capsule", "colour": [0.8, 0.2, 0.2],
//    "material": "/Materials/Bark"}
//
// The colour drawn is the renderer's colour × its material's colour.

#include "engine/media/Renderer.h"

namespace fh {

// A peak is a jagged mountain in grey rock and snow (see PeakShape.h), tinted by the colour.
enum class PrimitiveMesh { cube, sphere, capsule, cylinder, plane, quad, peak };

class MeshRenderer : public Renderer {
    FH_COMPONENT(MeshRenderer)
public:
    PrimitiveMesh mesh = PrimitiveMesh::cube;  // authored by name: "Cube", "Sphere", ...
    Color colour = Color::white();             // authored

    // The colour to draw with, material included.
    Color drawn_colour() const;
};

}  // namespace fh
