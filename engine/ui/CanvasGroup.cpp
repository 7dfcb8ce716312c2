/*
 * Answers whether a widget can be used and how opaque it is, walking from its object up through
 * the parents on each call. Nothing is cached, so a changed or disabled group counts at the next
 * query.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/ClampedField.h"

namespace fh {

const TypeInfo& CanvasGroup::static_type() {
    static const TypeInfo info = [] {
        TypeBuilder<CanvasGroup> t("CanvasGroup");
        t.base<Component>();
        t.field("interactable", &CanvasGroup::interactable);
        t.field("blocks_touches", &CanvasGroup::blocks_touches);
        TypeInfo i = t.take();
        i.fields.push_back(ui_detail::clamped_field("alpha", &CanvasGroup::alpha, &CanvasGroup::set_alpha));
        return i;
    }();
    return info;
}

void CanvasGroup::set_alpha(float a) {
    // Comparisons with NaN are false, so std::clamp would let it through and alpha_of would become
    // NaN for the widgets below.
    if (std::isnan(a)) return;
    alpha_ = std::clamp(a, 0.0f, 1.0f);
}

bool CanvasGroup::allows_interaction(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->parent())
        for (const auto& c : p->components())
            if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->enabled() && (!g->interactable || !g->blocks_touches))
                return false;
    return true;
}

float CanvasGroup::alpha_of(const SceneObject& o) {
    // Alphas of 0.5 on the object and 0.5 on a parent give 0.25; without groups the result stays
    // 1.
    float a = 1;
    for (const SceneObject* p = &o; p; p = p->parent())
        for (const auto& c : p->components())
            if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->enabled()) a *= g->alpha();
    return a;
}

}  // namespace fh
