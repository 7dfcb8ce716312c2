#pragma once
// What the framework's pickups and the hunt need of the game's player script: the player
// script derives from this as well as from Script, and they find it on the player object.

namespace fh {

class SceneObject;

class PlayerVitals {
public:
    virtual ~PlayerVitals() = default;
    virtual void heal_player(float amount, bool hungry_thirsty) = 0;  // HealPlayer
    virtual void update_hunger(float amount) = 0;                      // UpdateHunger
    virtual void update_thirst(float amount) = 0;                      // UpdateThirst
    virtual float hit_points() const = 0;                              // hitPoints

    // The first component on the object that is one, or null.
    static PlayerVitals* of(SceneObject& player);
};

}  // namespace fh
