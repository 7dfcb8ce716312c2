#pragma once

namespace fh {
// Makes the shooter framework's components known to the loader and the console.
void register_shooter_types();
}  // namespace fh
