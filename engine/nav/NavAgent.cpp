/*
 * Ties a scene component to one agent in a NavSystem's crowd. Enabling joins the system and
 * disabling leaves it. In between, calls go to the crowd through id_ while on_mesh() holds, and
 * otherwise work on the component's own target and transform. Two flags keep the crowd agent
 * halted, stopped_ and arrived_, and it is resumed only when both are clear.
 */
#include "engine/nav/NavAgent.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavSystem.h"

namespace fh {

const TypeInfo& NavAgent::static_type() {
    return define_type<NavAgent>("NavAgent", [](auto& t) {
        t.template base<Component>();
        t.field("speed", &NavAgent::speed);
        t.field("angular_speed", &NavAgent::angular_speed);
        t.field("acceleration", &NavAgent::acceleration);
        t.field("radius", &NavAgent::radius);
        t.field("height", &NavAgent::height);
        t.field("stopping_distance", &NavAgent::stopping_distance);
        t.field("base_offset", &NavAgent::base_offset);
        t.op("stop", &NavAgent::stop);
        t.op("resume", &NavAgent::resume);
    });
}

void NavAgent::on_enable() {
    auto* nav = world().find_system<NavSystem>();
    if (!nav) {
        if (!warned_) {
            warned_ = true;
            log_line("NavAgent on " + object().path() + ": no navigation system; it stays where it is");
        }
        return;
    }
    nav->join(*this);
}

void NavAgent::on_disable() {
    if (system_) system_->leave(*this);
}

bool NavAgent::on_mesh() const {
    // A held id is not enough: the crowd removes agents it cannot place on a rebuilt mesh, so it
    // is asked each time.
    return system_ && id_ != NavCrowd::AgentId::none && system_->crowd() && system_->crowd()->contains(id_);
}

bool NavAgent::set_destination(Vec3 target) {
    if (!on_mesh()) {
        // Kept for when it joins a crowd.
        target_ = target;
        has_target_ = true;
        return system_ != nullptr;
    }
    NavCrowd& crowd = *system_->crowd();
    if (!crowd.set_destination(id_, target)) return false;
    target_ = target;
    has_target_ = true;
    // While halted on arrival the crowd only stores the new target. The resume() call sends the
    // move request, unless a stop() still holds.
    if (arrived_) {
        arrived_ = false;
        if (!stopped_) crowd.resume(id_);
    }
    return true;
}

std::optional<Vec3> NavAgent::destination() const {
    if (on_mesh()) return system_->crowd()->destination(id_);
    if (has_target_) return target_;
    return std::nullopt;
}

void NavAgent::stop() {
    if (stopped_) return;
    stopped_ = true;
    if (on_mesh() && !arrived_) system_->crowd()->stop(id_);
}

void NavAgent::resume() {
    if (!stopped_) return;
    stopped_ = false;
    // An agent that has arrived stays halted here; a new destination or a warp clears arrived_.
    if (on_mesh() && !arrived_) system_->crowd()->resume(id_);
}

float NavAgent::remaining_distance() const {
    if (on_mesh()) return system_->crowd()->remaining_distance(id_);
    return has_target_ ? distance(transform().position(), target_) : 0.0f;
}

bool NavAgent::has_path() const { return on_mesh() && system_->crowd()->has_path(id_); }

Vec3 NavAgent::velocity() const { return on_mesh() ? system_->crowd()->velocity(id_) : Vec3{}; }

bool NavAgent::warp(Vec3 pos) {
    if (!on_mesh()) {
        transform().set_position(pos);
        return true;
    }
    if (!system_->crowd()->warp(id_, pos)) return false;
    arrived_ = false;
    if (has_target_ && !stopped_) system_->crowd()->resume(id_);
    Vec3 p = system_->crowd()->position(id_) + Vec3::up() * base_offset;
    transform().set_position(p);
    // Read back from the transform, so written_ matches what the transform reports rather than the
    // value passed in.
    written_ = transform().position();
    return true;
}

}  // namespace fh
