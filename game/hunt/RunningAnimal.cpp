/*
 * Finds the running interface by casting each component in turn; the first match in component
 * order wins.
 */
#include "game/hunt/RunningAnimal.h"

#include "engine/core/SceneObject.h"

namespace fh {

const RunningAnimal* RunningAnimal::of(const SceneObject& animal) {
    for (const auto& c : animal.components())
        if (const auto* r = dynamic_cast<const RunningAnimal*>(c.get())) return r;
    return nullptr;
}

}  // namespace fh
