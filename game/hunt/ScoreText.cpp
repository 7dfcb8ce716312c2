#include "game/hunt/ScoreText.h"

#include "engine/core/World.h"
#include "engine/ui/Text3D.h"

namespace fh {

namespace {
constexpr float lifetime_s = 2;
constexpr int growth_per_frame = 3;  // points
}  // namespace

const TypeInfo& ScoreText::static_type() {
    return define_type<ScoreText>("ScoreText", [](auto& t) {
        t.template base<Script>();
        t.field("textspeed", &ScoreText::textspeed);
        t.field("timer", &ScoreText::timer);
        t.op("ScoretextDeviate", &ScoreText::ScoretextDeviate);
    });
}

void ScoreText::on_frame() { ScoretextDeviate(); }

void ScoreText::ScoretextDeviate() {
    const float dt = clock().delta();
    timer += dt;
    transform().translate(Vec3::up() * (textspeed * dt), Space::own);
    if (auto* text = object().get_component<Text3D>()) text->font_size += growth_per_frame;
    if (timer > lifetime_s) world().destroy(object());
}

}  // namespace fh
