#pragma once
// A slider: a value within [min, max], optionally whole numbers only.
//
// Reads are always within the range. Code that sets the value (or the range) clamps at
// once; authored and console writes store the number as given, and it is clamped when
// read and when the slider is enabled, so the order of authored fields does not matter.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace fh {

class Slider : public Component {
    FH_COMPONENT(Slider)
public:
    // Which way the value grows along the slider's rect, for touches.
    enum class Direction { left_to_right, right_to_left, bottom_to_top, top_to_bottom };
    Direction direction = Direction::left_to_right;  // authored, by name
    bool interactable = true;  // authored: off, a read-out bar (no knob, no touches)
    Color fill_color{0.95f, 0.62f, 0.16f, 1};  // authored
    Color track_color{0.1f, 0.1f, 0.1f, 0.7f};  // authored

    float value() const { return settle(value_); }
    void set_value(float v);  // a non-finite number is refused with a log line
    float min() const { return min_; }
    float max() const { return max_; }
    // A range given the wrong way round clamps to the span between the two.
    void set_range(float min, float max);
    bool whole_numbers() const { return whole_numbers_; }
    void set_whole_numbers(bool on);
    // 0 at min, 1 at max: where the handle sits, for drawing.
    float normalized_value() const;

    void on_enable() override { value_ = settle(value_); }

private:
    float settle(float v) const;
    void store_authored(float v) { value_ = v; }

    float value_ = 0;             // authored "value"
    float min_ = 0;               // authored "min"
    float max_ = 1;               // authored "max"
    bool whole_numbers_ = false;  // authored "whole_numbers"
};

}  // namespace fh
