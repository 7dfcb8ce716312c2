/*
 * Ties a canvas to the world's ScreenLayout: enabling adds it, disabling removes it. The layout is
 * looked up each time, and in a world that has none both calls do nothing.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/World.h"
#include "engine/ui/ScreenLayout.h"

namespace fh {

const TypeInfo& Canvas::static_type() {
    return define_type<Canvas>("Canvas", [](auto& t) {
        t.template base<Component>();
        t.field("world_camera", &Canvas::world_camera);
        t.field("reference_resolution", &Canvas::reference_resolution);
        t.field("sort_order", &Canvas::sort_order);
    });
}

void Canvas::on_enable() {
    if (auto* layout = world().find_system<ScreenLayout>()) layout->add_canvas(*this);
}

void Canvas::on_disable() {
    if (auto* layout = world().find_system<ScreenLayout>()) layout->remove_canvas(*this);
}

}  // namespace fh
