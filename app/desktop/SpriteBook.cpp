/*
 * Draws the interface's pictures from code, with no image files: draw_sprite picks a drawing by
 * the sprite's name and builds it from ImGui shapes inside the given box, coloured by the tint.
 * Most shapes are laid out in fractions of the box or of the largest circle that fits it, so they
 * scale with it. Large thumb controls have a shortcut: bake_round_shapes paints them once into the
 * font atlas, and round_button then draws them as one textured octagon, or from triangles when the
 * bake failed or the control is small.
 */
#include "app/desktop/SpriteBook.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>
#include <string>

#include "engine/core/Log.h"

namespace fh {

namespace {

constexpr float pi = 3.14159265f;

Color mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
// Darkens the colour but keeps alpha, so a faded control's rim fades with it.
Color shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// substr stops at the end of a shorter s, so a name shorter than the prefix simply compares
// unequal.
bool starts_with(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// "thumb_7" → 7; -1 when the name has no number after the prefix.
int number_after(std::string_view name, std::string_view prefix) {
    if (!starts_with(name, prefix)) return -1;
    int n = -1;
    auto tail = name.substr(prefix.size());
    auto r = std::from_chars(tail.data(), tail.data() + tail.size(), n);
    // The number must fill the whole tail: "thumb_7b", "thumb_" and a number too big for int all
    // give -1. A minus sign is accepted, so callers test for >= 0.
    return r.ec == std::errc() && r.ptr == tail.data() + tail.size() ? n : -1;
}

// Corners are fractions of the box, not pixels; the rounding is in pixels.
void rect(ImDrawList& dl, const SpriteBox& b, float x0, float y0, float x1, float y1, ImU32 c, float round = 0) {
    dl.AddRectFilled(b.at(x0, y0), b.at(x1, y1), c, round);
}

// The largest circle that fits the box, so round sprites stay round in an oblong one.
float radius_of(const SpriteBox& b) { return std::min(b.width(), b.height()) * 0.5f; }
ImVec2 centre_of(const SpriteBox& b) { return b.at(0.5f, 0.5f); }

void button(ImDrawList& dl, const SpriteBox& b, Color tint, bool pressed) {
    // Three tenths of the height, but at most 18 pixels: a button 40 high gets 12, one 60 or
    // higher gets 18.
    const float round = std::min(b.height() * 0.3f, 18.0f);
    // An untinted button is the game's orange; a tinted one takes the tint as its colour.
    const bool untinted = tint.r > 0.99f && tint.g > 0.99f && tint.b > 0.99f;
    const Color own = untinted ? Color{0.97f, 0.6f, 0.14f, tint.a} : tint;
    const Color base = pressed ? shade(own, 0.8f) : own;
    dl.AddRectFilled(b.min, b.max, to_imgui(shade(base, 0.55f)), round);  // rim
    // The rim shows as a lip under the face. Pressing moves the face's top inset from 2 to 4 and
    // its bottom inset from 5 to 2, so the face seems to sink.
    const ImVec2 inset{2, pressed ? 4.0f : 2.0f};
    dl.AddRectFilled({b.min.x + inset.x, b.min.y + inset.y}, {b.max.x - inset.x, b.max.y - (pressed ? 2 : 5)},
                     to_imgui(base), round);
    if (!pressed)  // a lit upper half
        dl.AddRectFilled({b.min.x + 4, b.min.y + 4}, {b.max.x - 4, b.min.y + b.height() * 0.45f},
                         to_imgui({1, 1, 1, 0.18f * tint.a}), round);
}

// The baked shapes' size in atlas texels: big enough that the largest thumb control is
// barely magnified, its edges a one-texel ramp.
constexpr int baked_radius = 64;
// Below this radius a baked control would be shrunk so far its edges shimmer, and the
// triangles are few anyway.
constexpr float baked_from_radius = 24;

// The baked picture on an octagon round the circle: the square's corners, clear in the
// picture, would still be paid for pixel by pixel.
void baked_octagon(ImDrawList& dl, ImVec2 c, float r, const ImVec2 uv[2], ImU32 colour) {
    const ImTextureID texture = ImGui::GetIO().Fonts->TexID;
    // The baked shapes live in the font atlas, so that texture must be current for these vertices.
    // The pop at the end restores whatever was in use before.
    dl.PushTextureID(texture);
    // Six triangles of three indices, over eight vertices. The counts must match the writes below
    // exactly, as ImGui has already grown its buffers by them.
    dl.PrimReserve(18, 8);
    // Read after PrimReserve, which may restart the vertex numbering, and before the writes, which
    // advance it.
    const ImDrawIdx first = static_cast<ImDrawIdx>(dl._VtxCurrentIdx);
    constexpr float side = 0.41421356f;  // tan 22.5°: the corners sit on the square's edges
    // Corners go round in order, in units of the radius. The octagon touches the circle on all
    // eight sides and covers about 3.31 r² where the full square would cover 4 r².
    const float corners[8][2] = {{1, -side}, {1, side}, {side, 1}, {-side, 1}, {-1, side}, {-1, -side}, {-side, -1}, {side, -1}};
    // Maps -1..1 onto the picture: -1 lands on uv[0], 0 halfway and 1 on uv[1].
    for (const auto& k : corners)
        dl.PrimWriteVtx({c.x + k[0] * r, c.y + k[1] * r},
                        {uv[0].x + (uv[1].x - uv[0].x) * (k[0] + 1) * 0.5f, uv[0].y + (uv[1].y - uv[0].y) * (k[1] + 1) * 0.5f},
                        colour);
    // A fan from the first corner: (0,1,2), (0,2,3) and so on to (0,6,7).
    for (int t = 1; t < 7; ++t) {
        dl.PrimWriteIdx(first);
        dl.PrimWriteIdx(static_cast<ImDrawIdx>(first + t));
        dl.PrimWriteIdx(static_cast<ImDrawIdx>(first + t + 1));
    }
    dl.PopTextureID();
}

// A thumb control: a disc with a lit rim, the tint its colour.
void round_button(ImDrawList& dl, const SpriteBox& b, Color tint, bool pressed, const RoundShapes& round) {
    const ImVec2 c = b.at(0.5f, 0.5f);
    const float r = std::min(b.width(), b.height()) * 0.5f;
    const bool untinted = tint.r > 0.99f && tint.g > 0.99f && tint.b > 0.99f;
    const Color own = untinted ? Color{0.97f, 0.6f, 0.14f, tint.a} : tint;
    const Color base = pressed ? shade(own, 0.7f) : own;
    // Needs both a successful bake and a radius of at least 24; otherwise the same look is built
    // from the discs below.
    if (round.ready && r >= baked_from_radius) {
        // One draw: the renderer lays the light over the face and its rim in the colour.
        dl.AddCallback(baked_control_begin, nullptr);
        // The callbacks must stay directly around this call, since their place in the draw list
        // marks which triangles are the baked control. The colour passed is the face's; the
        // half-dark rim comes from the picture.
        baked_octagon(dl, c, r, pressed ? round.pressed_uv : round.uv, to_imgui(base));
        dl.AddCallback(baked_control_end, nullptr);
        return;
    }
    dl.AddCircleFilled(c, r, to_imgui(shade(base, 0.5f)), 48);
    // The face leaves a rim of 8% of the radius, or 10% when pressed. bake_round_shapes uses the
    // same fractions, so a change here must be made there too.
    dl.AddCircleFilled(c, r * (pressed ? 0.9f : 0.92f), to_imgui(base), 48);
    // The highlight is centred a quarter radius above the middle and reaches 0.25 + 0.6 = 0.85 of
    // the radius, which keeps it inside the face.
    if (!pressed) dl.AddCircleFilled({c.x, c.y - r * 0.25f}, r * 0.6f, to_imgui({1, 1, 1, 0.12f * tint.a}), 40);
    dl.AddCircle(c, r * 0.96f, to_imgui({1, 1, 1, (pressed ? 0.7f : 0.35f) * tint.a}), 48, std::max(2.0f, r * 0.04f));
}

void card(ImDrawList& dl, const SpriteBox& b, Color tint, bool selected) {
    const float round = std::min(b.height() * 0.12f, 14.0f);
    dl.AddRectFilled(b.min, b.max, to_imgui(mul({0.16f, 0.2f, 0.24f, 0.92f}, tint)), round);
    // The four colours go clockwise from the upper left, so the sheen is strongest along the top
    // and gone by half height.
    dl.AddRectFilledMultiColor({b.min.x + 3, b.min.y + 3}, {b.max.x - 3, b.min.y + b.height() * 0.5f},
                               to_imgui({1, 1, 1, 0.08f}), to_imgui({1, 1, 1, 0.08f}), to_imgui({1, 1, 1, 0}),
                               to_imgui({1, 1, 1, 0}));
    dl.AddRect(b.min, b.max, selected ? to_imgui({1, 0.78f, 0.2f, tint.a}) : to_imgui({1, 1, 1, 0.25f * tint.a}), round,
               0, selected ? 4.0f : 1.5f);
}

void check_mark(ImDrawList& dl, const SpriteBox& b, ImU32 c, float thickness) {
    // Screen y grows downwards, so the middle point, at 0.72, is the low elbow of the tick.
    const ImVec2 pts[3] = {b.at(0.22f, 0.52f), b.at(0.42f, 0.72f), b.at(0.78f, 0.3f)};
    dl.AddPolyline(pts, 3, c, 0, thickness);
}

void star(ImDrawList& dl, ImVec2 c, float r, ImU32 col) {
    ImVec2 outer[5], inner[5];
    for (int k = 0; k < 5; ++k) {
        // Starts at minus a quarter turn, which is straight up on screen, so one tip points to the
        // top. The inner points lie 36 degrees on, midway between tips.
        const float a = -pi / 2 + static_cast<float>(k) * 2 * pi / 5;
        outer[k] = {c.x + r * std::cos(a), c.y + r * std::sin(a)};
        const float ai = a + pi / 5;
        inner[k] = {c.x + r * 0.42f * std::cos(ai), c.y + r * 0.42f * std::sin(ai)};
    }
    // A star is not convex and cannot go to the convex fill in one piece, so the inner pentagon is
    // filled first and the five points are added as triangles.
    dl.AddConvexPolyFilled(inner, 5, col);
    // (k + 4) % 5 is the inner point before tip k; for k = 0 it wraps round to 4.
    for (int k = 0; k < 5; ++k) dl.AddTriangleFilled(outer[k], inner[k], inner[(k + 4) % 5], col);
}

void lock(ImDrawList& dl, const SpriteBox& b, ImU32 c) {
    const float w = b.width(), h = b.height();
    const float t = std::max(2.0f, std::min(w, h) * 0.1f);
    // From pi to 2 pi is the upper half of the circle on screen. In a square box the arc's ends
    // lie at 0.5 - 0.22 = 0.28 and 0.72, where the two legs carry on downwards.
    dl.PathArcTo(b.at(0.5f, 0.42f), std::min(w, h) * 0.22f, pi, 2 * pi, 16);
    dl.PathStroke(c, 0, t);
    dl.AddLine(b.at(0.28f, 0.42f), b.at(0.28f, 0.5f), c, t);
    dl.AddLine(b.at(0.72f, 0.42f), b.at(0.72f, 0.5f), c, t);
    // The body starts at 0.48, a little above the legs' ends at 0.5, so no gap shows between them.
    rect(dl, b, 0.2f, 0.48f, 0.8f, 0.88f, c, std::min(w, h) * 0.08f);
    dl.AddCircleFilled(b.at(0.5f, 0.64f), std::min(w, h) * 0.06f, IM_COL32(0, 0, 0, 160));
}

void coin(ImDrawList& dl, const SpriteBox& b, Color tint) {
    const ImVec2 c = centre_of(b);
    const float r = radius_of(b);
    // Layers from the outside in: a dark rim, a bright face at 0.84 of the radius, an engraved
    // ring and a star.
    dl.AddCircleFilled(c, r, to_imgui(mul({0.72f, 0.5f, 0.05f, 1}, tint)), 32);
    dl.AddCircleFilled(c, r * 0.84f, to_imgui(mul({1, 0.8f, 0.2f, 1}, tint)), 32);
    dl.AddCircle(c, r * 0.66f, to_imgui(mul({0.8f, 0.55f, 0.05f, 1}, tint)), 32, std::max(1.5f, r * 0.08f));
    star(dl, c, r * 0.45f, to_imgui(mul({0.85f, 0.6f, 0.08f, 1}, tint)));
}

// Environment cards: a little landscape each; "_off" dims it.
void environment(ImDrawList& dl, const SpriteBox& b, std::string_view which, bool on, Color tint) {
    const float round = std::min(b.height() * 0.08f, 12.0f);
    // Some scenery reaches past the box on purpose, such as the mountain's feet at -0.1 and 1.1
    // and the island's centre at 1.05, and is cut off here. Every push needs the pop below.
    dl.PushClipRect(b.min, b.max, true);
    auto c = [&](Color col) { return to_imgui(mul(col, tint)); };
    if (which == "mountain") {
        dl.AddRectFilledMultiColor(b.min, b.max, c({0.45f, 0.65f, 0.9f, 1}), c({0.45f, 0.65f, 0.9f, 1}),
                                   c({0.8f, 0.88f, 0.95f, 1}), c({0.8f, 0.88f, 0.95f, 1}));
        dl.AddTriangleFilled(b.at(-0.1f, 1), b.at(0.35f, 0.25f), b.at(0.8f, 1), c({0.38f, 0.4f, 0.45f, 1}));
        dl.AddTriangleFilled(b.at(0.35f, 1), b.at(0.72f, 0.38f), b.at(1.1f, 1), c({0.3f, 0.32f, 0.37f, 1}));
        // The snow caps follow the slopes. The left side falls from (0.35, 0.25) to (-0.1, 1), so
        // at 0.38 it has moved 0.45 * 0.13 / 0.75, about 0.08, to x = 0.27.
        dl.AddTriangleFilled(b.at(0.35f, 0.25f), b.at(0.27f, 0.38f), b.at(0.43f, 0.38f), c({0.97f, 0.97f, 1, 1}));
        dl.AddTriangleFilled(b.at(0.72f, 0.38f), b.at(0.66f, 0.48f), b.at(0.78f, 0.48f), c({0.97f, 0.97f, 1, 1}));
        rect(dl, b, 0, 0.88f, 1, 1, c({0.3f, 0.5f, 0.25f, 1}));
    } else if (which == "forest") {
        dl.AddRectFilledMultiColor(b.min, b.max, c({0.55f, 0.75f, 0.6f, 1}), c({0.55f, 0.75f, 0.6f, 1}),
                                   c({0.75f, 0.85f, 0.7f, 1}), c({0.75f, 0.85f, 0.7f, 1}));
        rect(dl, b, 0, 0.82f, 1, 1, c({0.2f, 0.4f, 0.15f, 1}));
        const float xs[5] = {0.12f, 0.32f, 0.52f, 0.72f, 0.9f};
        const float hs[5] = {0.45f, 0.3f, 0.4f, 0.25f, 0.42f};
        for (int i = 0; i < 5; ++i) {
            // The trunk goes first and starts at 0.75, so the crown, whose foot is at 0.8, covers
            // its top.
            rect(dl, b, xs[i] - 0.02f, 0.75f, xs[i] + 0.02f, 0.9f, c({0.35f, 0.22f, 0.1f, 1}));
            dl.AddTriangleFilled(b.at(xs[i] - 0.1f, 0.8f), b.at(xs[i], hs[i]), b.at(xs[i] + 0.1f, 0.8f),
                                 c({0.1f, 0.35f + 0.04f * static_cast<float>(i % 2), 0.12f, 1}));
        }
    } else {  // island
        // Also the picture for any name that is neither mountain nor forest.
        dl.AddRectFilledMultiColor(b.min, b.max, c({0.4f, 0.7f, 0.95f, 1}), c({0.4f, 0.7f, 0.95f, 1}),
                                   c({0.1f, 0.45f, 0.75f, 1}), c({0.1f, 0.45f, 0.75f, 1}));
        rect(dl, b, 0, 0.6f, 1, 1, c({0.08f, 0.4f, 0.7f, 1}));
        // The upper half of a circle centred just below the box; only its cap shows, as a beach.
        dl.PathArcTo(b.at(0.5f, 1.05f), b.width() * 0.42f, pi, 2 * pi, 24);
        dl.PathFillConvex(c({0.93f, 0.85f, 0.55f, 1}));
        dl.AddBezierCubic(b.at(0.55f, 0.85f), b.at(0.52f, 0.6f), b.at(0.5f, 0.45f), b.at(0.58f, 0.3f),
                          c({0.45f, 0.3f, 0.12f, 1}), std::max(2.0f, b.width() * 0.03f));
        // Palm fronds from the top of the trunk. The sine is flattened to 0.6 and a quarter length
        // is added downwards, so they droop: the one at -2.6 ends about 0.06 lengths above the
        // trunk's top, the one at 0.1 about 0.31 below.
        for (float a : {-2.6f, -2.0f, -1.2f, -0.5f, 0.1f}) {
            const ImVec2 top = b.at(0.58f, 0.3f);
            const float len = b.width() * 0.18f;
            dl.AddLine(top, {top.x + len * std::cos(a), top.y + len * std::sin(a) * 0.6f + len * 0.25f},
                       c({0.15f, 0.55f, 0.2f, 1}), std::max(2.0f, b.width() * 0.035f));
        }
        dl.AddCircleFilled(b.at(0.82f, 0.18f), b.height() * 0.08f, c({1, 0.92f, 0.5f, 1}), 20);
    }
    // Popped before the frame is drawn, so the clip does not cut away the outer part of its thick
    // line.
    dl.PopClipRect();
    if (!on) dl.AddRectFilled(b.min, b.max, IM_COL32(10, 10, 20, 120), round);
    dl.AddRect(b.min, b.max, on ? to_imgui({1, 0.8f, 0.2f, tint.a}) : to_imgui({1, 1, 1, 0.35f * tint.a}), round, 0,
               on ? 5.0f : 2.0f);
}

void scope_view(ImDrawList& dl, const SpriteBox& b, Color tint) {
    const ImVec2 c = centre_of(b);
    const float r = radius_of(b) * 0.92f;
    const ImU32 black = to_imgui(mul({0, 0, 0, 1}, tint));
    // Black outside the lens: a thick ring, then the sides beyond it.
    dl.AddCircle(c, r * 1.5f, black, 64, r);
    dl.AddRectFilled(b.min, {c.x - r * 1.9f, b.max.y}, black);
    dl.AddRectFilled({c.x + r * 1.9f, b.min.y}, b.max, black);
    dl.AddRectFilled(b.min, {b.max.x, c.y - r * 1.9f}, black);
    dl.AddRectFilled({b.min.x, c.y + r * 1.9f}, b.max, black);
    const ImU32 line = to_imgui(mul({0.05f, 0.05f, 0.05f, 0.9f}, tint));
    dl.AddLine({c.x - r, c.y}, {c.x + r, c.y}, line, 1.5f);
    dl.AddLine({c.x, c.y - r}, {c.x, c.y + r}, line, 1.5f);
    // Thick posts from the left, the right and below stop at 0.15 of the radius from the centre.
    // The upper arm stays thin.
    dl.AddLine({c.x - r, c.y}, {c.x - r * 0.15f, c.y}, line, 4);
    dl.AddLine({c.x + r * 0.15f, c.y}, {c.x + r, c.y}, line, 4);
    dl.AddLine({c.x, c.y + r * 0.15f}, {c.x, c.y + r}, line, 4);
    // Dots at steps of 0.03 of the radius, out to 0.12, so they stay within the gap between the
    // posts. The centre is left out to keep the aiming point clear.
    for (int k = -4; k <= 4; ++k)
        if (k != 0) dl.AddCircleFilled({c.x + static_cast<float>(k) * r * 0.03f, c.y}, 2.0f, line);
    dl.AddCircle(c, r, to_imgui({0.1f, 0.1f, 0.1f, tint.a}), 64, 3);
}

void vignette(ImDrawList& dl, const SpriteBox& b, Color tint) {
    // The clear end keeps its red and has only its alpha at zero, so the fade stays red all the
    // way instead of turning grey.
    const ImU32 edge = to_imgui(mul({0.75f, 0.02f, 0.02f, 0.85f}, tint)), clear = to_imgui({tint.r, 0, 0, 0});
    const float dx = b.width() * 0.22f, dy = b.height() * 0.25f;
    // Four strips, each fading inwards from one edge. They overlap in the corners, which makes
    // those darker.
    dl.AddRectFilledMultiColor(b.min, {b.min.x + dx, b.max.y}, edge, clear, clear, edge);
    dl.AddRectFilledMultiColor({b.max.x - dx, b.min.y}, b.max, clear, edge, edge, clear);
    dl.AddRectFilledMultiColor(b.min, {b.max.x, b.min.y + dy}, edge, edge, clear, clear);
    dl.AddRectFilledMultiColor({b.min.x, b.max.y - dy}, b.max, clear, clear, edge, edge);
}

void crosshair(ImDrawList& dl, const SpriteBox& b, ImU32 c) {
    const ImVec2 m = centre_of(b);
    // The arms leave the middle 30% of the radius open on each side for the dot.
    const float r = radius_of(b), gap = r * 0.3f, t = std::max(2.0f, r * 0.12f);
    dl.AddLine({m.x - r, m.y}, {m.x - gap, m.y}, c, t);
    dl.AddLine({m.x + gap, m.y}, {m.x + r, m.y}, c, t);
    dl.AddLine({m.x, m.y - r}, {m.x, m.y - gap}, c, t);
    dl.AddLine({m.x, m.y + gap}, {m.x, m.y + r}, c, t);
    dl.AddCircleFilled(m, t * 0.6f, c);
}

void hit_marker(ImDrawList& dl, const SpriteBox& b, ImU32 c) {
    const ImVec2 m = centre_of(b);
    // The offsets apply to x and y alike, so the strokes run along the diagonals, from 0.35 r on
    // each axis out to the corners of the square around the circle.
    const float r = radius_of(b), g = r * 0.35f, t = std::max(2.0f, r * 0.12f);
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f}) dl.AddLine({m.x + sx * g, m.y + sy * g}, {m.x + sx * r, m.y + sy * r}, c, t);
}

void banner(ImDrawList& dl, const SpriteBox& b, ImU32 c) {
    // Each end is cut in by 35% of the height. The body stops there, and two triangles at each end
    // fill the corners, leaving a V-shaped notch whose point is at half height.
    const float n = b.height() * 0.35f;
    const ImVec2 body[4] = {{b.min.x + n, b.min.y}, {b.max.x - n, b.min.y}, {b.max.x - n, b.max.y}, {b.min.x + n, b.max.y}};
    dl.AddConvexPolyFilled(body, 4, c);
    dl.AddTriangleFilled({b.min.x, b.min.y}, {b.min.x + n, b.min.y}, {b.min.x + n, b.at(0, 0.5f).y}, c);
    dl.AddTriangleFilled({b.min.x, b.max.y}, {b.min.x + n, b.at(0, 0.5f).y}, {b.min.x + n, b.max.y}, c);
    dl.AddTriangleFilled({b.max.x, b.min.y}, {b.max.x - n, b.at(0, 0.5f).y}, {b.max.x - n, b.min.y}, c);
    dl.AddTriangleFilled({b.max.x, b.max.y}, {b.max.x - n, b.max.y}, {b.max.x - n, b.at(0, 0.5f).y}, c);
}

// A shot-kind mark: a disc with a little figure of the zone and a tick.
void shot_mark(ImDrawList& dl, const SpriteBox& b, std::string_view zone, Color tint) {
    const ImVec2 c = centre_of(b);
    const float r = radius_of(b);
    dl.AddCircleFilled(c, r, to_imgui(mul({0.12f, 0.55f, 0.2f, 1}, tint)), 32);
    dl.AddCircle(c, r, to_imgui(mul({1, 1, 1, 0.8f}, tint)), 32, std::max(1.5f, r * 0.08f));
    const ImU32 w = to_imgui(mul({1, 1, 1, 0.35f}, tint));
    // A zone other than head or lung gets the upright block. The tick is drawn last so that it
    // stays on top.
    if (zone == "head") dl.AddCircleFilled(c, r * 0.45f, w, 24);
    else if (zone == "lung") {
        dl.AddCircleFilled({c.x - r * 0.25f, c.y}, r * 0.3f, w, 20);
        dl.AddCircleFilled({c.x + r * 0.25f, c.y}, r * 0.3f, w, 20);
    } else dl.AddRectFilled({c.x - r * 0.3f, c.y - r * 0.45f}, {c.x + r * 0.3f, c.y + r * 0.45f}, w, r * 0.1f);
    check_mark(dl, b, to_imgui(mul({1, 1, 1, 1}, tint)), std::max(2.5f, r * 0.18f));
}

std::set<std::string, std::less<>>& unknown_logged() {
    // Lives as long as the program and keeps one entry per unknown name. std::less<> lets a
    // string_view be looked up without building a string.
    static std::set<std::string, std::less<>> names;
    return names;
}

}  // namespace

