#pragma once
// A scrollbar: a position from 0 (start) to 1 (end).

#include "engine/core/Component.h"

namespace fh {

class Scrollbar : public Component {
    FH_COMPONENT(Scrollbar)
public:
    float value() const { return value_; }
    void set_value(float v);  // held to 0…1; not a number leaves it as it was

private:
    float value_ = 0;  // authored "value"
};

}  // namespace fh
