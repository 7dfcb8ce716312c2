/*
 * Runs one fade at a time: fade_in and fade_out set the mode, target colour and timer, replacing a
 * fade still in progress. on_frame derives the alpha from elapsed time, and show passes the colour
 * to the display components. When a fade ends the mode returns to none and the object is
 * destroyed, at once after a fade in, after remove_delay following a fade out.
 */
#include "shooter/ScreenFade.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScreenTexture.h"

namespace fh {

const TypeInfo& ScreenFade::static_type() {
    return define_type<ScreenFade>("ScreenFade", [](auto& t) {
        t.template base<Script>();
        t.field("black_sequence", &ScreenFade::black_sequence);
        t.field("remove_delay", &ScreenFade::remove_delay);
        t.op("FadeInFromBlack", &ScreenFade::FadeInFromBlack);
        t.op("FadeOutToBlack", &ScreenFade::FadeOutToBlack);
    });
}

void ScreenFade::fade_in(Color from, float seconds) {
    mode_ = Mode::in;
    target_ = from;
    color = from;
    seconds_ = std::max(0.0f, seconds);
    elapsed_ = 0;
    show();
}

void ScreenFade::fade_out(Color to, float seconds) {
    if (reached_full_) return;  // its work is done; the object is on its way out
    mode_ = Mode::out;
    target_ = to;
    color = {to.r, to.g, to.b, 0};
    seconds_ = std::max(0.0f, seconds);
    elapsed_ = 0;
    show();
}

void ScreenFade::on_frame() {
    if (mode_ == Mode::none) return;
    elapsed_ += clock().delta();
    // Frame times add up to a hair under their sum.
    const float t = elapsed_ + 1e-5 >= seconds_ ? 1.0f : static_cast<float>(elapsed_ / seconds_);
    color = target_;
    // With a target alpha of 1 over 2 s, 0.5 s in gives t = 0.25: alpha 0.75 fading in, 0.25
    // fading out.
    color.a = target_.a * (mode_ == Mode::in ? 1 - t : t);
    show();
    if (t < 1) return;
    if (mode_ == Mode::in) {
        mode_ = Mode::none;
        world().destroy(object());
        return;
    }
    // Mode none keeps on_frame from starting the sequence again while the object waits for
    // removal, and reached_full_ makes a further fade_out do nothing.
    mode_ = Mode::none;
    reached_full_ = true;
    start_black_sequence();
    world().destroy(object(), remove_delay);
}

void ScreenFade::start_black_sequence() {
    if (black_sequence.empty()) return;
    for (const auto& o : world().objects()) {
        if (o->is_destroyed() || !o->active_in_hierarchy()) continue;
        for (const auto& c : o->components()) {
            auto* s = dynamic_cast<Script*>(c.get());
            if (!s || !s->enabled()) continue;
            // An operation of that name that is not a sequence is passed over and the search goes
            // on.
            const OpInfo* op = s->type_info().find_op(black_sequence);
            if (op && op->starts_sequence) {
                s->start_sequence(black_sequence);
                return;
            }
        }
    }
    log_line("ScreenFade on " + object().path() + ": no script has a sequence " + black_sequence);
}

void ScreenFade::show() {
    if (auto* tex = object().get_component<ScreenTexture>()) tex->color = color;
    if (auto* img = object().get_component<Image>()) img->color = color;
}

}  // namespace fh
