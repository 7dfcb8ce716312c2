/*
 * Makes AdsManager known to the global TypeRegistry.
 */
#include "game/ads/AdsTypes.h"

#include "game/ads/AdsManager.h"

namespace fh {

void register_ads_types() { TypeRegistry::global().add<AdsManager>(); }

}  // namespace fh
