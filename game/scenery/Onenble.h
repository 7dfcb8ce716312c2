#pragma once
// Switches an object on as soon as this one is made (a group authored off for the
// editor's sake).
//
//   {"type": "Onenble", "AllGameObject": "/Props"}

#include "engine/core/Script.h"

namespace fh {

class Onenble : public Script {
    FH_COMPONENT(Onenble)
public:
    ObjectRef AllGameObject;  // editor-set

    void on_create() override;
};

}  // namespace fh
