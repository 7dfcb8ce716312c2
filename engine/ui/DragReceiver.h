#pragma once
// What a script on a widget implements to receive drags of that widget:
//
//   class ScopeKnob : public fh::Script, public fh::DragReceiver {
//       void on_drag_begin(const fh::DragEvent& e) override { start_y = e.position.y; }
//       void on_drag(const fh::DragEvent& e) override { ... e.position.y ... }
//   };
//
// A drag goes to every enabled receiver on the dragged widget's object; when that object
// has none, to the nearest parent that has one. The position is the pointer's, in pixels
// from the bottom-left corner; for a drag made with a finger it is that touch's position.

#include "engine/core/Math.h"

namespace fh {

struct DragEvent {
    Vec2 position;  // pixels from the bottom-left corner
    Vec2 delta;     // since the previous event of this drag, pixels
};

class DragReceiver {
public:
    virtual ~DragReceiver() = default;
    virtual void on_drag_begin(const DragEvent&) {}
    virtual void on_drag(const DragEvent&) {}
    virtual void on_drag_end(const DragEvent&) {}
};

}  // namespace fh
