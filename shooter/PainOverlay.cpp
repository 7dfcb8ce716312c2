/*
 * Each fade_in shows the full tint at once; on_frame then lowers its alpha in a straight line and
 * destroys the object in the frame the fade ends.
 */
#include "shooter/PainOverlay.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/ScreenTexture.h"

namespace fh {

const TypeInfo& PainOverlay::static_type() {
    return define_type<PainOverlay>("PainOverlay", [](auto& t) { t.template base<Script>(); });
}

void PainOverlay::fade_in(Color tint, const std::string& tex, float seconds) {
    tint_ = tint;
    texture = tex;
    // Zero or negative time becomes 0, which on_frame takes as finished on its first run, so it
    // never divides by zero.
    seconds_ = std::max(0.0f, seconds);
    elapsed_ = 0;
    fading_ = true;
    color = tint;
    show();
}

void PainOverlay::on_frame() {
    if (!fading_) return;
    elapsed_ += clock().delta();
    // Frame times add up to a hair under their sum.
    const float t = elapsed_ + 1e-5 >= seconds_ ? 1.0f : static_cast<float>(elapsed_ / seconds_);
    color = tint_;
    // With a tint alpha of 0.8 over 0.75 s, 0.3 s in gives t = 0.4 and an alpha of 0.48.
    color.a = tint_.a * (1 - t);
    show();
    if (t < 1) return;
    fading_ = false;
    world().destroy(object());
}

void PainOverlay::show() {
    if (auto* tex = object().get_component<ScreenTexture>()) {
        tex->color = color;
        if (tex->texture != texture) tex->texture = texture;
    }
}

}  // namespace fh
