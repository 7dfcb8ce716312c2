/*
 * Advances a rising text by one frame: movement and age follow game time, while the font grows per
 * call, so higher frame rates end with larger letters.
 */
#include "game/hunt/RisingTextRecord.h"

#include "engine/core/World.h"
#include "engine/ui/Text3D.h"

namespace fh {

namespace {
constexpr float lifetime_s = 2;
constexpr int growth_per_frame = 3;  // points
}  // namespace

void rise_text(Script& text, RisingTextFields& fields) {
    const float dt = text.clock().delta();
    fields.timer += dt;
    text.transform().translate(Vec3::up() * (fields.textspeed * dt), Space::own);
    if (auto* shown = text.object().get_component<Text3D>()) shown->font_size += growth_per_frame;
    // Strictly greater, so an age of exactly 2 s still gets another frame.
    if (fields.timer > lifetime_s) text.world().destroy(text.object());
}

}  // namespace fh
