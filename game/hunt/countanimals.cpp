/*
 * Publishes itself and takes a single count of its object's children on creation; later additions
 * or removals leave childs as it was.
 */
#include "game/hunt/countanimals.h"

#include "engine/core/SceneObject.h"

namespace fh {

Ref<countanimals> countanimals::instance;

const TypeInfo& countanimals::static_type() {
    return define_type<countanimals>("countanimals", [](auto& t) {
        t.template base<Script>();
        t.static_field("instance", &countanimals::instance);
        t.field("childs", &countanimals::childs);
    });
}

void countanimals::on_create() {
    instance = this;
    childs = static_cast<int>(transform().child_count());
}

}  // namespace fh
