#include "game/hunt/TextScript.h"

#include "engine/core/World.h"
#include "engine/ui/Text3D.h"

namespace fh {

namespace {
constexpr float lifetime_s = 2;
constexpr int growth_per_frame = 3;  // points
}  // namespace

const TypeInfo& TextScript::static_type() {
    return define_type<TextScript>("TextScript", [](auto& t) {
        t.template base<Script>();
        t.field("textspeed", &TextScript::textspeed);
        t.field("timer", &TextScript::timer);
        t.op("ScoretextDeviate", &TextScript::ScoretextDeviate);
    });
}

void TextScript::on_frame() { ScoretextDeviate(); }

void TextScript::ScoretextDeviate() {
    const float dt = clock().delta();
    timer += dt;
    transform().translate(Vec3::up() * (textspeed * dt), Space::own);
    if (auto* text = object().get_component<Text3D>()) text->font_size += growth_per_frame;
    if (timer > lifetime_s) world().destroy(object());
}

}  // namespace fh