ImU32 to_imgui(Color c, float alpha) {
    // Clamps first, so a tint above 1 saturates instead of wrapping round, then adds a half to
    // round to nearest: 0.5 becomes 128.
    auto byte = [](float v) { return static_cast<unsigned>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a * alpha));
}

void draw_gun(ImDrawList& dl, int gun, const SpriteBox& b, ImU32 col) {
    // Numbers outside 0 to 11 draw nothing at all.
    if (gun < 0 || gun > 11) return;
    // Four guns to a family: gun 6 is family 1, variant 2. Within a family the variant changes
    // lengths and adds parts.
    const int family = gun / 4, v = gun % 4;
    const float fv = static_cast<float>(v);
    // In a box 1 wide, 0.4 high, centred: the muzzle points right.
    const float bh = std::min(b.height(), b.width() * 0.4f), bw = bh / 0.4f;
    // Fits the 1 by 0.4 shape without stretching it: a box of 200 by 100 gives 200 by 80, one of
    // 100 by 20 gives 50 by 20. The rest is laid out in fractions of this inner box.
    const SpriteBox g{{b.at(0.5f, 0.5f).x - bw * 0.5f, b.at(0.5f, 0.5f).y - bh * 0.5f},
                      {b.at(0.5f, 0.5f).x + bw * 0.5f, b.at(0.5f, 0.5f).y + bh * 0.5f}};
    // Corners must form a convex shape and go clockwise on screen, the order ImGui's smoothed fill
    // expects.
    auto quad = [&](ImVec2 a, ImVec2 b2, ImVec2 c, ImVec2 d) {
        const ImVec2 p[4] = {g.at(a.x, a.y), g.at(b2.x, b2.y), g.at(c.x, c.y), g.at(d.x, d.y)};
        dl.AddConvexPolyFilled(p, 4, col);
    };
    auto box = [&](float x0, float y0, float x1, float y1) { rect(dl, g, x0, y0, x1, y1, col, bh * 0.03f); };
    if (family == 0) {  // snipers: long barrels, a scope, a shaped stock
        // From 0.9 for variant 0 to 0.99 for variant 3, so even the longest barrel stays inside
        // the box. The brake is placed from this end and moves with it.
        const float barrel_end = 0.9f + fv * 0.03f;
        box(0.28f, 0.42f, 0.66f, 0.6f);                       // receiver
        box(0.62f, 0.47f, barrel_end, 0.53f);                 // barrel
        box(barrel_end - 0.04f, 0.45f, barrel_end, 0.55f);    // muzzle brake
        quad({0.02f, 0.48f}, {0.3f, 0.42f}, {0.3f, 0.62f}, {0.05f, 0.78f - fv * 0.02f});  // stock
        // The tube, eyepiece and lens all rise a little with the variant, while the mount stays
        // put.
        box(0.32f, 0.26f - fv * 0.015f, 0.6f, 0.36f);         // scope tube
        box(0.3f, 0.22f - fv * 0.02f, 0.36f, 0.38f);          // eyepiece
        box(0.55f, 0.2f - fv * 0.02f, 0.62f, 0.38f);          // objective lens
        box(0.42f, 0.36f, 0.46f, 0.42f);                      // mount
        quad({0.4f, 0.6f}, {0.46f, 0.6f}, {0.44f, 0.8f}, {0.38f, 0.8f});  // grip
        // Guns 2 and 3 only.
        if (v >= 2) box(0.7f, 0.53f, 0.72f, 0.75f);           // bipod leg
    } else if (family == 1) {  // assault rifles: magazine, shorter barrel
        const float barrel_end = 0.8f + fv * 0.04f;
        box(0.3f, 0.36f, 0.68f, 0.56f);
        box(0.64f, 0.42f, barrel_end, 0.5f);
        box(0.62f, 0.38f, 0.74f, 0.54f);                      // handguard
        quad({0.04f, 0.4f}, {0.3f, 0.38f}, {0.3f, 0.56f}, {0.04f, 0.66f});
        // Only the foot shifts forward with the variant, so later rifles have a more slanted
        // magazine.
        quad({0.46f, 0.56f}, {0.54f, 0.56f}, {0.58f + fv * 0.02f, 0.86f}, {0.5f + fv * 0.02f, 0.88f});  // magazine
        quad({0.36f, 0.56f}, {0.42f, 0.56f}, {0.4f, 0.78f}, {0.34f, 0.78f});
        box(0.4f, 0.28f, 0.56f, 0.36f);                       // sight rail
        // Guns 5 and 7 only.
        if (v % 2 == 1) box(0.5f, 0.22f, 0.6f, 0.28f);        // red dot
    } else {  // shotguns: thick barrel, pump, heavy stock
        const float barrel_end = 0.84f + fv * 0.03f;
        box(0.3f, 0.4f, 0.56f, 0.58f);
        box(0.52f, 0.42f, barrel_end, 0.5f);
        // Gun 10 gets a second barrel under the first; the other three shotguns get a pump there.
        if (v == 2) box(0.52f, 0.5f, barrel_end, 0.57f);      // double barrel
        else box(0.6f, 0.52f, 0.76f, 0.6f);                   // pump
        quad({0.02f, 0.42f}, {0.3f, 0.4f}, {0.3f, 0.58f}, {0.02f, 0.72f});
        quad({0.36f, 0.58f}, {0.42f, 0.58f}, {0.4f, 0.78f}, {0.34f, 0.78f});
        if (v == 3) box(0.3f, 0.34f, 0.36f, 0.4f);            // ghost ring
    }
}

