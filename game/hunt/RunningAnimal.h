#pragma once
// What a footstep trigger under a dinosaur needs of it: whether it runs. The attacking
// dinosaur's script derives from this as well as from Script; the trigger finds it on
// the root of its hierarchy rather than by type and field name.

namespace fh {

class SceneObject;

class RunningAnimal {
public:
    virtual ~RunningAnimal() = default;
    virtual bool is_running() const = 0;  // IsRuning

    // The first component on the object that is one, or null.
    static const RunningAnimal* of(const SceneObject& animal);
};

}  // namespace fh
