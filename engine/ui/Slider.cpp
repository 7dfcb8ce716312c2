/*
 * Keeps a slider's value within its range. Code that sets the value, range or whole-number mode
 * settles the stored value at once, while an authored value is stored raw and settled on reading.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/ClampedField.h"

namespace fh {

const TypeInfo& Slider::static_type() {
    static const TypeInfo info = [] {
        TypeBuilder<Slider> t("Slider");
        t.base<Component>();
        t.field("min", &Slider::min_);
        t.field("max", &Slider::max_);
        t.field("whole_numbers", &Slider::whole_numbers_);
        t.field("interactable", &Slider::interactable);
        t.field("fill_color", &Slider::fill_color);
        t.field("track_color", &Slider::track_color);
        t.enum_field("direction", &Slider::direction, {"left_to_right", "right_to_left", "bottom_to_top", "top_to_bottom"});
        TypeInfo i = t.take();
        // Stored unclamped because max may be read later: a value of 50 clamped against the
        // default max of 1 would stay 1 after max became 100.
        i.fields.push_back(ui_detail::clamped_field("value", &Slider::value, &Slider::store_authored));
        return i;
    }();
    return info;
}

float Slider::settle(float v) const {
    // std::clamp needs lo <= hi, and authored ends may come the wrong way round.
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    if (!std::isfinite(v)) v = lo;
    // Rounded before the clamp, so the range has the last word: with max 2.5, 2.5 rounds to 3 and
    // is held to 2.5.
    if (whole_numbers_) v = std::round(v);
    return std::clamp(v, lo, hi);
}

void Slider::set_value(float v) {
    if (!std::isfinite(v)) {
        log_line(object().path() + ": Slider: value " + std::to_string(v) + " refused");
        return;
    }
    value_ = settle(v);
}

void Slider::set_range(float min, float max) {
    if (!std::isfinite(min) || !std::isfinite(max)) {
        log_line(object().path() + ": Slider: range refused, not a finite number");
        return;
    }
    min_ = min;
    max_ = max;
    value_ = settle(value_);
}

void Slider::set_whole_numbers(bool on) {
    whole_numbers_ = on;
    value_ = settle(value_);
}

float Slider::normalized_value() const {
    float span = max_ - min_;
    if (span == 0) return 0;
    return (value() - min_) / span;
}

}  // namespace fh
