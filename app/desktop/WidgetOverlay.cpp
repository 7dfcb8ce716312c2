/*
 * Draws the interface of a running scene through ImGui: world texts, canvas trees, screen texts
 * and house ads go into the background draw list, and an optional debug window lists texts,
 * buttons and sliders. Game rects and positions have y up from the bottom of the screen while
 * ImGui has y down, so the drawing code flips them with the height that build() stores first.
 * Presses are not acted on while the scene is being walked: the debug window and press_ad_close()
 * queue them, and apply() runs the queue later. The ad's close box is shared state, cleared and
 * refilled by build() and tested by press_ad_close(), so a press is judged against the latest
 * build.
 */
#include "app/desktop/WidgetOverlay.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <cmath>
#include <filesystem>
#include <string>

#include "app/desktop/SpriteBook.h"
#include "engine/core/Log.h"
#include "engine/media/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScreenRect.h"
#include "engine/ui/ScreenText.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Text3D.h"

namespace fh {

namespace {

constexpr const char* font_dir = "/usr/share/fonts/truetype/dejavu/";
// Glyphs are baked at these two pixel heights and scaled to the size asked for, so a large title
// need not be stretched from the small bake.
constexpr float small_bake_px = 32, large_bake_px = 80;

// Scales the colour but keeps its alpha, so a darkened button does not also turn see-through;
// faded() is the counterpart that touches alpha alone.
Color times(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }
Color faded(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

// The screen rect as ImGui's box (y down).
SpriteBox box_of(const PixelRect& r, float screen_h) {
    // The rect's top edge becomes the box's min.y. On a screen 720 high, a rect with y 100 and
    // height 50 gives a box from 570 to 620.
    return {{r.x, screen_h - (r.y + r.height)}, {r.x + r.width, screen_h - r.y}};
}

// Gives the largest box of the wanted width / height that fits inside b, on the same centre: 200
// by 100 with aspect 1 becomes 100 by 100.
SpriteBox fit_aspect(const SpriteBox& b, float aspect) {
    // Aspect 0 marks a sprite that stretches, so it keeps the full box. A flat box is returned as
    // it is because the ratio below divides by the height.
    if (aspect <= 0 || b.height() <= 0) return b;
    float w = b.width(), h = b.height();
    if (w / h > aspect) w = h * aspect;
    else h = w / aspect;
    const ImVec2 c = b.at(0.5f, 0.5f);
    return {{c.x - w * 0.5f, c.y - h * 0.5f}, {c.x + w * 0.5f, c.y + h * 0.5f}};
}

// The button's state settles the sprite and tint first, and the box is fitted afterwards, because
// a swapped-in sprite can have an aspect of its own. A button that is not interactable is handled
// before the held test, so it never shows the pressed look.
void draw_image(ImDrawList& dl, const Image& img, const Button* button, const SpriteBox& full, float alpha,
                const RoundShapes& round) {
    const std::string* sprite = &img.sprite;
    Color tint = faded(img.color, alpha);
    if (button) {
        if (!button->interactable) {
            // A sprite made for the state is drawn in the normal tint; the dimming stands in for
            // it when there is none.
            if (!button->disabled_sprite.empty()) sprite = &button->disabled_sprite;
            else tint = faded(times(tint, 0.5f), 0.85f);
        } else if (button->held_down()) {
            if (!button->pressed_sprite.empty()) sprite = &button->pressed_sprite;
            else tint = times(tint, 0.75f);
        }
    }
    SpriteBox b = img.preserve_aspect ? fit_aspect(full, sprite_aspect(*sprite)) : full;
    const float fill = img.fill_amount();
    switch (img.fill_method) {
        case Image::Fill::none: draw_sprite(dl, *sprite, b, tint, round); break;
        case Image::Fill::horizontal:
        case Image::Fill::vertical: {
            if (fill <= 0) break;
            // The sprite is drawn at full size and clipped, so a partly filled bar is cut off
            // rather than squeezed. With a width of 200 and a fill of 0.25, the left 50 pixels
            // show.
            ImVec2 lo = b.min, hi = b.max;
            if (img.fill_method == Image::Fill::horizontal) hi.x = b.min.x + b.width() * fill;
            else lo.y = b.max.y - b.height() * fill;  // from the bottom
            // The true intersects this with the clip rect already in force. The pop below must
            // match it, or later drawing would stay clipped.
            dl.PushClipRect(lo, hi, true);
            draw_sprite(dl, *sprite, b, tint, round);
            dl.PopClipRect();
            break;
        }
        // A radial fill is a plain pie in the tint; the sprite's own drawing is not used.
        case Image::Fill::radial: {
            if (fill <= 0) break;
            const ImVec2 c = b.at(0.5f, 0.5f);
            const float r = std::min(b.width(), b.height()) * 0.5f;
            // A quarter turn back from the x axis is twelve o'clock, and with y down growing
            // angles run clockwise.
            const float start = -3.14159265f / 2;
            // The centre goes in first because the convex fill fans its triangles out from the
            // first point, which still covers the pie when it passes half a turn.
            dl.PathLineTo(c);
            dl.PathArcTo(c, r, start, start + fill * 2 * 3.14159265f, std::max(4, static_cast<int>(fill * 48)));
            dl.PathFillConvex(to_imgui(tint));
            break;
        }
    }
}

// Layers the track, the filled part, a thin outline and, for a slider the player can move, a knob.
// The knob is placed from the fill box, so both follow the same value.
void draw_slider(ImDrawList& dl, const Slider& s, const SpriteBox& b, float alpha) {
    const bool vertical = s.direction == Slider::Direction::bottom_to_top || s.direction == Slider::Direction::top_to_bottom;
    const float t = s.normalized_value();
    const float thick = vertical ? b.width() : b.height();
    // With a thickness of 40 the track is 18 wide and the knob's radius is 20. A slider that
    // cannot be moved has no knob and fills its box as a plain bar.
    const float track = s.interactable ? thick * 0.45f : thick;  // a knob needs room around the track
    const ImVec2 c = b.at(0.5f, 0.5f);
    SpriteBox tr = vertical ? SpriteBox{{c.x - track / 2, b.min.y}, {c.x + track / 2, b.max.y}}
                            : SpriteBox{{b.min.x, c.y - track / 2}, {b.max.x, c.y + track / 2}};
    const float round = track * 0.5f;
    dl.AddRectFilled(tr.min, tr.max, to_imgui(faded(s.track_color, alpha)), round);
    // Starts as the whole track, then the edge that moves is pulled in. For bottom_to_top, a track
    // from y 100 to 300 at 0.25 gets min.y 250, so the lowest 50 pixels are filled.
    SpriteBox fill = tr;
    switch (s.direction) {
        case Slider::Direction::left_to_right: fill.max.x = tr.min.x + tr.width() * t; break;
        case Slider::Direction::right_to_left: fill.min.x = tr.max.x - tr.width() * t; break;
        case Slider::Direction::bottom_to_top: fill.min.y = tr.max.y - tr.height() * t; break;
        case Slider::Direction::top_to_bottom: fill.max.y = tr.min.y + tr.height() * t; break;
    }
    // A sliver under half a pixel is not drawn, but the box keeps its edge, so the knob still has
    // its place at the minimum.
    if (fill.width() > 0.5f && fill.height() > 0.5f)
        dl.AddRectFilled(fill.min, fill.max, to_imgui(faded(s.fill_color, alpha)), round);
    dl.AddRect(tr.min, tr.max, to_imgui({1, 1, 1, 0.35f * alpha}), round, 0, 1.5f);
    if (!s.interactable) return;
    // The knob is centred on the fill's moving edge, whichever side that is for the direction.
    const ImVec2 knob = vertical ? ImVec2{c.x, s.direction == Slider::Direction::bottom_to_top ? fill.min.y : fill.max.y}
                                 : ImVec2{s.direction == Slider::Direction::left_to_right ? fill.max.x : fill.min.x, c.y};
    dl.AddCircleFilled(knob, thick * 0.5f, to_imgui({0.95f, 0.95f, 0.95f, alpha}), 24);
    dl.AddCircle(knob, thick * 0.5f, to_imgui(faded(s.fill_color, alpha)), 24, 3);
}

// The longer side of the box decides the axis, and a square counts as horizontal. The handle is a
// fixed fifth of the length, whatever the amount of content.
void draw_scrollbar(ImDrawList& dl, const Scrollbar& s, const SpriteBox& b, float alpha) {
    const bool vertical = b.height() > b.width();
    dl.AddRectFilled(b.min, b.max, to_imgui({0.1f, 0.1f, 0.1f, 0.6f * alpha}), 6);
    const float len = (vertical ? b.height() : b.width()) * 0.2f;
    // The value moves the handle over the length less the handle itself, so at 1 it ends flush
    // with the bar. A bar 300 long has a handle of 60 and room of 240; value 0.5 puts it from 120
    // to 180.
    const float room = (vertical ? b.height() : b.width()) - len;
    SpriteBox h = b;
    if (vertical) {
        h.min.y = b.min.y + room * s.value();  // 0 at the top
        h.max.y = h.min.y + len;
    } else {
        h.min.x = b.min.x + room * s.value();
        h.max.x = h.min.x + len;
    }
    dl.AddRectFilled(h.min, h.max, to_imgui({0.85f, 0.85f, 0.85f, alpha}), 6);
}

}  // namespace

// Needs a current ImGui context, and must run before the atlas's texture is made, since it adds
// fonts and draws pictures into the atlas.
WidgetOverlay::WidgetOverlay() {
    ImGuiIO& io = ImGui::GetIO();
    // Added first so that it is entry 0 of the atlas, which font() uses as its last resort.
    io.Fonts->AddFontDefault();  // the debug list's own
    const char* files[2] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"};
    for (int bold = 0; bold < 2; ++bold) {
        const std::string path = std::string(font_dir) + files[bold];
        if (!std::filesystem::exists(path)) {
            // A missing file is logged and skipped, not fatal: font() finds a replacement for that
            // weight.
            log_line("interface: no font at " + path + " (install fonts-dejavu-core); texts use the built-in font");
            continue;
        }
        ImFontConfig config;
        config.OversampleH = 2;
        config.OversampleV = 1;
        fonts_[bold][0] = io.Fonts->AddFontFromFileTTF(path.c_str(), small_bake_px, &config);
        fonts_[bold][1] = io.Fonts->AddFontFromFileTTF(path.c_str(), large_bake_px, &config);
    }
    // Comes after the fonts because this call builds the atlas, and they have to be in it by then.
    round_ = bake_round_shapes(*io.Fonts);
}

// Picks the bake by size: up to 40 pixels (32 * 1.25) the small one, above that the large one. If
// the bold face is missing it tries the regular face of the same bake, then the built-in font, so
// callers need no null check of their own.
ImFont* WidgetOverlay::font(bool bold, float size_px) const {
    ImFont* f = fonts_[bold ? 1 : 0][size_px > small_bake_px * 1.25f ? 1 : 0];
    if (!f) f = fonts_[0][size_px > small_bake_px * 1.25f ? 1 : 0];
    return f ? f : ImGui::GetIO().Fonts->Fonts[0];
}

// Takes a box with y down. One layout routine serves both for measuring and for drawing, so the
// lines drawn are broken exactly as those that were measured.
void WidgetOverlay::draw_text(ImDrawList& dl, const Text& t, float x0, float y0, float x1, float y1, float scale,
                              float alpha) {
    if (t.text.empty() || t.color.a * alpha <= 0) return;
    const char* begin = t.text.data();
    const char* end = begin + t.text.size();
    // At least one pixel, so a collapsed box still gives the word wrap a positive width.
    const float box_w = std::max(1.0f, x1 - x0), box_h = std::max(1.0f, y1 - y0);
    float size = std::max(1.0f, static_cast<float>(t.font_size) * scale);
    const float min_size = std::max(1.0f, static_cast<float>(t.best_fit_min) * scale);
    ImFont* f = font(t.bold, size);

    // Lines of the text at a size; calls each(line_begin, line_end, width) when given.
    auto lay_out = [&](float px, auto&& each) {
        // Chosen again for each size, since shrinking can cross from the large bake to the small
        // one. The drawing callback reads the same variable and so uses the font the widths were
        // measured with.
        f = font(t.bold, px);
        // The word wrap wants a scale relative to the baked height, not a pixel size: 48 pixels
        // from the 80 pixel bake is 0.6.
        const float s = px / f->FontSize;
        int lines = 0;
        float widest = 0;
        for (const char* p = begin; p < end;) {
            const char* eol = std::find(p, end, '\n');
            const char* line_end = eol;
            if (t.wrap) {
                line_end = f->CalcWordWrapPositionA(s, p, eol, box_w);
                // Guarantees progress, or the loop would never end. On an empty line p already
                // stands at the newline, so this steps over it and the line still counts.
                if (line_end == p) line_end = p + 1;  // a word wider than the box: at least a letter
            }
            const float w = f->CalcTextSizeA(px, FLT_MAX, 0, p, line_end).x;
            widest = std::max(widest, w);
            each(lines, p, line_end, w);
            ++lines;
            p = line_end;
            while (p < eol && *p == ' ') ++p;
            // The newline is passed over when the line reached it; after a break in mid-line there
            // is none to skip. The text "a\n\nb" gives three lines, and a newline at the very end
            // adds none.
            if (p == eol && eol < end) ++p;
        }
        return std::pair{lines, widest};
    };
    auto nothing = [](int, const char*, const char*, float) {};
    auto [lines, widest] = lay_out(size, nothing);
    // Shrinks by a tenth and wraps again until the block fits, for example 40, 36, 32.4. The size
    // stops at exactly min_size, which ends the loop even if the text still does not fit.
    while (t.best_fit && size > min_size && (static_cast<float>(lines) * size > box_h || widest > box_w)) {
        size = std::max(min_size, size * 0.9f);
        std::tie(lines, widest) = lay_out(size, nothing);
    }
    // The line pitch is the font size itself. An anchor of 1 is the top: two lines of 20 in a box
    // of 100 leave 60 spare, so anchor 0.5 starts 30 below y0. Text taller than the box makes the
    // spare negative and spills over by the same split.
    const float top = y0 + (box_h - static_cast<float>(lines) * size) * (1 - t.vertical_anchor());
    const ImU32 colour = to_imgui(t.color, alpha);
    // The shadow's alpha follows the text's, so the two fade out together.
    const ImU32 shadow = IM_COL32(0, 0, 0, static_cast<int>(110 * t.color.a * alpha));
    const float drop = std::max(1.0f, size * 0.05f);
    lay_out(size, [&](int i, const char* a, const char* b, float w) {
        // Each line is aligned by its own width, then rounded to whole pixels so the glyphs do not
        // land between them.
        const ImVec2 at{std::round(x0 + (box_w - w) * t.horizontal_anchor()), std::round(top + static_cast<float>(i) * size)};
        dl.AddText(f, size, {at.x + drop, at.y + drop}, shadow, a, b);
        dl.AddText(f, size, at, colour, a, b);
    });
}

// Draws an object and then its children, so a child lies over its parent. Group alphas multiply on
// the way down, and an inactive object takes its whole subtree with it.
void WidgetOverlay::draw_tree(ImDrawList& dl, SceneObject& o, const PixelRect& parent, float alpha, float scale) {
    if (o.is_destroyed() || !o.active_in_hierarchy()) return;
    if (auto* g = o.get_component<CanvasGroup>(); g && g->enabled()) alpha *= g->alpha();
    // Nearly invisible branches are dropped before any child is visited: a group of 0.03 under one
    // of 0.05 gives 0.0015 and is skipped.
    if (alpha <= 0.002f) return;
    const auto* sr = o.get_component<ScreenRect>();
    const auto* canvas = o.get_component<Canvas>();
    // An object with neither component takes the parent's rect and hands it on, so a plain
    // grouping object does not disturb the layout below it.
    const PixelRect own = sr ? sr->rect() : canvas ? canvas->rect() : parent;
    const SpriteBox b = box_of(own, height_);
    const Button* button = o.get_component<Button>();
    // A Button component that is switched off leaves the image in its normal look, unlike one that
    // is enabled but not interactable, which is dimmed.
    if (button && !button->enabled()) button = nullptr;
    for (const auto& c : o.components()) {
        if (!c->enabled()) continue;
        if (auto* img = dynamic_cast<Image*>(c.get())) draw_image(dl, *img, button, b, alpha, round_);
        else if (auto* s = dynamic_cast<Slider*>(c.get())) draw_slider(dl, *s, b, alpha);
        else if (auto* sb = dynamic_cast<Scrollbar*>(c.get())) draw_scrollbar(dl, *sb, b, alpha);
        else if (auto* t = dynamic_cast<Text*>(c.get())) draw_text(dl, *t, b.min.x, b.min.y, b.max.x, b.max.y, scale, alpha);
    }
    for (Transform* t : o.transform().children()) draw_tree(dl, t->object(), own, alpha, scale);
}

// Draws labels centred on their object's projected position. Their size follows the screen height
// and not the distance: 12 points are 24 pixels on a screen 720 high and 36 at 1080, kept within 8
// and 200.
void WidgetOverlay::draw_world_texts(ImDrawList& dl, World& world) {
    Camera* cam = Camera::main(world);
    if (!cam) return;
    for (const auto& o : world.objects()) {
        if (o->is_destroyed() || !o->active_in_hierarchy()) continue;
        auto* t = o->get_component<Text3D>();
        if (!t || !t->enabled() || t->text.empty()) continue;
        const Vec3 p = cam->world_to_screen(o->transform().position());
        if (p.z <= 0) continue;  // behind the camera
        // Authored points are small; on a phone-sized screen they read at twice that.
        const float size = std::clamp(static_cast<float>(t->font_size) * 2.0f * height_ / 720.0f, 8.0f, 200.0f);
        ImFont* f = font(true, size);
        const float w = f->CalcTextSizeA(size, FLT_MAX, 0, t->text.c_str()).x;
        // The projected y counts up from the bottom, so it is flipped, then moved up by half the
        // size to centre the line.
        const ImVec2 at{p.x - w * 0.5f, height_ - p.y - size * 0.5f};
        dl.AddText(f, size, {at.x + 2, at.y + 2}, IM_COL32(0, 0, 0, static_cast<int>(120 * t->color.a)), t->text.c_str());
        dl.AddText(f, size, at, to_imgui(t->color), t->text.c_str());
    }
}

void WidgetOverlay::draw_screen_elements(ImDrawList& dl, World& world) {
    // The screen pictures (crosshair, hit marker, pain, fade) come with the scene's frame;
    // the screen texts are drawn here.
    const float w = width_, h = height_;
    // A text's shadow is a text on a child object: the children's texts go first, beneath.
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& o : world.objects()) {
            if (o->is_destroyed() || !o->active_in_hierarchy()) continue;
            auto* st = o->get_component<ScreenText>();
            if (!st || !st->enabled() || st->text.empty()) continue;
            const SceneObject* parent = o->parent();
            const bool shadow = parent && parent->get_component<ScreenText>();
            // Pass 0 takes the texts whose parent has a ScreenText, pass 1 the others, so each
            // text is drawn in one pass.
            if (shadow != (pass == 0)) continue;
            const Vec2 vp = st->viewport_position();
            const float size = std::max(14.0f, h * 0.035f);
            // The text's lower left corner at its place.
            const Vec2 at{vp.x * w + st->offset.x * h / 720, vp.y * h + st->offset.y * h / 720};
            // AddText wants the top left corner, hence the flip and the extra step up by the
            // line's size.
            dl.AddText(font(true, size), size, {at.x, h - at.y - size}, to_imgui(st->material_color), st->text.c_str());
        }
}

// Banners come first, so an open panel covers them.
void WidgetOverlay::draw_ads(ImDrawList& dl, HouseAdScreen& ads) {
    const float w = width_, h = height_;
    for (const auto& b : ads.banners()) {
        if (!b.loaded || !b.visible) continue;
        const HouseAdScreen::Rect r = ads.banner_rect(b);
        const SpriteBox box = box_of({static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.width),
                                      static_cast<float>(r.height)},
                                     h);
        dl.AddRectFilled(box.min, box.max, IM_COL32(30, 60, 120, 235), 6);
        const float size = std::min(box.height() * 0.5f, 30.0f);
        dl.AddText(font(true, size), size, {box.min.x + size * 0.5f, box.min.y + (box.height() - size) * 0.5f},
                   IM_COL32(255, 255, 255, 255), "Fernhollow: hunt the wild");
    }
    const HouseAdScreen::Panel* panel = ads.panel();
    // Leaving here keeps the close box empty, as build() reset it, so press_ad_close() claims
    // nothing.
    if (!panel) return;
    // A full-screen house ad with its close control in the top right corner.
    dl.AddRectFilledMultiColor({0, 0}, {w, h}, IM_COL32(20, 40, 70, 250), IM_COL32(20, 40, 70, 250),
                               IM_COL32(10, 15, 25, 250), IM_COL32(10, 15, 25, 250));
    const float title = h * 0.08f, body = h * 0.04f;
    auto centred = [&](const std::string& text, float size, float y, ImU32 col) {
        ImFont* f = font(true, size);
        const float tw = f->CalcTextSizeA(size, FLT_MAX, 0, text.c_str()).x;
        dl.AddText(f, size, {(w - tw) * 0.5f, y}, col, text.c_str());
    };
    centred(panel->kind == "interstitial" ? "Advertisement" : "Video ad", title, h * 0.3f, IM_COL32(255, 220, 120, 255));
    centred(panel->source, body, h * 0.45f, IM_COL32(230, 230, 230, 255));
    // The countdown disappears once the watch time is reached. With 30 to watch and 12.4 shown it
    // reads 18, the rounded 17.6.
    if (panel->watch_s > 0 && panel->shown_s < panel->watch_s) {
        char line[64];
        std::snprintf(line, sizeof line, "Reward in %.0f s", static_cast<double>(panel->watch_s - panel->shown_s));
        centred(line, body, h * 0.55f, IM_COL32(200, 200, 200, 255));
    }
    const float s = h * 0.09f;
    // Kept in ImGui's y down for press_ad_close(). At a height of 720 the side is 64.8, set in
    // from the top and right edges by 19.44.
    ad_close_ = {{w - s * 1.3f, s * 0.3f}, {w - s * 0.3f, s * 1.3f}};
    dl.AddCircleFilled(ad_close_.at(0.5f, 0.5f), s * 0.5f, IM_COL32(240, 240, 240, 240), 32);
    dl.AddLine(ad_close_.at(0.3f, 0.3f), ad_close_.at(0.7f, 0.7f), IM_COL32(30, 30, 30, 255), s * 0.08f);
    dl.AddLine(ad_close_.at(0.7f, 0.3f), ad_close_.at(0.3f, 0.7f), IM_COL32(30, 30, 30, 255), s * 0.08f);
}

