#pragma once
// What the animals touch of the hunt's other scripts beyond the controller's counters:
// the shared kill flag at start, the hit banners, the player's damage and the
// crosshair's tint.

#include "engine/core/Math.h"

namespace fh {

class FPSPlayer;
class GameManager;
class SceneObject;

class HuntLink {
public:
    // An animal starting clears the shared kill flag OneDeath, unless the running hunt
    // has already counted a kill: an animal revealed mid-hunt (the second wave) must not
    // calm the others down.
    static void clear_one_death_at_start();
    // A hit banner of the hunt controller: its self-hiding countdown set to 8, shown, and
    // the text of its first child set.
    static void show_banner(SceneObject* banner, const char* text);
    // ApplyDamage(damage, no attacker, not melee) on the controller's player, only while
    // the controller's health bar is above 0.
    static void hurt_player(GameManager& hunt, float damage);
    // The player's crosshair picture takes the colour.
    static void tint_crosshair(FPSPlayer* player, Color colour);
};

}  // namespace fh
