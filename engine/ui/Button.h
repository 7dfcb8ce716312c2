#pragma once
// A button: three sprites, an interactable flag and click bindings.
//
// Click bindings are authored as three lists read side by side, one entry a binding:
//   "click_targets": ["/Menu/Manager", "/Menu/Manager"],   objects (checked at load)
//   "click_ops":     ["FncChangeSprite", "EnviornmentSelection"],
//   "click_args":    ["/Menu/Canvas/BtnMountain", "0"]
// A click calls each binding's named operation on the first component of its target
// that has it, in order. The argument text is read as the operation's argument kind:
// a number, true/false, text as written, or an object path ("/Root/Child"). A missing
// or empty argument gives the kind's empty value (0, false, "", no object); an
// operation without an argument takes none. A binding that cannot run (no target, no
// such operation, an argument that does not read) is skipped with a log line; the
// others still run. Bindings are checked, with log lines, when the button is enabled.
//
// Hold bindings are for controls held under a thumb (Fire, Run): each operation takes a
// bool, true when a touch goes down on the button and false when it lifts (wherever it
// lifts). A touch on a button with hold bindings holds it instead of clicking it; a
// click (the console, the debug list) still runs the click bindings.
//   "hold_targets": ["/PlayerRoot/Player"], "hold_ops": ["HoldFire"]

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace fh {

class Button : public Component {
    FH_COMPONENT(Button)
public:
    std::string normal_sprite;    // authored "normal_sprite"
    std::string pressed_sprite;   // authored "pressed_sprite"
    std::string disabled_sprite;  // authored "disabled_sprite"
    bool interactable = true;     // authored "interactable"
    // authored: pressed when the game loses focus or is minimised, if it can be pressed,
    // shows (its canvas groups' alpha is not 0) and time runs (a hunt's Pause)
    bool press_on_focus_loss = false;

    std::vector<ObjectRef> click_targets;  // authored "click_targets"
    std::vector<std::string> click_ops;    // authored "click_ops"
    std::vector<std::string> click_args;   // authored "click_args"
    std::vector<ObjectRef> hold_targets;   // authored "hold_targets"
    std::vector<std::string> hold_ops;     // authored "hold_ops": operations taking a bool

    void add_binding(SceneObject* target, std::string op, std::string arg = {});

    struct ClickResult {
        bool accepted = false;  // false: not interactable, disabled, inactive or under a closed canvas group
        int ran = 0;            // bindings that ran
        int skipped = 0;        // bindings that could not run
    };
    // Runs the bindings in order, when usable().
    ClickResult click();
    bool has_hold() const { return !hold_ops.empty(); }
    // Runs the hold bindings with down; a press that cannot be made (usable() false) holds
    // nothing, a release always runs. Returns the bindings that ran.
    int hold(bool down);

    // Interactable, enabled, active, and no canvas group above it shuts it.
    bool usable() const;

    // Held down by a touch or the pointer (set by the touch router, for drawing).
    bool held_down() const { return held_down_ > 0; }
    void set_held_down(bool held) { held_down_ = std::max(0, held_down_ + (held ? 1 : -1)); }

    // The sprite to draw: disabled when not interactable, pressed while held down (if
    // there is a pressed sprite), normal otherwise.
    const std::string& sprite_for(bool held_down) const;

    void on_enable() override;

    // The game lost focus: presses every button that asks for it and can be pressed now.
    // Returns how many were pressed.
    static int press_for_focus_loss(World& world);

private:
    size_t binding_count() const { return std::max(click_targets.size(), click_ops.size()); }
    bool checked_ = false;
    int held_down_ = 0;  // touches holding it
};

}  // namespace fh