// Buttons and sliders here only queue their action, because running it at once could change the
// objects while these loops walk them.
void WidgetOverlay::build_debug_list(World& world, bool had_camera) {
    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(std::min(420.0f, width_ * 0.4f), height_ * 0.6f), ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(0.7f);
    ImGui::Begin("Widgets (F1)", nullptr, ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse);
    ImGui::Text("%s", world.active_scene_name().c_str());
    if (!had_camera) ImGui::TextColored(ImVec4(1, 0.6f, 0.3f, 1), "no main camera");
    int id = 0;
    for (const auto& o : world.objects()) {
        if (o->is_destroyed() || !o->active_in_hierarchy()) continue;
        for (const auto& c : o->components()) {
            if (!c->enabled()) continue;
            // A running number keeps rows apart when two components share an object path, which
            // serves as the ImGui label.
            ImGui::PushID(++id);
            if (auto* text = dynamic_cast<Text*>(c.get())) {
                // The alpha has a floor so that a text faded out in the game can still be read in
                // the list.
                ImGui::TextColored(ImVec4(text->color.r, text->color.g, text->color.b, std::max(text->color.a, 0.35f)), "%s",
                                   text->text.c_str());
            } else if (auto* button = dynamic_cast<Button*>(c.get())) {
                ImGui::BeginDisabled(!button->usable());
                if (ImGui::Button(o->path().c_str())) {
                    // The action runs later, when the button may be gone, so it holds a Ref and
                    // asks it again instead of keeping the raw pointer.
                    Ref<Button> target(button);
                    const std::string path = o->path();
                    // A path containing a space is put in quotes, as in click "Menu/Play Now", so
                    // it stays one piece in the line given to the watcher.
                    pending_.push_back({"click " + (path.find(' ') == path.npos ? path : "\"" + path + "\""), [target] {
                                            if (Button* b = target.get()) b->click();
                                        }});
                }
                ImGui::EndDisabled();
            } else if (auto* slider = dynamic_cast<Slider*>(c.get())) {
                float v = slider->value();
                if (ImGui::SliderFloat(o->path().c_str(), &v, slider->min(), slider->max(),
                                       slider->whole_numbers() ? "%.0f" : "%.2f")) {
                    Ref<Slider> target(slider);
                    // The chosen value is captured as a copy, since v ends with this block. The
                    // line is empty, yet apply() still passes it to the watcher.
                    pending_.push_back({"", [target, v] {
                                            if (Slider* s = target.get()) s->set_value(v);
                                        }});
                }
            }
            ImGui::PopID();
        }
    }
    ImGui::End();
}

