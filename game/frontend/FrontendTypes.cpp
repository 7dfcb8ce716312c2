#include "game/frontend/FrontendTypes.h"

#include "engine/core/TypeInfo.h"
#include "game/frontend/MenuManager.h"

namespace fh {

void register_frontend_types() { TypeRegistry::global().add<MenuManager>(); }

}  // namespace fh
