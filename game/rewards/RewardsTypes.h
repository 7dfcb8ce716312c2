#pragma once

namespace fh {
// Adds the calendar, the settings and the share scripts to the type registry.
void register_rewards_types();
}  // namespace fh
