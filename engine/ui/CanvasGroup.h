#pragma once
// A transparency group: the widgets under its object are drawn at its alpha. Alpha 0
// hides them without deactivating anything.

#include "engine/core/Component.h"

namespace fh {

class CanvasGroup : public Component {
    FH_COMPONENT(CanvasGroup)
public:
    float alpha() const { return alpha_; }
    void set_alpha(float a);  // held to 0…1; not a number leaves it as it was

private:
    float alpha_ = 1;  // authored "alpha"
};

}  // namespace fh
