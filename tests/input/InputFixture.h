#pragma once
// A scene set whose input comes from a script.

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"

namespace fh::test {

struct InputFixture : testing::Test {
    InputFixture() { world.add_system(&input); }
    ~InputFixture() override { world.remove_system(&input); }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.step(1.0f / 60);
    }

    World world;
    ScriptedInput scripted;
    InputSystem input{&scripted};
};

}  // namespace fh::test
