/*
 * Reads smooth noise along a line that moves with scene time and maps it to the light's intensity.
 * on_start picks the line through random, so it must run before the first frame.
 */
#include "game/scenery/SoftFlicker.h"

#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/Noise.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/media/Light.h"

namespace fh {

const TypeInfo& SoftFlicker::static_type() {
    return define_type<SoftFlicker>("SoftFlicker", [](auto& t) {
        t.template base<Script>();
        t.field("minIntensity", &SoftFlicker::minIntensity);
        t.field("maxIntensity", &SoftFlicker::maxIntensity);
        t.field("random", &SoftFlicker::random);
    });
}

// The field random hides the base's random(), hence the qualified call; fmod turns a draw of
// exactly 65535 into 0.
void SoftFlicker::on_start() {
    // 0 up to, not including, 65535.
    random = std::fmod(Script::random().range(0.0f, 65535.0f), 65535.0f);
}

void SoftFlicker::on_frame() {
    Light* light = object().get_component<Light>();
    if (!light) return;
    const float n = perlin_noise(random, static_cast<float>(clock().now()) * 3);
    light->intensity = minIntensity + (maxIntensity - minIntensity) * n;
}

}  // namespace fh
