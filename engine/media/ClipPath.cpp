/*
 * Poses the object from the ClipPlayer beside it. The path keeps no clock: each advance takes the
 * player's time as a fraction of the current clip's length and blends the two keys around it.
 * Being registered with the AnimationSystem between on_enable and on_disable is what makes it
 * eligible for advance.
 */
#include "engine/media/ClipPath.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/media/AnimationSystem.h"
#include "engine/media/ClipPlayer.h"

namespace fh {

const TypeInfo& ClipPath::static_type() {
    return define_type<ClipPath>("ClipPath", [](auto& t) {
        t.template base<Component>();
        t.field("positions", &ClipPath::positions);
        t.field("angles", &ClipPath::angles);
    });
}

void ClipPath::on_enable() {
    system_ = world().find_system<AnimationSystem>();
    if (system_) system_->add(*this);
}

void ClipPath::on_disable() {
    if (system_) system_->remove(*this);
    system_ = nullptr;
}

void ClipPath::advance() {
    const ClipPlayer* player = object().get_component<ClipPlayer>();
    if (!player || !player->is_playing() || positions.empty()) return;
    float length = 0;
    for (const AnimationClip& c : player->clips())
        if (c.name == player->current()) length = c.length_s;
    // A missing or zero length gives the first key instead of a division by zero.
    const float u = length > 0 ? std::clamp(player->time_s() / length, 0.0f, 1.0f) : 0.0f;
    // Key k sits at u = k / (n − 1).
    auto segment = [u](size_t n, size_t& k, float& f) {
        // Needs n of at least 1, as n - 1 would wrap round; both lists are checked for empty
        // before use. With three keys, u = 0.75 gives at = 1.5, so k = 1 and f = 0.5; u = 1 gives
        // the last key with f = 0.
        const float at = u * static_cast<float>(n - 1);
        k = std::min(static_cast<size_t>(at), n - 1);
        f = k + 1 < n ? at - static_cast<float>(k) : 0.0f;
    };
    size_t k = 0;
    float f = 0;
    segment(positions.size(), k, f);
    transform().set_local_position(k + 1 < positions.size() ? lerp(positions[k], positions[k + 1], f) : positions[k]);
    if (angles.empty()) return;
    segment(angles.size(), k, f);
    const Quat a = Quat::euler(angles[k]);
    transform().set_local_rotation(k + 1 < angles.size() ? Quat::slerp(a, Quat::euler(angles[k + 1]), f) : a);
}

}  // namespace fh
