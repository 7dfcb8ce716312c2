#pragma once
// A group over the widgets under its object: they are drawn at its alpha (alpha 0 hides
// them without deactivating anything), and with interactable or blocks_touches off none
// of them can be pressed, by touch, pointer or console; touches pass through to what
// lies below.

#include "engine/core/Component.h"

namespace fh {

class CanvasGroup : public Component {
    FH_COMPONENT(CanvasGroup)
public:
    bool interactable = true;    // authored
    bool blocks_touches = true;  // authored: off lets touches through to what lies below

    float alpha() const { return alpha_; }
    void set_alpha(float a);  // held to 0…1; not a number leaves it as it was

    // Whether the enabled groups on the object and its parents all let its widgets be used.
    static bool allows_interaction(const SceneObject& o);
    // The product of the enabled groups' alphas on the object and its parents.
    static float alpha_of(const SceneObject& o);

private:
    float alpha_ = 1;  // authored "alpha"
};

}  // namespace fh
