/*
 * Finds the looks by dynamic cast, so components that are not an InfraredLook are passed over.
 */
#include "game/hunt/InfraredLook.h"

#include "engine/core/SceneObject.h"

namespace fh {

void InfraredLook::switch_all(SceneObject& object, bool infrared) {
    for (const auto& c : object.components())
        if (auto* look = dynamic_cast<InfraredLook*>(c.get())) infrared ? look->show_infrared() : look->show_original();
}

}  // namespace fh
