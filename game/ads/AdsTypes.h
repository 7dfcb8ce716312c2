#pragma once

namespace fh {
// Adds the ad manager to the type registry.
void register_ads_types();
}  // namespace fh
