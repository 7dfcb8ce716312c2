#pragma once
// Where a widget is on the screen as one point, and moving it there: what a script that
// glides a marker between buttons needs.
//
//   if (auto at = fh::widget_point(button)) fh::move_widget_to(marker, *at);
//
// A widget's point is its rect's pivot (the middle unless authored), in screen pixels
// from the bottom-left corner, as of the last layout and any moves since.

#include <optional>

#include "engine/core/Math.h"

namespace fh {

class SceneObject;

// Its own ScreenRect's pivot, or the middle of the rect it takes from its parents;
// nothing when it lies under no canvas.
std::optional<Vec2> widget_point(const SceneObject& o);

// Shifts its ScreenRect's offsets so that its pivot lies at the point, and its resolved
// rect with them at once. False (nothing moves) without a ScreenRect on the object.
bool move_widget_to(SceneObject& o, Vec2 point);

}  // namespace fh
