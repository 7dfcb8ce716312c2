#pragma once

namespace fh {
// Adds the front end's scene scripts to the type registry.
void register_frontend_types();
}  // namespace fh