// Call once per ImGui frame, between its start and its render. The order of the calls is the
// stacking order: world texts lowest, then canvases in the layout's order, screen texts and ads.
void WidgetOverlay::build(World& world, const ScreenLayout& layout, HouseAdScreen* ads, int width, int height,
                          bool had_camera) {
    // Set before any drawing, because the helpers read these members for flips and sizes.
    width_ = static_cast<float>(width);
    height_ = static_cast<float>(height);
    // The background list lies behind ImGui's windows, so the debug window stays on top of the
    // game's widgets.
    ImDrawList& dl = *ImGui::GetBackgroundDrawList();
    draw_world_texts(dl, world);
    for (const Ref<Canvas>& c : layout.canvases())
        if (c && c->active_and_enabled()) draw_tree(dl, *c.object(), c->rect(), 1, c->scale());
    draw_screen_elements(dl, world);
    // Cleared on each build so that a closed ad leaves no invisible box behind to catch presses.
    ad_close_ = {};
    if (ads) draw_ads(dl, *ads);
    if (debug_list_) build_debug_list(world, had_camera);
}

// Takes a position with y up and flips it to match the stored box, whose edges count as inside.
// True means the press hit the control and the close is queued; false leaves the press to the
// caller.
bool WidgetOverlay::press_ad_close(HouseAdScreen& ads, Vec2 screen_position) {
    if (!ads.panel() || ad_close_.width() <= 0) return false;
    const ImVec2 p{screen_position.x, height_ - screen_position.y};
    if (p.x < ad_close_.min.x || p.x > ad_close_.max.x || p.y < ad_close_.min.y || p.y > ad_close_.max.y) return false;
    // Holds ads by reference, so the object must live until apply() has run.
    pending_.push_back({"ads close", [&ads] { ads.press_close(); }});
    return true;
}

// Runs the queued presses in order, calling the watcher, if there is one, before each with false
// and after it with true.
void WidgetOverlay::apply(const PressWatch& watch) {
    // The queue is moved out first, so an action that queues another press does not disturb this
    // loop; the new one waits for the next call. The clear puts the moved-from list in a known
    // empty state.
    auto presses = std::move(pending_);
    pending_.clear();
    for (Press& p : presses) {
        if (watch) watch(p.line, false);
        p.run();
        if (watch) watch(p.line, true);
    }
}

}  // namespace fh
