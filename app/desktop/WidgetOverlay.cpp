#include "app/desktop/WidgetOverlay.h"

#include <imgui.h>

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScreenText.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace fh {

namespace {

ImU32 to_imgui(Color c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

ImVec4 to_vec4(Color c, float min_alpha = 0) { return ImVec4(c.r, c.g, c.b, std::max(c.a, min_alpha)); }

}  // namespace

void WidgetOverlay::build(World& world, HouseAdScreen* ads, int width, int height, bool had_camera) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    ImDrawList* screen = ImGui::GetBackgroundDrawList();

    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(std::min(380.0f, w * 0.4f), h * 0.6f), ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(0.55f);
    ImGui::Begin("Screen", nullptr, ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse);
    ImGui::Text("%s", world.active_scene_name().c_str());
    if (!had_camera) ImGui::TextColored(ImVec4(1, 0.6f, 0.3f, 1), "no main camera");

    int id = 0;
    for (const auto& o : world.objects()) {
        if (o->is_destroyed() || !o->active_in_hierarchy()) continue;
        for (const auto& c : o->components()) {
            if (!c->enabled()) continue;
            Component* comp = c.get();
            ImGui::PushID(++id);
            if (auto* text = dynamic_cast<Text*>(comp)) {
                ImGui::TextColored(to_vec4(text->color, 0.35f), "%s", text->text.c_str());
            } else if (auto* image = dynamic_cast<Image*>(comp)) {
                // A coloured bar as wide as its fill, with the sprite's name on it.
                const ImVec2 at = ImGui::GetCursorScreenPos();
                const float full = ImGui::GetContentRegionAvail().x, bar_h = ImGui::GetTextLineHeight() + 4;
                ImDrawList* list = ImGui::GetWindowDrawList();
                list->AddRect(at, ImVec2(at.x + full, at.y + bar_h), IM_COL32(255, 255, 255, 60));
                list->AddRectFilled(at, ImVec2(at.x + full * image->fill_amount(), at.y + bar_h), to_imgui(image->color));
                // Dark letters on a light fill, light ones on a dark fill.
                const float light = 0.3f * image->color.r + 0.59f * image->color.g + 0.11f * image->color.b;
                const bool dark_letters = image->fill_amount() > 0.1f && image->color.a > 0.4f && light > 0.6f;
                list->AddText(ImVec2(at.x + 4, at.y + 2), dark_letters ? IM_COL32(20, 20, 20, 255) : IM_COL32(255, 255, 255, 230),
                              (image->sprite.empty() ? o->name() : image->sprite).c_str());
                ImGui::Dummy(ImVec2(full, bar_h));
            } else if (auto* button = dynamic_cast<Button*>(comp)) {
                ImGui::BeginDisabled(!button->interactable);
                if (ImGui::Button(o->path().c_str())) {
                    Ref<Button> target(button);
                    pending_.push_back([target] {
                        if (Button* b = target.get()) b->click();
                    });
                }
                ImGui::EndDisabled();
            } else if (auto* slider = dynamic_cast<Slider*>(comp)) {
                float v = slider->value();
                if (ImGui::SliderFloat(o->path().c_str(), &v, slider->min(), slider->max(),
                                       slider->whole_numbers() ? "%.0f" : "%.2f")) {
                    Ref<Slider> target(slider);
                    pending_.push_back([target, v] {
                        if (Slider* s = target.get()) s->set_value(v);
                    });
                }
            } else if (auto* st = dynamic_cast<ScreenText*>(comp)) {
                const Vec2 vp = st->viewport_position();
                screen->AddText(ImVec2(vp.x * w, h - vp.y * h), to_imgui(st->material_color), st->text.c_str());
            }
            ImGui::PopID();
        }
    }
    ImGui::End();

    if (!ads) return;
    for (const auto& b : ads->banners()) {
        if (!b.loaded || !b.visible) continue;
        const HouseAdScreen::Rect r = ads->banner_rect(b);
        const float top = h - static_cast<float>(r.y + r.height);
        screen->AddRectFilled(ImVec2(static_cast<float>(r.x), top),
                              ImVec2(static_cast<float>(r.x + r.width), top + static_cast<float>(r.height)),
                              IM_COL32(30, 60, 120, 230));
        screen->AddText(ImVec2(static_cast<float>(r.x) + 6, top + 4), IM_COL32(255, 255, 255, 255),
                        ("house ad " + b.unit_id).c_str());
    }
    if (const HouseAdScreen::Panel* panel = ads->panel()) {
        ImGui::SetNextWindowPos(ImVec2(0, 0), ImGuiCond_Always);
        ImGui::SetNextWindowSize(ImVec2(w, h), ImGuiCond_Always);
        ImGui::Begin("House ad", nullptr,
                     ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
                         ImGuiWindowFlags_NoSavedSettings);
        ImGui::Text("%s", panel->kind.c_str());
        ImGui::Text("%s", panel->source.c_str());
        ImGui::Text("on screen %.1f s", static_cast<double>(panel->shown_s));
        if (panel->watch_s > 0 && panel->shown_s < panel->watch_s)
            ImGui::Text("closing now skips it (%.1f s to watch)", static_cast<double>(panel->watch_s - panel->shown_s));
        if (ImGui::Button("Close")) pending_.push_back([ads] { ads->press_close(); });
        ImGui::End();
    }
}

void WidgetOverlay::apply() {
    auto run = std::move(pending_);
    pending_.clear();
    for (auto& f : run) f();
}

}  // namespace fh
