#pragma once
// The game's sprites and icons, drawn from shapes at run time: buttons, panels, the coin,
// the twelve guns' silhouettes and the category icons, environment cards, stage badges
// with their lock and stars, shot-kind marks, bars, the crosshair, hit marker, scope ring,
// pain vignette and fade. A sprite's name picks the drawing; a name we do not draw is a
// plain rounded block in the tint (logged once), never the name written out.

#include <imgui.h>

#include <string_view>

#include "engine/core/Math.h"

namespace fh {

struct SpriteBox {
    ImVec2 min, max;  // ImGui pixels, y down
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    ImVec2 at(float fx, float fy) const { return {min.x + fx * width(), min.y + fy * height()}; }
};

// The thumb controls, baked once into the widgets' texture (the font atlas): a big round
// control is then one textured octagon, not hundreds of thin triangles a software
// rasteriser pays for one by one. A picture (one plain, one pressed) holds the face's grey
// level (0.5 at the rim, 1 inside) in red, the light on it (a soft highlight above the
// middle and a rim line) in green, and the disc's coverage in alpha; the overlay renderer
// composes them with the control's colour in one pass.
struct RoundShapes {
    ImVec2 uv[2] = {}, pressed_uv[2] = {};
    bool ready = false;
};
// Makes room for the pictures in the atlas, builds it and draws them into its pixels; call
// before the atlas's texture is made. Not ready (the controls drawn from triangles) when
// the atlas cannot hold them.
RoundShapes bake_round_shapes(ImFontAtlas& atlas);

// Marks in a draw list around a baked control: what lies between them is drawn by the
// program that composes a picture's channels. As callbacks they do nothing.
void baked_control_begin(const ImDrawList*, const ImDrawCmd*);
void baked_control_end(const ImDrawList*, const ImDrawCmd*);

// Draws the sprite filling the box, tinted (multiplied) by the colour.
void draw_sprite(ImDrawList& dl, std::string_view name, const SpriteBox& box, Color tint,
                 const RoundShapes& round);
// The sprite's own width / height, for preserve_aspect; 0 when it has none (it stretches).
float sprite_aspect(std::string_view name);
// Gun silhouettes by gun index 0–11 (snipers 0–3, assaults 4–7, shotguns 8–11).
void draw_gun(ImDrawList& dl, int gun, const SpriteBox& box, ImU32 colour);

ImU32 to_imgui(Color c, float alpha = 1);

}  // namespace fh
