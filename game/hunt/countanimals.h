#pragma once
// Counts the children of its object (the animals placed under it) when created.

#include "engine/core/Script.h"

namespace fh {

class countanimals : public Script {
    FH_COMPONENT(countanimals)
public:
    static Ref<countanimals> instance;
    int childs = 0;  // direct children at creation

    void on_create() override;
};

}  // namespace fh
