#include "engine/core/Noise.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace fh {

namespace {

// A fixed shuffle of 0…255, made once at compile time: the lattice's hash.
constexpr std::array<std::uint8_t, 256> make_permutation() {
    std::array<std::uint8_t, 256> p{};
    for (int i = 0; i < 256; ++i) p[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    std::uint32_t state = 0x9E3779B9u;
    for (int i = 255; i > 0; --i) {
        state = state * 1664525u + 1013904223u;
        const auto j = static_cast<std::size_t>((state >> 8) % static_cast<std::uint32_t>(i + 1));
        const std::uint8_t t = p[static_cast<std::size_t>(i)];
        p[static_cast<std::size_t>(i)] = p[j];
        p[j] = t;
    }
    return p;
}

constexpr std::array<std::uint8_t, 256> permutation = make_permutation();

int hash(int x, int y) {
    return permutation[static_cast<std::size_t>((permutation[static_cast<std::size_t>(x & 255)] + y) & 255)];
}

// Eight unit gradients, every 45 degrees.
float dot_gradient(int h, float x, float y) {
    constexpr float d = 0.70710678f;
    switch (h & 7) {
    case 0: return x;
    case 1: return -x;
    case 2: return y;
    case 3: return -y;
    case 4: return d * (x + y);
    case 5: return d * (x - y);
    case 6: return d * (-x + y);
    default: return d * (-x - y);
    }
}

// 6t⁵ − 15t⁴ + 10t³: flat at both ends, so slopes match across cells.
float fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

float lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

float gradient_noise(float x, float y) {
    const float fx = std::floor(x), fy = std::floor(y);
    // Through a wide integer so far coordinates (seeds up to 65535 and beyond) wrap, not overflow.
    const int ix = static_cast<int>(static_cast<long long>(fx) & 255);
    const int iy = static_cast<int>(static_cast<long long>(fy) & 255);
    const float dx = x - fx, dy = y - fy;
    const float n00 = dot_gradient(hash(ix, iy), dx, dy);
    const float n10 = dot_gradient(hash(ix + 1, iy), dx - 1, dy);
    const float n01 = dot_gradient(hash(ix, iy + 1), dx, dy - 1);
    const float n11 = dot_gradient(hash(ix + 1, iy + 1), dx - 1, dy - 1);
    const float u = fade(dx), v = fade(dy);
    // With unit gradients the raw value stays within ±√½; √2 stretches it to ±1.
    const float n = 1.41421356f * lerp(lerp(n00, n10, u), lerp(n01, n11, u), v);
    return n < -1 ? -1 : (n > 1 ? 1 : n);
}

}  // namespace fh
