#pragma once
// One gun (or the bare hands, or a bow) of the player: fires while the fire control is
// held, at most once per fire interval, from its clip; reloads in timed steps from its
// spare rounds; melee weapons swing and hit after a delay. A shot casts the hit ray of
// ShotRay.h; a weapon with a projectile template launches that instead (arrows).
// Only the weapon in hand works: the weapon set keeps the others' objects inactive.
//
// The game's words and the fields here:
//   damage, force, range         damage (int), force (int), range (float, m)
//   fire interval                fire_interval (s)
//   rounds per clip / per reload rounds_per_clip / rounds_per_reload
//   reload length                reload_length (s, one reload step)
//   last reload start / length   last_reload_start (game time) / last_reload_length (s)
//   in its last reload           last_reload (the final step of a reload is running)
//   melee swing delay            melee_swing_delay (s; 0: not a melee weapon)
//   melee attack active          melee_active
//   blocking weapon              blocks (its zoom acts as a block)
//   block defence amount         block_defence (0..1 of the damage kept off)
//   block coverage               block_coverage (cosine the attacker must lie within)
//   blocks melee only            block_melee_only
//   a hit cancels the block      hit_cancels_block
//   block sound                  block_sound
//   can zoom                     can_zoom
//   shows crosshair while zoomed crosshair_while_zoomed
//   shows aiming crosshair       aiming_crosshair
//   unarmed                      unarmed
//   shooting                     shooting (automatic fire goes on while it is set)
//   look direction / shot origin look_direction / shot_origin (world, this frame)
//   zoom field of view           zoom_fov (degrees; the scope knob changes it)
//   carried (the player has it)  carried
//   counts towards the total     counts_toward_total
//   dropping would duplicate it  drop_duplicates
//   last shot start time         last_shot_start (game time)
//   the weapon's mask            hit_mask (layer bits)
//   static instance              Weapon::in_hand (the gun in hand)
//
// Game steps inside the weapon (empty: nothing happens):
//   frame_step         first thing of the frame work, every frame the weapon is in hand
//                      (the scope overlay's zoom check)
//   reload_begin_step  when a timed reload starts (the scope overlay comes down)
//   reload_end_step    when a timed reload has finished (the scope overlay goes back up)
//
//   {"type": "Weapon", "damage": 40, "force": 300, "range": 300, "fire_interval": 1.2,
//    "rounds_per_clip": 5, "rounds_per_reload": 5, "rounds_in_clip": 5, "spare_rounds": 20,
//    "reload_length": 2, "can_zoom": true, "zoom_fov": 12, "fire_sound": "Shot:1.2"}

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Script.h"
#include "engine/media/AudioClip.h"
#include "shooter/ShooterHooks.h"

namespace fh {

class Camera;
class PlayerInput;
class Sights;
class WeaponPivot;
class WeaponSet;
class MouseLook;
class Movement;

class Weapon : public Script {
    FH_COMPONENT(Weapon)
public:
    static Ref<Weapon> in_hand;

    // Strength, set by the scene or by the armory's hand-over.
    int damage = 10;
    int force = 100;     // impulse on a hit rigid body, N·s
    float range = 100;   // m
    // Firing.
    float fire_interval = 0.2f;  // s between shots
    bool automatic = false;      // fires while held; otherwise once a press
    int hit_mask = -1;           // layers the ray can hit (bit n = layer n; -1 all)
    // Ammunition.
    int rounds_per_clip = 10;
    int rounds_per_reload = 10;  // loaded by one reload step
    int rounds_in_clip = 10;
    int spare_rounds = 30;
    int max_spare_rounds = 90;
    float reload_length = 1.5f;  // s a reload step takes
    // Melee.
    float melee_swing_delay = 0;  // s from the press to the hit; 0: not a melee weapon
    // Blocking.
    bool blocks = false;
    float block_defence = 0;
    float block_coverage = 0.5f;
    bool block_melee_only = false;
    bool hit_cancels_block = false;
    AudioClip block_sound;
    // Aiming.
    bool can_zoom = true;
    float zoom_fov = 30;  // degrees
    bool crosshair_while_zoomed = false;
    bool aiming_crosshair = true;
    Vec3 sights_offset;  // m the weapon root moves when raised to the sights
    // Kind and ownership.
    bool unarmed = false;
    bool carried = false;
    bool counts_toward_total = true;
    bool drop_duplicates = false;
    // Projectile weapons (a bow): launched instead of a hit ray.
    TemplateRef projectile;
    float projectile_speed = 60;  // m/s
    // Sounds, on this object's audio source.
    AudioClip fire_sound, reload_sound, empty_sound;

    // State.
    bool shooting = false;
    bool melee_active = false;
    bool last_reload = false;
    double last_shot_start = -100;
    double last_reload_start = -100;
    float last_reload_length = 0;
    Vec3 look_direction = Vec3::forward();
    Vec3 shot_origin;

    // Game steps (see the top of this file).
    std::function<void(Weapon&)> frame_step;
    std::function<void(Weapon&)> reload_begin_step;
    std::function<void(Weapon&)> reload_end_step;

    void on_create() override;
    void on_frame() override;
    void on_disable() override;

    enum class FireResult { fired, too_soon, reloading, empty, no_attack, switching, hidden, not_in_hand, paused };
    // One shot now if the weapon may fire; what stopped it otherwise.
    FireResult try_fire();
    static const char* fire_result_name(FireResult r);

    bool reloading() const { return reloading_; }
    bool in_reload_step() const;
    // Refreshes look_direction and shot_origin from the camera (and the pivot in deadzone aiming).
    void update_aim();
    bool is_melee() const { return melee_swing_delay > 0; }
    SceneObject* player_object() const;

    // Named operations.
    void Fire();            // try_fire(), for buttons and the console
    fh::Sequence Reload();  // a timed reload; nothing when full, empty-handed or already reloading

    // Shots fired so far (a count for tools and tests).
    int shots_fired() const { return shots_fired_; }
    // What the latest hit ray met; its pointers hold until the end of the frame.
    const std::optional<ShotHit>& last_hit() const { return last_hit_; }

private:
    void start_reload();
    void fire_now();
    fh::Sequence melee_swing();
    void launch_projectile();
    void play(const AudioClip& clip);
    Camera* view_camera() const;

    bool reloading_ = false;
    bool empty_clicked_ = false;  // the empty sound plays once a press
    int shots_fired_ = 0;
    std::optional<ShotHit> last_hit_;
    Ref<PlayerInput> input_;
    Ref<Sights> sights_;
    Ref<WeaponSet> set_;
    Ref<WeaponPivot> pivot_;
    Ref<MouseLook> look_;
    Ref<Movement> movement_;
};

}  // namespace fh
