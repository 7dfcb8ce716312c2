#pragma once
// A non-player character: hit points, a faction, and for friendly characters the
// follow order. A character that follows keeps near the player; one sent to a point
// walks there. At 0 hit points it dies: it stops, and its object gets the named
// message "Die".
//
// The game's words: "hit points" = hit_points, "faction number" = faction (1 is
// friendly), "follows the player on use" = follows_on_use, the "command" order =
// Command() (start or stop following), "player behind" = player_behind().
//
//   {"type": "Character", "hit_points": 100, "faction": 1, "follows_on_use": true}

#include "engine/core/Script.h"

namespace fh {

class Character : public Script {
    FH_COMPONENT(Character)
public:
    float hit_points = 100;         // authored
    int faction = 0;                // authored; 1: on the player's side
    bool follows_on_use = false;    // authored: the use control gives it the follow order
    float walk_speed = 3;           // authored; m/s
    float follow_distance = 3;      // authored; m it keeps from the player while following
    float arrive_radius = 0.5f;     // authored; m
    float behind_cosine = -0.5f;    // authored: the player is behind when the cosine between
                                    // the character's forward and the way to the player is below this
    int ground_mask = ~((1 << 8) | (1 << 13) | (1 << 2));  // authored: what it stands on
    ObjectRef player;               // authored; empty: the first object with a Movement

    bool following = false;
    bool has_destination = false;
    Vec3 destination;

    void on_start() override;
    void on_frame() override;

    bool alive() const { return hit_points > 0; }
    void apply_damage(float amount);
    bool player_behind() const;
    void go_to(Vec3 point);

    // Named operations.
    void Command();                    // starts or stops following (friendly, willing characters only)
    void ApplyDamage(float amount) { apply_damage(amount); }

private:
    SceneObject* player_object() const;
    void walk_towards(Vec3 target, float stop_at);
};

}  // namespace fh
