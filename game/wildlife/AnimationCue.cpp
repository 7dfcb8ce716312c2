/*
 * Sends a message on a timed beat while an animator's bool parameter is on. on_start checks the
 * authored settings and sets usable_; without it on_frame does nothing. on_frame adds up time and
 * compares it with the moment the next cue is due.
 */
#include "game/wildlife/AnimationCue.h"

#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"
#include "engine/media/Animator.h"

namespace fh {

const TypeInfo& AnimationCue::static_type() {
    return define_type<AnimationCue>("AnimationCue", [](auto& t) {
        t.template base<Script>();
        t.field("parameter", &AnimationCue::parameter);
        t.field("message", &AnimationCue::message);
        t.field("first_s", &AnimationCue::first_s);
        t.field("interval_s", &AnimationCue::interval_s);
    });
}

void AnimationCue::on_start() {
    animator_ = object().get_component<Animator>();
    const std::string where = "AnimationCue on " + object().path() + ": ";
    // The range tests are negated so that NaN fails too. An interval of 0 would keep the loop in
    // on_frame from ending.
    if (!animator_)
        log(where + "no Animator on the object; no cues");
    else if (!(interval_s > 0) || !(first_s >= 0))
        log(where + "first_s must be 0 or more and interval_s above 0; no cues");
    else if (message.empty())
        log(where + "no message; no cues");
    else
        usable_ = true;
}

void AnimationCue::on_frame() {
    if (!usable_ || !animator_) return;
    if (!animator_->get_bool(parameter)) {
        elapsed_s_ = 0;
        cues_ = 0;
        return;
    }
    // Due times come from the cue count, so lateness does not build up: first_s 0.6 and interval_s
    // 1.2 give 0.6, 1.8 and 3.0 s.
    elapsed_s_ += clock().delta();
    // A long frame may hold more than one beat.
    while (elapsed_s_ >= first_s + static_cast<float>(cues_) * interval_s) {
        // Counted before sending, so the early return below cannot leave a sent beat uncounted.
        ++cues_;
        object().send_message(message);
        if (!usable_ || !active_and_enabled()) return;  // the message may have ended the attack
    }
}

}  // namespace fh
