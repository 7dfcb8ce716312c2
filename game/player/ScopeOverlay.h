#pragma once
// The scope picture of a sniper gun: while the player is zoomed, the gun's meshes and
// the arms are hidden and the scope image shown (with the infrared picture on infrared
// stages); leaving the zoom undoes it and switches the infrared view off. A zoomed
// reload takes the overlay down and puts it back afterwards. Sits on the gun's object
// next to its Weapon and runs inside the weapon's own frame work and reload through the
// weapon's game steps. Only the sniper guns (first weapon numbers 1 to 4) use it.
//
//   {"type": "ScopeOverlay", "Sniper1": ["~/Mesh#MeshRenderer"], "sniperimage1": "/Hud/Scope",
//    "InfraredImage": "/Hud/Infrared", "armes": "~/Arms", "Bullet": "VisibleBullet",
//    "Bullet_Emitter": "~/Muzzle", "Bullet_Forward_Force": 2000}

#include <vector>

#include "engine/core/Script.h"

namespace fh {

class LevelHandler;
class MeshRenderer;
class Weapon;

class ScopeOverlay : public Script {
    FH_COMPONENT(ScopeOverlay)
public:
    static Ref<ScopeOverlay> instance;  // the gun last taken in hand

    std::vector<Ref<MeshRenderer>> Sniper1;  // the gun's visible meshes
    ObjectRef sniperimage1;                  // the scope picture
    ObjectRef InfraredImage;                 // shown with the scope on infrared stages
    std::vector<ObjectRef> gos;              // further objects hidden while the scope shows
    ObjectRef armes, armesleft, armes2Right;  // the player's arm models
    bool isZoomed = false;                   // the overlay is shown
    ObjectRef Bullet_Emitter;                // where a visible bullet starts
    TemplateRef Bullet;                      // the visible bullet, with a rigid body
    float Bullet_Forward_Force = 0;          // N along the gun's forward direction

    void on_create() override;
    void on_enable() override;

    void Active();
    void NotActive();
    void BulletFire();

private:
    // The weapon's game steps.
    void frame_work();
    void reload_begins();
    void reload_ends();

    bool sniper_in_use() const;  // first weapon number 1 to 4
    bool player_zoomed() const;
    LevelHandler* stage() const;
    bool infrared_stage() const;
    bool infrared_on() const;
    void set_colour_correction(bool on);
    void normal_look();
    void infrared_look();

    Ref<Weapon> weapon_;
};

}  // namespace fh
