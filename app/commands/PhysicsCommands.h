#pragma once
// Console commands for physics:
// "raycast FROM_X FROM_Y FROM_Z DIR_X DIR_Y DIR_Z LENGTH [MASK]" prints
// "raycast = PATH at (x, y, z) distance D" for the closest collider hit (triggers are
// passed through; figures to a tenth of a millimetre), or "raycast = none". MASK is a layer mask, decimal or 0x hex; all
// layers when left out.

namespace fh {
class Console;
class PhysicsSystem;
void add_physics_commands(Console& console, PhysicsSystem& physics);
}  // namespace fh
