/*
 * Keeps a scrollbar's position within 0…1, whether code or the authored field sets it.
 */
#include "engine/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/ClampedField.h"

namespace fh {

const TypeInfo& Scrollbar::static_type() {
    static const TypeInfo info = [] {
        TypeBuilder<Scrollbar> t("Scrollbar");
        t.base<Component>();
        TypeInfo i = t.take();
        i.fields.push_back(ui_detail::clamped_field("value", &Scrollbar::value, &Scrollbar::set_value));
        return i;
    }();
    return info;
}

void Scrollbar::set_value(float v) {
    // std::clamp would let not-a-number through, as every comparison with it is false; infinities
    // do clamp to an end.
    if (std::isnan(v)) return;
    value_ = std::clamp(v, 0.0f, 1.0f);
}

}  // namespace fh
