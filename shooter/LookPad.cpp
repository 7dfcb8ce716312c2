/*
 * Turns drag distance into look input: at 10 pixels per unit, a 30 pixel drag adds 3 units.
 */
#include "shooter/LookPad.h"

#include "engine/core/World.h"
#include "shooter/PlayerInput.h"

namespace fh {

const TypeInfo& LookPad::static_type() {
    return define_type<LookPad>("LookPad", [](auto& t) {
        t.template base<Script>();
        t.field("input", &LookPad::input);
        t.field("pixels_per_unit", &LookPad::pixels_per_unit);
    });
}

void LookPad::on_drag(const DragEvent& e) {
    if (!input) input = world().find_component<PlayerInput>();
    // A zero or negative scale ignores the drag, which also avoids dividing by zero.
    if (!input || pixels_per_unit <= 0) return;
    input->add_look(e.delta * (1.0f / pixels_per_unit));
}

}  // namespace fh
