#pragma once
// Marks a subtree that never moves (rocks, trees, the camp): its renderers are drawn
// from one baked batch instead of one by one.
//
//   {"name": "Scenery", "components": [{"type": "StaticScenery"}], "children": [...]}

#include "engine/core/Component.h"

namespace fh {

class StaticScenery : public Component {
    FH_COMPONENT(StaticScenery)
};

}  // namespace fh