float sprite_aspect(std::string_view name) {
    // Width over height. These are drawn around a centre and belong in a square; 0 at the end
    // means the name has no proportion of its own here.
    if (name == "coin" || name == "round_button" || name == "round_button_pressed" || starts_with(name, "mark_") || name == "owned_badge" || name == "max_upgrade" ||
        name == "scope_knob" || name == "star" || name == "lock" || name == "check" || name == "reticle_frame" ||
        name == "reticle_aim" || name == "reticle_hit" || name == "scope_infrared" || name == "badge" ||
        name == "dino")
        return 1;
    // The same 1 to 0.4 shape that draw_gun fits its guns into, so a box of this aspect is filled
    // without margins.
    if (starts_with(name, "gun_") || starts_with(name, "icon_")) return 2.5f;
    if (starts_with(name, "env_")) return 1.4f;
    return 0;
}

// Both bodies are empty, so calling them changes nothing; round_button uses them only as marks
// around its octagon.
void baked_control_begin(const ImDrawList*, const ImDrawCmd*) {}
void baked_control_end(const ImDrawList*, const ImDrawCmd*) {}

// Paints the normal and the pressed control into the atlas's pixels in memory. Call it before the
// atlas is built, since the space is reserved first, and before its texture is uploaded, or the
// upload will lack the pictures.
RoundShapes bake_round_shapes(ImFontAtlas& atlas) {
    // 2 * 64 + 2 = 130 texels. The clear border stops filtering at the disc's edge from picking up
    // neighbouring glyphs.
    constexpr int side = 2 * baked_radius + 2;  // a texel of clear edge round each
    int ids[2];
    for (int& id : ids) id = atlas.AddCustomRectRegular(side, side);
    RoundShapes out;
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    atlas.GetTexDataAsRGBA32(&pixels, &width, &height);  // builds the atlas
    // Both pictures must have found a place; if either did not, nothing is painted and ready is
    // not set.
    for (int id : ids)
        if (!pixels || id < 0 || !atlas.GetCustomRectByIndex(id)->IsPacked()) {
            log_line("interface: no room for the thumb controls in the widgets' texture; they are drawn from triangles");
            return out;
        }
    // Coverage of a texel by a disc of radius f (of the whole), a one-texel ramp across its edge.
    auto inside = [](float x, float y, float f) {
        // Counts from the edge in texels. For the whole disc, radius 64, a texel centre at 63.5
        // gives 1, at 64 gives 0.5 and at 64.5 gives 0.
        return std::clamp(baked_radius * f - std::hypot(x, y) + 0.5f, 0.0f, 1.0f);
    };
    // As the control would be drawn from triangles: the rim disc at half the colour under
    // the face; the light a soft highlight above the middle and the rim line at 0.96 of the
    // radius, 0.04 thick.
    auto byte = [](float v) { return static_cast<unsigned char>(std::lround(v * 255)); };
    for (int which = 0; which < 2; ++which) {
        const bool pressed = which == 1;
        const ImFontAtlasCustomRect* rect = atlas.GetCustomRectByIndex(ids[which]);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                // Measured from the texel's centre to the picture's centre, so the 130 columns run
                // evenly from -64.5 to 64.5.
                const float px = static_cast<float>(x) + 0.5f - side * 0.5f, py = static_cast<float>(y) + 0.5f - side * 0.5f;
                // 1 on the face and 0.5 on the rim, a factor for the control's colour that matches
                // shade(base, 0.5f) in round_button.
                const float level = 0.5f + 0.5f * inside(px, py, pressed ? 0.9f : 0.92f);
                // A larger disc minus a smaller one leaves the thin ring between 0.94 and 0.98,
                // about 2.6 texels wide.
                const float ring = std::max(0.0f, inside(px, py, 0.98f) - inside(px, py, 0.94f)) * (pressed ? 0.7f : 0.35f);
                // Adding to py moves the highlight up by 16 texels, as y grows downwards.
                const float glow = pressed ? 0.0f : inside(px, py + baked_radius * 0.25f, 0.6f) * 0.12f;
                // Rows are as wide as the whole atlas, not the picture, and each texel takes four
                // bytes.
                unsigned char* p = pixels + (static_cast<std::size_t>(rect->Y + y) * static_cast<std::size_t>(width) +
                                             static_cast<std::size_t>(rect->X + x)) * 4;
                // The channels are not an ordinary colour: red holds the brightness of the tint,
                // green the strength of white light, and alpha the disc's coverage. Drawn as a
                // plain textured shape it would look red and green.
                p[0] = byte(level);
                // One white layer over another, which can never pass 1. With these radii the glow
                // ends at 0.85 and the ring starts at 0.94, so they do not meet.
                p[1] = byte(ring + glow * (1 - ring));
                p[2] = 0;
                p[3] = byte(inside(px, py, 1));
            }
        // The picture spans the disc's own square, the clear texel left outside.
        ImVec2* uv = pressed ? out.pressed_uv : out.uv;
        // Skips the clear border: from X + 1 to X + 129 is 128 texels, exactly the disc's
        // diameter. baked_octagon relies on this to match its -1..1 square to the circle.
        uv[0] = {static_cast<float>(rect->X + 1) / static_cast<float>(width), static_cast<float>(rect->Y + 1) / static_cast<float>(height)};
        uv[1] = {static_cast<float>(rect->X + side - 1) / static_cast<float>(width),
                 static_cast<float>(rect->Y + side - 1) / static_cast<float>(height)};
    }
    out.ready = true;
    return out;
}

