#pragma once
// Console commands that read where things are and what the scenery shows:
//   where PATH         prints "PATH at (X, Y, Z) angles (PITCH, YAW, ROLL)", world space
//   clip PATH          prints the clip player's clip and time, "PATH clip = \"Tour\" at 1.5"
//                      or "PATH clip = none"
//   texture PATH       prints the renderer's "_MainTex" offset, "PATH texture offset = (0, 0.5)"

namespace fh {
class Console;
void add_scenery_commands(Console& console);
}  // namespace fh
