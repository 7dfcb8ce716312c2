#pragma once
// Draws the interface over the scene through Dear ImGui's draw lists, reading only the
// scene and the resolved layout: every canvas in sort order, its widgets in hierarchy
// order (later on top) at their rects: images with their sprites, fills and tints,
// buttons in their normal, pressed and disabled looks, sliders and scrollbars, texts in
// DejaVu Sans with their size, alignment, wrapping and best fit, all at their canvas
// groups' alpha. Then floating world texts, the screen textures and texts (crosshair,
// hit marker, pain, fade, vitals) at their viewport places, and the house-ad screen.
//
// Behind F1, a debug list of every widget with its path; off by default. Its presses
// come back through apply(), between frames.

#include <functional>
#include <vector>

#include "engine/core/World.h"
#include "engine/services/HouseAdScreen.h"
#include "app/desktop/SpriteBook.h"
#include "engine/ui/ScreenLayout.h"


namespace fh {

class Text;

class WidgetOverlay {
public:
    // Inside an ImGui context, before its first frame: loads the fonts.
    WidgetOverlay();

    // Inside an ImGui frame. width and height: the window's size in pixels.
    void build(World& world, const ScreenLayout& layout, HouseAdScreen* ads, int width, int height, bool had_camera);
    // Runs what the player pressed in the frame just built. `watch`, when given, hears each
    // press as the console line that does the same ("" when none does), before and after it.
    using PressWatch = std::function<void(const std::string& line, bool done)>;
    void apply(const PressWatch& watch = {});

    // The house ad's close control, when a touch or click lands on it; true when it did.
    bool press_ad_close(HouseAdScreen& ads, Vec2 screen_position);

    bool debug_list() const { return debug_list_; }
    void toggle_debug_list() { debug_list_ = !debug_list_; }

private:
    void draw_tree(ImDrawList& dl, SceneObject& o, const PixelRect& parent, float alpha, float scale);
    void draw_text(ImDrawList& dl, const Text& t, float x0, float y0, float x1, float y1, float scale, float alpha);
    void draw_world_texts(ImDrawList& dl, World& world);
    void draw_screen_elements(ImDrawList& dl, World& world);
    void draw_ads(ImDrawList& dl, HouseAdScreen& ads);
    void build_debug_list(World& world, bool had_camera);
    ImFont* font(bool bold, float size_px) const;

    struct Press {
        std::string line;
        std::function<void()> run;
    };
    std::vector<Press> pending_;
    ImFont* fonts_[2][2] = {};  // [bold][large]
    RoundShapes round_;
    bool debug_list_ = false;
    SpriteBox ad_close_;  // where the ad's close control was drawn
    float width_ = 0, height_ = 0;
};

}  // namespace fh
