/*
 * Switches a Text component by collision events: off at scene start, on when an object tagged
 * "Player" makes contact and off when it leaves. Each change goes through show(), which logs when
 * no text is set.
 */
#include "game/player/SafeRegion.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collision.h"
#include "engine/ui/Text.h"

namespace fh {

const TypeInfo& SafeRegion::static_type() {
    return define_type<SafeRegion>("SafeRegion", [](auto& t) {
        t.template base<Script>();
        t.field("SafeRegionText", &SafeRegion::SafeRegionText);
    });
}

void SafeRegion::on_start() { show(false); }

void SafeRegion::on_collision_enter(Collision& collision) {
    // The object can be absent, so it is tested before its tag.
    if (collision.object && collision.object->compare_tag("Player")) show(true);
}

void SafeRegion::on_collision_exit(Collision& collision) {
    if (collision.object && collision.object->compare_tag("Player")) show(false);
}

void SafeRegion::show(bool shown) {
    if (Text* text = SafeRegionText.get())
        text->set_enabled(shown);
    else
        log("SafeRegion on " + object().path() + ": no SafeRegionText to " + (shown ? "show" : "hide"));
}

}  // namespace fh
