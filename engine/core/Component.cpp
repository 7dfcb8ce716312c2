/*
 * Connects components and scripts to the world they live in. A component finds its world through
 * the object it is attached to, so a script must be attached before it can start sequences,
 * schedule calls or reach the clock. Scripts hold no timers or coroutines themselves; each request
 * goes to the world together with the script it belongs to.
 */
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Script.h"
#include "engine/core/World.h"

namespace fh {

const TypeInfo& Component::static_type() {
    return define_type<Component>("Component", [](auto&) {});
}

World& Component::world() const { return object_->world(); }

void Component::set_enabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    // Before attachment there is no world to tell, so the new flag is only stored.
    if (object_) object_->world().enabled_changed(*this);
}

bool Component::active_and_enabled() const {
    return enabled_ && object_ && object_->active_in_hierarchy() && !object_->is_destroyed();
}

const TypeInfo& Script::static_type() {
    return define_type<Script>("Script", [](auto& t) { t.template base<Component>(); });
}

void Script::start_sequence(std::string_view name, Sequence s) { world().start_sequence(*this, name, std::move(s)); }

bool Script::start_sequence(std::string_view name) {
    // type_info() is virtual, so the lookup uses the script's own derived type. An operation that
    // exists but is not flagged as starting a sequence is refused, not run.
    const OpInfo* op = type_info().find_op(name);
    if (!op || !op->starts_sequence) {
        log_line(type_info().name + " has no sequence " + std::string(name));
        return false;
    }
    op->call(*this, {});
    return true;
}

void Script::stop_sequence(std::string_view name) { world().stop_sequences(*this, name, false); }
void Script::stop_all_sequences() { world().stop_sequences(*this, {}, true); }

void Script::invoke(std::string_view op, float delay_s) { world().schedule_call(*this, op, delay_s, 0); }
void Script::invoke_repeating(std::string_view op, float delay_s, float interval_s) {
    // invoke() passes interval 0 for a single call, so a zero or negative interval becomes a tiny
    // positive one here.
    world().schedule_call(*this, op, delay_s, interval_s > 0 ? interval_s : 1e-6f);
}
void Script::cancel_invoke(std::string_view op) { world().cancel_calls(*this, op); }
bool Script::is_invoking(std::string_view op) const { return world().has_calls(*this, op); }

Clock& Script::clock() const { return world().clock(); }
Random& Script::random() const { return world().random(); }
PrefStore& Script::prefs() const { return world().prefs(); }
void Script::log(std::string_view line) const { log_line(line); }

}  // namespace fh
