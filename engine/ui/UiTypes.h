#pragma once

namespace fh {
// Adds the widget components to the type registry.
void register_ui_types();
}  // namespace fh
