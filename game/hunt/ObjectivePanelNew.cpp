/*
 * Registers the panel script's three object references and its operation under fixed string names;
 * nothing here uses the references, and the spelling GameCanves is part of its registered name.
 */
#include "game/hunt/ObjectivePanelNew.h"

namespace fh {

const TypeInfo& ObjectivePanelNew::static_type() {
    return define_type<ObjectivePanelNew>("ObjectivePanelNew", [](auto& t) {
        t.template base<Script>();
        t.field("objectivePanel", &ObjectivePanelNew::objectivePanel);
        t.field("ObjectiveCamera", &ObjectivePanelNew::ObjectiveCamera);
        t.field("GameCanves", &ObjectivePanelNew::GameCanves);
        t.op("ActivePanel", &ObjectivePanelNew::ActivePanel);
    });
}

}  // namespace fh
