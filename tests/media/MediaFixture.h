#pragma once
// A world with the media systems attached and a fixed frame time.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/media/MediaSystems.h"

namespace fh::test {

class MediaTest : public ::testing::Test {
protected:
    static constexpr float frame_s = 0.1f;

    World world;
    MediaSystems media{world};

    template <class T>
    T& make(const std::string& name) {
        return world.create_object(name).add_component<T>();
    }

    void run(float seconds) {
        int frames = static_cast<int>(seconds / frame_s + 0.5f);
        for (int i = 0; i < frames; ++i) world.step(frame_s);
    }
};

}  // namespace fh::test
