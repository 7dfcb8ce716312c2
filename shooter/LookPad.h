#pragma once
// A touch look area: a drag over this widget turns the player's view like the mouse.
//
//   {"name": "Lookpad", "components": [{"type": "Image"}, {"type": "LookPad", "pixels_per_unit": 10}]}

#include "engine/core/Script.h"
#include "engine/ui/DragReceiver.h"

namespace fh {

class PlayerInput;

class LookPad : public Script, public DragReceiver {
    FH_COMPONENT(LookPad)
public:
    Ref<PlayerInput> input;      // authored; empty: the first in the scene
    float pixels_per_unit = 10;  // authored: drag pixels per unit of look axis

    void on_drag(const DragEvent& e) override;
};

}  // namespace fh
