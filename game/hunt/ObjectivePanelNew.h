#pragma once
// Holds the objective panel, its camera and the game canvas for scenes that bind to it;
// its operation and hooks do nothing.

#include "engine/core/Script.h"

namespace fh {

class ObjectivePanelNew : public Script {
    FH_COMPONENT(ObjectivePanelNew)
public:
    ObjectRef objectivePanel;
    ObjectRef ObjectiveCamera;
    ObjectRef GameCanves;

    void ActivePanel() {}
};

}  // namespace fh
