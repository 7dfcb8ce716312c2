/*
 * Describes the primitive-shape renderer to the type system and works out its final tint.
 */
#include "engine/media/MeshRenderer.h"

namespace fh {

const TypeInfo& MeshRenderer::static_type() {
    return define_type<MeshRenderer>("MeshRenderer", [](auto& t) {
        t.template base<Renderer>();
        // The names follow the order of PrimitiveMesh's enumerators, so keep both lists in step.
        t.enum_field("mesh", &MeshRenderer::mesh, {"Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad", "Peak"});
        t.field("colour", &MeshRenderer::colour);
    });
}

Color MeshRenderer::drawn_colour() const {
    const Material* m = material();
    // Without a material the renderer's colour is used unscaled.
    if (!m) return colour;
    return {colour.r * m->colour.r, colour.g * m->colour.g, colour.b * m->colour.b, colour.a * m->colour.a};
}

}  // namespace fh
