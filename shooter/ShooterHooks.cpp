/*
 * Emptying a hook switches its step off: fire_hit_ray, for one, tests shot_dispatch before it
 * calls it.
 */
#include "shooter/ShooterHooks.h"

namespace fh {

std::function<void(const ShotHit&)> ShooterHooks::shot_dispatch;
std::function<void(const ShotHit&)> ShooterHooks::arrow_dispatch;
std::function<void(WeaponSet&)> ShooterHooks::weapon_set_start;

void ShooterHooks::clear() {
    shot_dispatch = nullptr;
    arrow_dispatch = nullptr;
    weapon_set_start = nullptr;
}

}  // namespace fh
