#pragma once
// Smooth 2-D gradient noise (Perlin's): flickering lights, swaying things.
//
//   float n = fh::perlin_noise(seed, now * 3);   // 0…1, changes smoothly with now
//
// The same point always gives the same value; there is no state and no seed beyond the
// coordinates themselves.

namespace fh {

// −1…1, exactly 0 at every integer point; continuous with continuous slopes.
float gradient_noise(float x, float y);

// The same noise moved to 0…1 (0.5 at every integer point).
inline float perlin_noise(float x, float y) { return 0.5f + 0.5f * gradient_noise(x, y); }

}  // namespace fh
