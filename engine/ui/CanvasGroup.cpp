#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/ClampedField.h"

namespace fh {

const TypeInfo& CanvasGroup::static_type() {
    static const TypeInfo info = [] {
        TypeBuilder<CanvasGroup> t("CanvasGroup");
        t.base<Component>();
        TypeInfo i = t.take();
        i.fields.push_back(ui_detail::clamped_field("alpha", &CanvasGroup::alpha, &CanvasGroup::set_alpha));
        return i;
    }();
    return info;
}

void CanvasGroup::set_alpha(float a) {
    if (std::isnan(a)) return;
    alpha_ = std::clamp(a, 0.0f, 1.0f);
}

}  // namespace fh
