#pragma once
// How a height-grid ground is drawn, on the same object as its TerrainCollider: coloured
// by height above the object and by slope.
//
//   {"type": "GroundLook", "low": [0.3, 0.45, 0.2], "high": [0.4, 0.42, 0.3],
//    "top": [0.95, 0.95, 1], "steep": [0.45, 0.42, 0.4],
//    "high_from": 3, "top_from": 6, "steep_from": 0.35, "skirt_depth": 0}
//
// The skirt drops the grid's edges by that many metres (an island's shore into the sea).

#include "engine/core/Component.h"

namespace fh {

class GroundLook : public Component {
    FH_COMPONENT(GroundLook)
public:
    Color low{0.33f, 0.45f, 0.22f, 1};    // authored; the low ground
    Color high{0.42f, 0.44f, 0.3f, 1};    // authored; from high_from up
    Color top{0.92f, 0.93f, 0.96f, 1};    // authored; from top_from up
    Color steep{0.45f, 0.42f, 0.38f, 1};  // authored; slopes past steep_from
    float high_from = 4;                  // authored; m above the object
    float top_from = 100;                 // authored; m above the object
    float steep_from = 0.35f;             // authored; 1 − the normal's up part
    float skirt_depth = 0;                // authored; m
};

}  // namespace fh
