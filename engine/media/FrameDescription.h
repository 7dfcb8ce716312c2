#pragma once
// What one frame shows, read from the scene after the scripts: the only thing a drawing
// back end consumes. Colours are final (materials, glow and the infrared correction
// applied), transforms are world matrices, screen pictures are pixel rectangles.
// A FrameBuilder fills one of these again every frame, reusing its lists.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/media/MeshRenderer.h"

namespace fh {

class SceneObject;

// Column-major 4×4, as GL reads it.
struct Mat4 {
    std::array<float, 16> m{};

    float& at(int row, int col) { return m[static_cast<std::size_t>(col * 4 + row)]; }
    float at(int row, int col) const { return m[static_cast<std::size_t>(col * 4 + row)]; }
    static Mat4 identity();
    // Scale, then rotate, then move: a transform's local matrix.
    static Mat4 trs(Vec3 position, Quat rotation, Vec3 scale);
    Mat4 operator*(const Mat4& o) const;
    Vec3 transform_point(Vec3 p) const;
    Vec3 column(int c) const { return {at(0, c), at(1, c), at(2, c)}; }
    bool operator==(const Mat4&) const = default;
};

struct FrameCamera {
    Vec3 position;
    Quat rotation;                 // looks along +z
    float field_of_view = 60;      // degrees, vertical
    float near_clip = 0.3f, far_clip = 1000;
    int viewport_x = 0, viewport_y = 0, viewport_width = 1280, viewport_height = 720;  // pixels

    float aspect() const {
        return viewport_height > 0 ? static_cast<float>(viewport_width) / static_cast<float>(viewport_height) : 1.0f;
    }
};

struct FrameSky {
    Color top{0.32f, 0.5f, 0.78f, 1};
    Color horizon{0.72f, 0.8f, 0.88f, 1};
    Color disc{1, 0.97f, 0.85f, 1};  // the sun, or the moon at night
    float disc_degrees = 3;          // angular size of the disc
    bool night = false;
};

struct FrameFog {
    Color colour{0.72f, 0.8f, 0.88f, 1};
    float start = 150, end = 600;  // m from the eye; nothing is drawn past end
};

struct FrameItem {
    PrimitiveMesh mesh = PrimitiveMesh::cube;
    Mat4 world;
    Color colour;           // final, alpha included
    bool glow = false;      // drawn unlit at full colour (the infrared heat look, flashes)
    bool fixed = false;     // part of static scenery: batch it
    Vec3 centre;            // world centre and bounding radius, for culling
    float radius = 0;
    const SceneObject* object = nullptr;  // where it came from (tests, debugging)
    bool textured = false;  // its material names a main texture: drawn with a surface pattern
    Vec2 texture_offset;    // of "_MainTex", in texture lengths (flowing water)
    Vec2 texture_tiling{1, 1};  // texture lengths across the shape

    bool operator==(const FrameItem&) const = default;
};

// A point or spot light (a spot is lit as a point): colour × intensity, fading to
// nothing at its range.
struct FrameLight {
    Vec3 position;
    Color colour;
    float range = 10;  // m
    const SceneObject* object = nullptr;
};

// A ground as a height grid: sample (c, r) lies at world origin + (c·cell, h, r·cell).
struct FrameGround {
    const std::vector<float>* heights = nullptr;  // rows × columns, row by row
    int columns = 0, rows = 0;
    float cell_size = 1;
    Vec3 origin;
    // Colours by height and slope.
    Color low, high, top, steep;
    float high_from = 6, top_from = 12;  // m above the origin
    float steep_from = 0.35f;            // 1 − normal.y where rock shows
    float skirt_depth = 0;               // m the edges drop, for a shore
    bool infrared = false;               // colours go through the correction
    Color infrared_tint;
    const SceneObject* object = nullptr;
};

enum class ScreenShape { fill, crosshair, hitmarker, vignette, scope };

struct FrameScreenPicture {
    ScreenShape shape = ScreenShape::fill;
    float x = 0, y = 0, width = 0, height = 0;  // pixels, bottom-left origin
    Color colour;
};

struct FrameDescription {
    bool has_camera = false;
    FrameCamera camera;
    Vec3 sun_direction{0.3f, -0.8f, 0.5f};  // unit, the way the light travels
    Color sun_colour{0.9f, 0.9f, 0.85f, 1};
    Color ambient{0.25f, 0.25f, 0.28f, 1};
    FrameSky sky;
    FrameFog fog;
    bool infrared = false;
    std::vector<FrameItem> items;
    std::vector<FrameLight> lights;  // the nearest to the camera first, at most max_lights
    static constexpr std::size_t max_lights = 8;
    std::vector<FrameGround> grounds;
    std::vector<FrameScreenPicture> screen;  // in drawing order, later on top
};

// The colour the infrared correction turns an unlit colour into: the world goes dark,
// tinted; glowing things keep their own colour.
Color infrared_colour(Color c, Color tint);

}  // namespace fh
