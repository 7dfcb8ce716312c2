/*
 * Activates the referenced object in the creation hook, without waiting for start; a reference
 * that resolves to nothing is skipped.
 */
#include "game/scenery/Onenble.h"

#include "engine/core/SceneObject.h"

namespace fh {

const TypeInfo& Onenble::static_type() {
    return define_type<Onenble>("Onenble", [](auto& t) {
        t.template base<Script>();
        t.field("AllGameObject", &Onenble::AllGameObject);
    });
}

void Onenble::on_create() {
    if (SceneObject* o = AllGameObject.get()) o->set_active(true);
}

}  // namespace fh
