/*
 * Drives a light's intensity from noise read at a place drawn in on_start and moving with scene
 * time. An object without a Light is left alone.
 */
#include "game/scenery/TorchLight.h"

#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/Noise.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/media/Light.h"

namespace fh {

const TypeInfo& TorchLight::static_type() {
    return define_type<TorchLight>("TorchLight", [](auto& t) {
        t.template base<Script>();
        t.field("minIntensity", &TorchLight::minIntensity);
        t.field("maxIntensity", &TorchLight::maxIntensity);
        t.field("random", &TorchLight::random);
    });
}

void TorchLight::on_start() {
    // 0 up to, not including, 65535.
    random = std::fmod(Script::random().range(0.0f, 65535.0f), 65535.0f);
}

void TorchLight::on_frame() {
    Light* light = object().get_component<Light>();
    if (!light) return;
    // Advances 5 noise units per second where SoftFlicker advances 3.
    const float n = perlin_noise(random, static_cast<float>(clock().now()) * 5);
    // With bounds 0.8 and 1.6, noise of 0.25 gives 0.8 + 0.8 * 0.25 = 1.
    light->intensity = minIntensity + (maxIntensity - minIntensity) * n;
}

}  // namespace fh
