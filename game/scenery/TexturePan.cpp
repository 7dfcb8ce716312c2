#include "game/scenery/TexturePan.h"

#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"

namespace fh {

const TypeInfo& TexturePan::static_type() {
    return define_type<TexturePan>("TexturePan", [](auto& t) {
        t.template base<Script>();
        t.field("scrollSpeed", &TexturePan::scrollSpeed);
        t.field("rend", &TexturePan::rend);
    });
}

void TexturePan::on_start() { rend = object().get_component<Renderer>(); }

void TexturePan::on_frame() {
    // The renderer's own offset: two waters sharing a look can flow at their own speeds.
    if (Renderer* r = rend.get())
        r->set_texture_offset("_MainTex", {0, static_cast<float>(clock().now()) * scrollSpeed});
}

}  // namespace fh