// Names are matched whole or by prefix, and the first match draws. Shapes are only added to dl, so
// sprites drawn later lie on top.
void draw_sprite(ImDrawList& dl, std::string_view name, const SpriteBox& b, Color tint, const RoundShapes& round) {
    // An empty or inverted box, or a fully clear tint, draws nothing, and an unknown name is not
    // logged then either.
    if (b.width() <= 0 || b.height() <= 0 || tint.a <= 0) return;
    const ImVec2 c = centre_of(b);
    const float r = radius_of(b);
    if (name.empty() || name == "black") {
        dl.AddRectFilled(b.min, b.max, to_imgui(tint));
    } else if (name == "hud") {
        // The hunt's panel is a frame for its read-outs; the view stays clear.
    } else if (name == "button" || name == "button_pressed") {
        button(dl, b, tint, name == "button_pressed");
    } else if (name == "round_button" || name == "round_button_pressed") {
        round_button(dl, b, tint, name == "round_button_pressed", round);
    } else if (name == "panel") {
        // Within this branch the name hides the RoundShapes parameter.
        const float round = std::min(std::min(b.width(), b.height()) * 0.05f, 20.0f);
        dl.AddRectFilled(b.min, b.max, to_imgui(tint), round);
        // The outline fades only once the panel is under half alpha: at 0.5 it still has its full
        // 0.18, at 0.25 it has 0.09.
        dl.AddRect(b.min, b.max, to_imgui({1, 1, 1, 0.18f * std::min(1.0f, tint.a * 2)}), round, 0, 2);
    } else if (name == "thumb_pressed" || name == "thumb_plain" || name == "thumb_off" || name == "thumb_on" ||
               number_after(name, "thumb_") >= 0) {
        // The number in a name like "thumb_7" is only checked, not used; those get the plain card,
        // without the gold frame.
        card(dl, b, tint, name == "thumb_pressed" || name == "thumb_on");
    } else if (name == "day" || name == "day_today" || name == "day_claimed") {
        // A day of the reward calendar: today's stands out, a claimed one carries a tick.
        card(dl, b, tint, name == "day_today");
        if (name == "day_claimed") {
            dl.AddRectFilled(b.min, b.max, to_imgui(mul({0.1f, 0.45f, 0.2f, 0.55f}, tint)), std::min(b.height() * 0.12f, 14.0f));
            // The tick gets its own centred square, 60% of the shorter side, so it keeps its shape
            // on an oblong card.
            const float s = std::min(b.width(), b.height()) * 0.6f;
            check_mark(dl, {{c.x - s / 2, c.y - s / 2}, {c.x + s / 2, c.y + s / 2}}, to_imgui(mul({1, 1, 1, 1}, tint)),
                       std::max(3.0f, s * 0.12f));
        }
    } else if (name == "stage_button") {
        const float round = std::min(b.height() * 0.2f, 16.0f);
        // The same near-white test as for the other buttons, but the default here is blue.
        const bool untinted = tint.r > 0.99f && tint.g > 0.99f && tint.b > 0.99f;
        const Color own = untinted ? Color{0.2f, 0.45f, 0.75f, tint.a} : tint;
        dl.AddRectFilled(b.min, b.max, to_imgui(shade(own, 0.55f)), round);
        dl.AddRectFilled({b.min.x + 3, b.min.y + 3}, {b.max.x - 3, b.max.y - 5}, to_imgui(own), round);
        dl.AddRectFilled({b.min.x + 5, b.min.y + 5}, {b.max.x - 5, b.min.y + b.height() * 0.45f},
                         to_imgui({1, 1, 1, 0.15f * tint.a}), round);
    } else if (name == "dino") {
        // A map marker: a red disc with a claw mark.
        dl.AddCircleFilled(c, r, to_imgui(mul({0.85f, 0.2f, 0.15f, 1}, tint)), 24);
        // Three parallel strokes, 0.35 of the radius apart, each leaning from upper left to lower
        // right.
        for (int k = -1; k <= 1; ++k)
            dl.AddLine({c.x + static_cast<float>(k) * r * 0.35f - r * 0.2f, c.y - r * 0.5f},
                       {c.x + static_cast<float>(k) * r * 0.35f + r * 0.2f, c.y + r * 0.5f}, to_imgui(mul({1, 1, 1, 1}, tint)),
                       std::max(1.5f, r * 0.15f));
    } else if (int g = number_after(name, "gun_"); g >= 0) {
        // A number past the last gun still ends up here, so it draws nothing instead of the plain
        // block for unknown names.
        draw_gun(dl, g, b, to_imgui(tint));
    } else if (name == "icon_sniper" || name == "icon_assault" || name == "icon_shotgun") {
        // 0, 4 and 8 are the first gun of each family.
        draw_gun(dl, name == "icon_sniper" ? 0 : name == "icon_assault" ? 4 : 8, b, to_imgui(tint));
    } else if (name == "coin") {
        coin(dl, b, tint);
    } else if (starts_with(name, "env_")) {
        const bool on = name.size() > 3 && name.substr(name.size() - 3) == "_on";
        // The part between the first and second underscore: "env_forest_off" gives "forest".
        // Without a second one the count becomes huge and substr stops at the end, so "env_forest"
        // also gives "forest", drawn dimmed because it lacks "_on".
        const std::string_view which = name.substr(4, name.find('_', 4) - 4);
        environment(dl, b, which, on, tint);
    } else if (name == "ring") {
        // The highlight around a card.
        dl.AddRect(b.min, b.max, to_imgui(mul({1, 0.8f, 0.2f, 1}, tint)), std::min(b.height() * 0.08f, 14.0f), 0,
                   std::max(4.0f, r * 0.04f));
    } else if (starts_with(name, "mark_")) {
        shot_mark(dl, b, name.substr(5), tint);
    } else if (name == "check") {
        check_mark(dl, b, to_imgui(mul({0.3f, 0.9f, 0.3f, 1}, tint)), std::max(3.0f, r * 0.2f));
    } else if (name == "owned_badge") {
        dl.AddCircleFilled(c, r, to_imgui(mul({0.15f, 0.6f, 0.25f, 1}, tint)), 32);
        check_mark(dl, b, to_imgui(mul({1, 1, 1, 1}, tint)), std::max(3.0f, r * 0.2f));
    } else if (name == "max_upgrade" || name == "star") {
        star(dl, c, r, to_imgui(mul({1, 0.78f, 0.15f, 1}, tint)));
    } else if (name == "star_empty") {
        star(dl, c, r, to_imgui(mul({0.3f, 0.3f, 0.3f, 0.8f}, tint)));
    } else if (name == "lock") {
        lock(dl, b, to_imgui(mul({0.85f, 0.85f, 0.9f, 1}, tint)));
    } else if (name == "badge" || name == "badge_locked") {
        const bool locked = name == "badge_locked";
        dl.AddCircleFilled(c, r, to_imgui(mul(locked ? Color{0.3f, 0.3f, 0.34f, 1} : Color{0.2f, 0.45f, 0.75f, 1}, tint)), 32);
        dl.AddCircle(c, r, to_imgui(mul({1, 1, 1, 0.7f}, tint)), 32, std::max(2.0f, r * 0.08f));
        if (locked) lock(dl, {{c.x - r * 0.6f, c.y - r * 0.6f}, {c.x + r * 0.6f, c.y + r * 0.6f}}, IM_COL32(230, 230, 235, 255));
    } else if (name == "bar_frame") {
        dl.AddRect(b.min, b.max, to_imgui(tint), b.height() * 0.3f, 0, 2);
    } else if (name == "bar_fill") {
        dl.AddRectFilled(b.min, b.max, to_imgui(tint), b.height() * 0.3f);
    } else if (name == "banner") {
        banner(dl, b, to_imgui(tint));
    } else if (name == "reticle_frame") {
        const ImU32 col = to_imgui(tint);
        dl.AddCircle(c, r * 0.5f, col, 32, 2);
        // Four ticks, a quarter turn apart, between 0.6 and 0.95 of the radius, clear of the ring
        // at 0.5.
        for (float a = 0; a < 2 * pi; a += pi / 2)
            dl.AddLine({c.x + r * 0.6f * std::cos(a), c.y + r * 0.6f * std::sin(a)},
                       {c.x + r * 0.95f * std::cos(a), c.y + r * 0.95f * std::sin(a)}, col, 2);
        dl.AddCircleFilled(c, 2.5f, col);
    } else if (name == "reticle_aim") {
        crosshair(dl, b, to_imgui(tint));
    } else if (name == "reticle_hit") {
        hit_marker(dl, b, to_imgui(tint));
    } else if (name == "scope_reticle") {
        scope_view(dl, b, tint);
    } else if (name == "scope_infrared") {
        dl.AddCircleFilled(c, r * 0.9f, to_imgui(tint), 64);
    } else if (name == "scope_knob") {
        dl.AddCircleFilled(c, r, to_imgui(mul({0.2f, 0.2f, 0.22f, 0.9f}, tint)), 32);
        dl.AddCircle(c, r, to_imgui(mul({0.8f, 0.8f, 0.8f, 1}, tint)), 32, 2);
        for (int k = 0; k < 8; ++k) {
            // Eight grip marks, 45 degrees apart.
            const float a = static_cast<float>(k) * pi / 4;
            dl.AddLine({c.x + r * 0.55f * std::cos(a), c.y + r * 0.55f * std::sin(a)},
                       {c.x + r * 0.85f * std::cos(a), c.y + r * 0.85f * std::sin(a)},
                       to_imgui(mul({0.7f, 0.7f, 0.7f, 1}, tint)), 2);
        }
    } else if (name == "pain_splash") {
        vignette(dl, b, tint);
    } else {
        // Sprites are drawn again each frame, so a missing one is logged only the first time.
        if (unknown_logged().find(name) == unknown_logged().end()) {
            unknown_logged().emplace(name);
            log_line("interface: no drawing for the sprite \"" + std::string(name) + "\"; it shows as a plain block");
        }
        // The block keeps the tint and the box, so the layout stays visible.
        dl.AddRectFilled(b.min, b.max, to_imgui(tint), std::min(b.height() * 0.2f, 10.0f));
    }
}

}  // namespace fh
