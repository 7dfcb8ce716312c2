#pragma once

namespace fh {
// Makes the wildlife's scripts known to the loader and the console, and puts the shot
// dispatch into the shooter framework's hit test.
void register_wildlife_types();
}  // namespace fh
