#pragma once
// At scene start switches on one list of objects, then switches off another; an object
// in both ends switched off.
//
//   {"type": "EnableDisableGos", "EnableGos": ["/Night"], "DisableGos": ["/Day"]}

#include <vector>

#include "engine/core/Script.h"

namespace fh {

class EnableDisableGos : public Script {
    FH_COMPONENT(EnableDisableGos)
public:
    std::vector<ObjectRef> EnableGos;   // editor-set
    std::vector<ObjectRef> DisableGos;  // editor-set

    void on_start() override;
};

}  // namespace fh
