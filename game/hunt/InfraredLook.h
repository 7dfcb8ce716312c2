#pragma once
// A look that the hunt's infrared view switches: the dinosaurs' scripts derive from this
// as well as from Script. The hunt and the scope switch them through it rather than by
// operation name.

namespace fh {

class SceneObject;

class InfraredLook {
public:
    virtual ~InfraredLook() = default;
    virtual void show_infrared() = 0;  // DinoInfraredImage
    virtual void show_original() = 0;  // OrignalImage

    // Switches every look on the object, in component order.
    static void switch_all(SceneObject& object, bool infrared);
};

}  // namespace fh
