#pragma once
// The size of the picture in pixels. Headless runs keep the default; the window sets it
// from its drawable size, tests set what they need. Held by the CameraSystem.

namespace fh {

struct Screen {
    int width = 1280;
    int height = 720;

    float aspect() const { return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f; }
};

}  // namespace fh
