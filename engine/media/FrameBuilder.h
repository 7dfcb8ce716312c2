#pragma once
// Builds the frame description from the scene, after the scripts: the main camera's view,
// the sun (the first directional light), ambient, sky and fog, every enabled renderer on
// an active object, the grounds with their looks, and the screen pictures.
//
// The lists of the description are cleared and refilled, so a description kept from one
// frame to the next allocates nothing once they have grown.

#include "engine/media/FrameDescription.h"

namespace fh {

class World;

// width × height is the picture in pixels.
void describe_frame(World& world, int width, int height, FrameDescription& out);

// The primitive a skinned model is drawn as ("Capsule", "raptor" → capsule, ...).
PrimitiveMesh primitive_for_model(const std::string& model);

// An object's world matrix, scale included, from its transforms up to the root.
Mat4 world_matrix(const Transform& t);

}  // namespace fh
