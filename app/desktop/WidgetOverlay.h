#pragma once
// The widgets of the scene drawn through Dear ImGui. Our widget models carry no layout,
// so texts, images, buttons and sliders are listed in one panel by their object's path;
// screen textures and screen texts sit at their viewport places; the house-ad screen's
// banners and panel lie on top. The player's presses come back as Button::click(), a
// slider's new value and the ad panel's close control; they are applied after the
// overlay is built, between frames.

#include <functional>
#include <vector>

#include "engine/core/World.h"
#include "engine/services/HouseAdScreen.h"

namespace fh {

class WidgetOverlay {
public:
    // Inside an ImGui frame. width and height: the window's size in pixels.
    void build(World& world, HouseAdScreen* ads, int width, int height, bool had_camera);
    // Runs what the player pressed in the frame just built.
    void apply();

private:
    std::vector<std::function<void()>> pending_;
};

}  // namespace fh
