/*
 * Merges keys, mouse axes, on-screen buttons and a stick into one snapshot of the controls per
 * frame. on_create turns the key names into keys; refresh, which the getters reach through now and
 * before, builds the snapshot on a frame's first read and leaves it alone for later readers. Taps,
 * presses and pad look wait until a refresh uses them up, while held buttons and the stick keep
 * their value until set again.
 */
#include "shooter/PlayerInput.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

namespace fh {

const TypeInfo& PlayerInput::static_type() {
    return define_type<PlayerInput>("PlayerInput", [](auto& t) {
        t.template base<Script>();
        t.field("forward_key", &PlayerInput::forward_key);
        t.field("back_key", &PlayerInput::back_key);
        t.field("left_key", &PlayerInput::left_key);
        t.field("right_key", &PlayerInput::right_key);
        t.field("run_key", &PlayerInput::run_key);
        t.field("prone_key", &PlayerInput::prone_key);
        t.field("fire_key", &PlayerInput::fire_key);
        t.field("zoom_key", &PlayerInput::zoom_key);
        t.field("use_key", &PlayerInput::use_key);
        t.field("reload_key", &PlayerInput::reload_key);
        t.field("next_weapon_key", &PlayerInput::next_weapon_key);
        t.field("previous_weapon_key", &PlayerInput::previous_weapon_key);
        t.field("menu_key", &PlayerInput::menu_key);
        t.field("pause_key", &PlayerInput::pause_key);
        t.field("bullet_time_key", &PlayerInput::bullet_time_key);
        t.op("HoldFire", &PlayerInput::HoldFire);
        t.op("HoldZoom", &PlayerInput::HoldZoom);
        t.op("HoldUse", &PlayerInput::HoldUse);
        t.op("HoldRun", &PlayerInput::HoldRun);
        t.op("TapFire", &PlayerInput::TapFire);
        t.op("TapZoom", &PlayerInput::TapZoom);
        t.op("TapUse", &PlayerInput::TapUse);
        t.op("PressMenu", &PlayerInput::PressMenu);
        t.op("PressPause", &PlayerInput::PressPause);
        t.op("PressBulletTime", &PlayerInput::PressBulletTime);
        t.op("PressReload", &PlayerInput::PressReload);
        t.op("PressNextWeapon", &PlayerInput::PressNextWeapon);
        t.op("PressPreviousWeapon", &PlayerInput::PressPreviousWeapon);
        t.op("PressProne", &PlayerInput::PressProne);
        t.op("SetMoveSide", &PlayerInput::SetMoveSide);
        t.op("SetMoveForward", &PlayerInput::SetMoveForward);
    });
}

// An empty name gives no key silently, an unknown one gives no key with a log line; refresh reads
// both as not pressed.
std::optional<Key> PlayerInput::resolve(const std::string& name, const char* field) const {
    if (name.empty()) return std::nullopt;
    auto k = key_from_name(name);
    if (!k) log_line("PlayerInput on " + object().path() + ": " + field + ": no key named \"" + name + "\"");
    return k;
}

// Key names are checked once; a bad one leaves that control to the buttons.
void PlayerInput::on_create() {
    // Only keys_ is read afterwards, so changing a name field later has no effect unless this runs
    // again.
    keys_.forward = resolve(forward_key, "forward_key");
    keys_.back = resolve(back_key, "back_key");
    keys_.left = resolve(left_key, "left_key");
    keys_.right = resolve(right_key, "right_key");
    keys_.run = resolve(run_key, "run_key");
    keys_.prone = resolve(prone_key, "prone_key");
    keys_.fire = resolve(fire_key, "fire_key");
    keys_.zoom = resolve(zoom_key, "zoom_key");
    keys_.use = resolve(use_key, "use_key");
    keys_.reload = resolve(reload_key, "reload_key");
    keys_.next_weapon = resolve(next_weapon_key, "next_weapon_key");
    keys_.previous_weapon = resolve(previous_weapon_key, "previous_weapon_key");
    keys_.menu = resolve(menu_key, "menu_key");
    keys_.pause = resolve(pause_key, "pause_key");
    keys_.bullet_time = resolve(bullet_time_key, "bullet_time_key");
}

void PlayerInput::SetMoveSide(float v) { stick_.x = std::clamp(v, -1.0f, 1.0f); }
void PlayerInput::SetMoveForward(float v) { stick_.y = std::clamp(v, -1.0f, 1.0f); }

// Const so that the const getters can call it, which is why the snapshot and the waiting input are
// mutable.
void PlayerInput::refresh() const {
    const std::uint64_t frame = world().clock().frame();
    // sampled_frame_ starts at the largest 64-bit value, so frame 0 is sampled too.
    if (frame == sampled_frame_) return;
    sampled_frame_ = frame;
    // before_ is the last snapshot taken, which is the preceding frame only while something reads
    // the controls every frame. fire_pressed compares the two.
    before_ = now_;
    now_ = {};
    // The snapshot is already blank here. Waiting taps and pad look are kept, and arrive with the
    // first sample after the component is active again.
    if (!active_and_enabled()) return;

    const InputSystem* in = world().find_system<InputSystem>();
    if (!in && !warned_no_input_) {
        warned_no_input_ = true;
        log_line("PlayerInput on " + object().path() + ": no input system; only on-screen buttons work");
    }
    // Both answer false without an input system or a key, so the lines below need no checks of
    // their own.
    auto held = [in](const std::optional<Key>& k) { return in && k && in->key_held(*k); };
    auto pressed = [in](const std::optional<Key>& k) { return in && k && in->key_pressed(*k); };

    Controls& c = now_;
    Controls& l = latched_;
    c.menu = pressed(keys_.menu) || l.menu;
    c.pause = pressed(keys_.pause) || l.pause;
    c.bullet_time = pressed(keys_.bullet_time) || l.bullet_time;
    c.reload = pressed(keys_.reload) || l.reload;
    c.prone = pressed(keys_.prone) || l.prone;
    const float scroll = in ? in->axis(Axis::mouse_scroll_wheel) : 0.0f;
    c.next_weapon = pressed(keys_.next_weapon) || l.next_weapon || scroll > 0;
    c.previous_weapon = pressed(keys_.previous_weapon) || l.previous_weapon || scroll < 0;
    // Any one source keeps fire down. A tap while the key is already held gives no new
    // fire_pressed, since before_.fire is true.
    c.fire = held(keys_.fire) || button_.fire || l.fire;
    c.zoom = held(keys_.zoom) || button_.zoom || l.zoom;
    c.use = held(keys_.use) || button_.use || l.use;
    c.run = held(keys_.run) || button_.run;
    // Cleared only after every latch has been read: a tap shows in this one snapshot, and without
    // the reset it would stay down for good.
    l = {};

    auto key_axis = [&](const std::optional<Key>& plus, const std::optional<Key>& minus) {
        return (held(plus) ? 1.0f : 0.0f) - (held(minus) ? 1.0f : 0.0f);
    };
    // The sources add up: an axis at 1 plus the right key makes 2, clamped to 1 below, while left
    // and right keys together cancel out.
    const float side = (in ? in->axis(Axis::horizontal) : 0.0f) + key_axis(keys_.right, keys_.left) + stick_.x;
    const float fwd = (in ? in->axis(Axis::vertical) : 0.0f) + key_axis(keys_.forward, keys_.back) + stick_.y;
    // Each axis is clamped alone, so a full diagonal is (1, 1), about 1.41 long.
    c.move = {std::clamp(side, -1.0f, 1.0f), std::clamp(fwd, -1.0f, 1.0f)};
    // Look is not clamped. Pad movement gathered since the last sample is added once and then
    // zeroed, or the view would go on turning.
    c.look = Vec2{in ? in->axis(Axis::mouse_x) : 0.0f, in ? in->axis(Axis::mouse_y) : 0.0f} + pad_look_;
    pad_look_ = {};
}

}  // namespace fh
