#pragma once
// Schedules a call of its own operation by name, the way scripts use delayed calls.

#include "engine/core/World.h"

namespace fh::demo {

class DelayedGreeter : public Script {
    FH_COMPONENT(DelayedGreeter)
public:
    float delay_s = 0.5f;               // authored
    std::string greeting = "hello";     // authored
    int greetings = 0;                  // how many times Greet ran

    void on_start() override;
    void Greet();
};

}  // namespace fh::demo
