#pragma once
// Game time. The frame loop advances it by a fixed or measured frame time; scripts read it.

#include <cstdint>

namespace fh {

class Clock {
public:
    float delta() const { return delta_; }                  // scaled frame time, s
    float unscaled_delta() const { return unscaled_delta_; }  // s
    double now() const { return now_; }                     // scaled time since start, s
    double unscaled_now() const { return unscaled_now_; }
    float scale() const { return scale_; }
    void set_scale(float s) { scale_ = s < 0 ? 0 : s; }
    float fixed_step() const { return fixed_step_; }
    void set_fixed_step(float s) { fixed_step_ = s > 1e-5f ? s : 1e-5f; }
    std::uint64_t frame() const { return frame_; }

    // Called by the frame loop only.
    void advance(float unscaled_dt) {
        unscaled_delta_ = unscaled_dt;
        delta_ = unscaled_dt * scale_;
        now_ += delta_;
        unscaled_now_ += unscaled_dt;
        ++frame_;
    }

private:
    float delta_ = 0, unscaled_delta_ = 0;
    double now_ = 0, unscaled_now_ = 0;
    float scale_ = 1;
    float fixed_step_ = 0.02f;
    std::uint64_t frame_ = 0;
};

}  // namespace fh
