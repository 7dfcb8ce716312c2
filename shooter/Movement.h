#pragma once
// Walks and runs the player over the ground with gravity. The body is moved by hand
// each physics step: rays down find the ground (the player stands on it, steps up small
// rises and falls off edges), rays ahead stop it at walls and let it slide along them.
// The player object's origin is at its feet. Rays ignore the layers outside
// ground_mask (by default the player's own layer 8 and layer 2).
//
// The game's words and the fields here:
//   speed multiplier             speed_multiplier (bullet time sets it)
//   cancel-sprint flag           cancel_sprint (stops a sprint until run is let go)
//   side and forward input       side_input, forward_input (-1..1, from PlayerInput each frame)
//   prone                        prone (the prone control toggles it)
//   weapon-hidden                weapon_hidden (no firing, gun lowered)
//   holding-object               holding_object
//   can-run                      can_run (run is wanted and allowed: a sprint while moving forward)
//   time the last sprint stopped last_sprint_stop (game time)
//   player height modifier       player_height_mod (m added to the eye height and to reach)
//   holding breath / drowning    holding_breath / drowning (under water; set by water volumes)
//
//   {"type": "Movement", "walk_speed": 4, "run_speed": 8, "gravity": 20,
//    "footstep_sound": "FootstepGrass:0.3", "stride": 1.6}
//
// A footstep plays once on the player's first audio source every stride walked on the ground.

#include "engine/core/Script.h"
#include "engine/media/AudioClip.h"

namespace fh {

class PlayerInput;
class Sights;

class Movement : public Script {
    FH_COMPONENT(Movement)
public:
    // Authored.
    float walk_speed = 4;            // m/s
    float run_speed = 8;             // m/s
    float back_factor = 0.7f;        // of the speed when walking backwards
    float prone_factor = 0.3f;       // of the speed while prone
    float gravity = 20;              // m/s²
    float step_height = 0.4f;        // m the player steps up without a jump
    float radius = 0.4f;             // m kept from walls
    float height = 1.8f;             // m
    float eye_height = 1.6f;         // m
    float prone_eye_height = 0.4f;   // m
    float min_ground_normal_y = 0.6f;  // flatter ground is walkable; steeper is a wall
    int ground_mask = ~((1 << 8) | (1 << 2));  // layers the rays meet
    ObjectRef eye;                   // raised to eye height; empty: the first child
    AudioClip footstep_sound;        // the ground underfoot; "" for none
    float stride = 1.6f;             // m walked between footsteps
    float footstep_volume = 0.6f;    // of the source's volume

    // The game's fields.
    float speed_multiplier = 1;
    bool cancel_sprint = false;
    float side_input = 0;
    float forward_input = 0;
    bool prone = false;
    bool weapon_hidden = false;
    bool holding_object = false;
    bool can_run = false;
    float last_sprint_stop = -100;
    float player_height_mod = 0;
    bool holding_breath = false;
    bool drowning = false;

    // State.
    bool grounded = false;
    bool sprinting = false;
    Vec3 velocity;  // m/s, the last step's

    void on_start() override;
    void on_frame() override;
    void on_physics_step() override;

private:
    Vec3 move_flat(Vec3 from, Vec3 move) const;

    Ref<PlayerInput> input_;
    Ref<Sights> sights_;
    float fall_speed_ = 0;  // m/s, downwards positive
    float walked_m_ = 0;    // on the ground since the last footstep
    bool warned_no_physics_ = false;
};

}  // namespace fh
