#pragma once
// Carries one drag at a time from the pointer to the receivers of the dragged widget:
// begin on a widget, moves, end. The desktop client feeds it from the pointer; the
// console's "drag" command feeds it by hand.

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/DragReceiver.h"

namespace fh {

class DragRouter {
public:
    // Each returns "" when delivered, or why nothing was (a drag in progress, nothing
    // receiving drags on the widget or its parents, no drag to move or end).
    std::string begin(SceneObject& widget, Vec2 position);
    std::string move(Vec2 position);
    std::string end(Vec2 position);

    // The object receiving the drag in progress, or null.
    SceneObject* dragging() const { return receiver_.get(); }
    // The widget the drag began on, or null.
    SceneObject* widget() const { return widget_.get(); }

private:
    enum class Phase { begin, move, end };
    static bool deliver(SceneObject& o, Phase phase, const DragEvent& e);
    static bool has_receiver(const SceneObject& o);

    ObjectRef widget_;
    ObjectRef receiver_;
    bool active_ = false;
    Vec2 last_;
};

}  // namespace fh
