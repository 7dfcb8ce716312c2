#pragma once
// The game's shot dispatch: what a shot or an arrow does to an animal, by the zone tag
// of the collider it hit. It runs inside the shooter framework's hit test, after the
// hit body was pushed and before the framework's own damage by layer; install() puts it
// in a world's hooks.
//
//   "OtherAnimal"      OtherAnimalAI on the hit object       BodyDeath()
//   "Body"             SurvivalAI on the hit object          BodyDeath()
//   "Head"             SurvivalAI on it or an ancestor       HedDeath()
//   "AttackBody"       AttackingAI on the hit object         BodyDeath(damage)
//   "AttackHead"       AttackingAI on it or an ancestor      HedDeath(damage)
//   "LungShot"         AttackingAI on it or an ancestor      LungDeath(damage)
//   "AttackHeadBeast"  AttackingBeastAI on it or an ancestor HedDeath()
//   "AttackBodyBeast"  AttackingBeastAI on it or an ancestor HitBody += 1
//
// damage is the firing weapon's damage. Arrows act on the first three tags only.

namespace fh {

struct ShotHit;
class ShooterHooks;

class ShotDispatch {
public:
    // Sets the shot and arrow hooks.
    static void install(ShooterHooks& hooks);
    static void shot(const ShotHit& hit);
    static void arrow(const ShotHit& hit);
};

}  // namespace fh
