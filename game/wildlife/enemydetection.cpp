/*
 * Casts a ray from the middle of the main camera's view each frame and shows the health bar of the
 * dinosaur it meets. A body hit names the dinosaur directly, while a head hit is traced up to its
 * owner. tempdino carries the last dinosaur shown from frame to frame, so that its bar can be
 * hidden when the ray meets nothing or another candidate.
 */
#include "game/wildlife/enemydetection.h"

#include "engine/core/World.h"
#include "engine/media/Camera.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/player/FPSPlayer.h"
#include "game/wildlife/AttackingAI.h"
#include "game/wildlife/HuntLink.h"

namespace fh {

const TypeInfo& enemydetection::static_type() {
    return define_type<enemydetection>("enemydetection", [](auto& t) {
        t.template base<Script>();
        t.field("tempdino", &enemydetection::tempdino);
        t.field("fpsPlayer", &enemydetection::fpsPlayer);
        t.field("range", &enemydetection::range);
    });
}

void enemydetection::on_start() { log("ranges" + format_float(range)); }

void enemydetection::on_frame() {
    auto* physics = world().find_system<PhysicsSystem>();
    Camera* camera = Camera::main(world());
    if (!physics || !camera) {
        const char* missing = physics ? "main camera" : "physics system";
        world().warn_once(*this, missing, std::string("enemydetection: no ") + missing + "; nothing is aimed at");
        return;
    }

    ray = camera->viewport_to_ray({0.5f, 0.5f});
    hit = physics->raycast(ray, range);
    if (!hit) {
        // As tempdino isn't cleared, this runs again on every frame in which the ray meets nothing
        // within range.
        if (tempdino) hide_bar();  // tempdino stays set
        return;
    }

    SceneObject* candidate = nullptr;
    if (hit->object->compare_tag("AttackBody")) {
        candidate = hit->object;
    } else if (hit->object->compare_tag("AttackHead")) {
        // The dinosaur the head belongs to, however deep the zone sits, as the shot
        // dispatch finds it; a head zone under no dinosaur counts as its parent.
        auto* owner = hit->object->get_component_in_parent<AttackingAI>();
        candidate = owner ? &owner->object() : hit->object->parent();
    }
    if (!candidate) return;  // any other tag: nothing changes this frame

    // The old bar goes before the new one shows, so the crosshair ends the frame red when the aim
    // moves straight from one dinosaur to another.
    if (tempdino && tempdino.get() != candidate) hide_bar();
    // A tagged candidate without AttackingAI leaves tempdino on the previous dinosaur, whose bar
    // is by now hidden.
    if (auto* dino = candidate->get_component<AttackingAI>()) {
        tempdino = candidate;
        dino->showcanvas(true);
        HuntLink::tint_crosshair(fpsPlayer.get(), Color::red());
    }
}

// Dereferences tempdino without a check, so callers must test it first.
void enemydetection::hide_bar() {
    if (auto* dino = tempdino->get_component<AttackingAI>()) dino->showcanvas(false);
    HuntLink::tint_crosshair(fpsPlayer.get(), Color::white());
}

}  // namespace fh
