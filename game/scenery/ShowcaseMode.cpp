/*
 * Switches the menu between its own view, an orbit camera and a free-flight camera. The operations
 * and the fly key all end in show(), which compares the wanted mode with the current one,
 * remembers which screens were on, and switches cameras, screens and controls in a fixed order.
 */
#include "game/scenery/ShowcaseMode.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

namespace fh {

const TypeInfo& ShowcaseMode::static_type() {
    return define_type<ShowcaseMode>("ShowcaseMode", [](auto& t) {
        t.template base<Script>();
        t.field("menuCamera", &ShowcaseMode::menuCamera);
        t.field("orbitCamera", &ShowcaseMode::orbitCamera);
        t.field("flyCamera", &ShowcaseMode::flyCamera);
        t.field("screens", &ShowcaseMode::screens);
        t.field("controls", &ShowcaseMode::controls);
        t.field("flyKey", &ShowcaseMode::flyKey);
        t.field("mode", &ShowcaseMode::mode);
        t.op("Orbit", &ShowcaseMode::Orbit);
        t.op("Fly", &ShowcaseMode::Fly);
        t.op("Leave", &ShowcaseMode::Leave);
    });
}

void ShowcaseMode::on_frame() {
    const InputSystem* input = world().find_system<InputSystem>();
    if (!input) return;
    if (!flyKey.empty() && input->key_pressed(flyKey)) {
        // From the orbit view the key goes to free flight, and pressing it again returns to the
        // menu, not to the orbit.
        if (mode == "fly")
            Leave();
        else
            Fly();
    }
}

void ShowcaseMode::Orbit() { show("orbit"); }
void ShowcaseMode::Fly() { show("fly"); }
void ShowcaseMode::Leave() { show("menu"); }

void ShowcaseMode::show(const std::string& m) {
    // Asking for the current mode again changes nothing, so the screen record is not overwritten.
    if (m == mode) return;
    // Recorded only on the way out of the menu. Between orbit and fly the screens are already off,
    // and a new record would lose what to restore.
    if (mode == "menu") {
        screens_shown_.clear();
        for (const ObjectRef& s : screens) screens_shown_.push_back(s && s->active_self());
    }
    mode = m;
    // Off first, so two cameras tagged for the view are never on together.
    if (SceneObject* o = orbitCamera.get(); o && m != "orbit") o->set_active(false);
    if (SceneObject* o = flyCamera.get(); o && m != "fly") o->set_active(false);
    if (SceneObject* o = menuCamera.get()) o->set_active(m == "menu");
    // Back in the menu, a screen that was off before the showcase stays off. The size test keeps
    // an entry without a record from being read past the end.
    for (size_t i = 0; i < screens.size(); ++i)
        if (SceneObject* s = screens[i].get()) s->set_active(m == "menu" && i < screens_shown_.size() && screens_shown_[i]);
    if (SceneObject* o = controls.get()) o->set_active(m != "menu");
    // Comes last, once the other cameras, the menu's included, are off.
    if (SceneObject* o = orbitCamera.get(); o && m == "orbit") o->set_active(true);
    if (SceneObject* o = flyCamera.get(); o && m == "fly") o->set_active(true);
}

}  // namespace fh
