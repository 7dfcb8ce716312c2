/*
 * Draws a frame description with OpenGL: the sky, solid moving items, static scenery, the grounds,
 * patterned surfaces, see-through items, and last the screen pictures. Near the start, draw stores
 * the eye, fog end, frustum planes and lamp count that the visibility and lamp tests read, so
 * those tests mean nothing before it. Static items are baked into one world-space mesh that is
 * rebuilt when the frame's fixed items differ from the copies kept, and ground meshes are cached
 * per object until they change or leave the frame. Construction, drawing and destruction need a
 * current GL context.
 */
#include "app/desktop/SceneRenderer.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>
#include <numbers>
#include <string>

#include "app/desktop/GlProgram.h"
#include "engine/core/Log.h"
#include "engine/media/FrameBuilder.h"
#include "engine/media/GroundTiles.h"
#include "engine/media/PeakShape.h"

namespace fh {

namespace {

constexpr float pi = std::numbers::pi_v<float>;
// The layout is shared by push_vertex, which writes it, upload, which points the attributes at
// floats 0, 3 and 6, and make_indexed, which compares whole vertices. Changing it means changing
// all of them.
constexpr int stride_floats = 10;          // position, normal, colour (rgba)
constexpr float chunk_size = 32;           // m, static batch cells: small enough that near and far trees take their own shapes
constexpr float small_radius = 1.6f;       // m, props this size go in the near-only batch
constexpr float small_draw_distance = 90;  // m
constexpr float coarse_from = 40;          // m, cells this far use the coarse shapes
constexpr float coarse_below_px = 16;      // items smaller than this on screen (radius) use them too
constexpr float ground_step2_below_px = 40;  // ground cells narrower than this on screen: every second vertex
constexpr float ground_step4_below_px = 16;  // and every fourth

// Our cameras look along +z; GL's eye space looks along -z, so z is flipped last.
Mat4 view_matrix(Vec3 position, Quat rotation) {
    // Undoes the camera's placing: the translation applies first, then the inverse rotation, then
    // the flip. For an unturned camera at the origin, a point 5 m ahead at z = 5 ends at z = -5,
    // in front of GL's eye.
    Mat4 inv = Mat4::trs({}, rotation.inverse(), {1, 1, 1});
    Mat4 t = Mat4::identity();
    t.at(0, 3) = -position.x;
    t.at(1, 3) = -position.y;
    t.at(2, 3) = -position.z;
    Mat4 flip = Mat4::identity();
    flip.at(2, 2) = -1;
    return flip * inv * t;
}

Mat4 perspective(float fov_deg, float aspect, float near_clip, float far_clip) {
    // Scales y so that half the field of view reaches 1: at 90 degrees, tan 45 is 1 and f is 1.
    // The aspect ratio then narrows x alone, so the angle given is the vertical one.
    const float f = 1.0f / std::tan(fov_deg * 0.5f * deg_to_rad);
    Mat4 p;
    p.at(0, 0) = f / aspect;
    p.at(1, 1) = f;
    p.at(2, 2) = (far_clip + near_clip) / (near_clip - far_clip);
    p.at(2, 3) = 2 * far_clip * near_clip / (near_clip - far_clip);
    // Puts the distance ahead of the eye into w. At the near plane the two depth terms then give
    // -near over near, which is -1, and at the far plane they give 1.
    p.at(3, 2) = -1;
    return p;
}

// The inverse transpose of the upper 3×3, for normals under non-uniform scale.
void normal_matrix(const Mat4& m, float out[9]) {
    // The cross products over the determinant are the columns sought, written one column after
    // another as GL and transform_dir read them. A scale of (2, 1, 1) has determinant 2 and gives
    // the diagonal 0.5, 1, 1, so normals lean away from the stretched axis.
    const Vec3 a = m.column(0), b = m.column(1), c = m.column(2);
    const float det = dot(a, cross(b, c));
    // A matrix flattened to no volume has no inverse; a factor of 0 gives a matrix of zeros
    // instead of a division by zero.
    const float s = std::abs(det) > 1e-12f ? 1.0f / det : 0.0f;
    const Vec3 r0 = cross(b, c) * s, r1 = cross(c, a) * s, r2 = cross(a, b) * s;  // rows of the inverse, as columns
    const Vec3 cols[3] = {r0, r1, r2};
    for (int i = 0; i < 3; ++i) {
        out[i * 3 + 0] = cols[i].x;
        out[i * 3 + 1] = cols[i].y;
        out[i * 3 + 2] = cols[i].z;
    }
}

// Multiplies by a 3×3 matrix stored column by column. The result is not of unit length under
// scaling, so rebuild_batch normalises it.
Vec3 transform_dir(const float n[9], Vec3 v) {
    return {n[0] * v.x + n[3] * v.y + n[6] * v.z, n[1] * v.x + n[4] * v.y + n[7] * v.z,
            n[2] * v.x + n[5] * v.y + n[8] * v.z};
}

void push_vertex(std::vector<float>& out, Vec3 p, Vec3 n, Color c) {
    out.insert(out.end(), {p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b, c.a});
}

// A triangle whose winding faces its normal's way (clockwise seen from outside in our
// left-handed space, which is what GL_CW fronts mean after the view's flip).
void push_triangle(std::vector<float>& out, Vec3 a, Vec3 b, Vec3 c, Vec3 na, Vec3 nb, Vec3 nc) {
    const Vec3 face = cross(b - a, c - a);
    // The callers need not care about corner order: if the cross product points against the summed
    // normals, two corners trade places. Their normals must swap with them, or smooth shapes would
    // be lit with the wrong corner's normal. For the plane's first triangle the cross product is
    // (0, -1, 0) against normals pointing up, so it is swapped.
    if (dot(face, na + nb + nc) < 0) {
        std::swap(b, c);
        std::swap(nb, nc);
    }
    const Color white = Color::white();
    push_vertex(out, a, na, white);
    push_vertex(out, b, nb, white);
    push_vertex(out, c, nc, white);
}

void push_flat(std::vector<float>& out, Vec3 a, Vec3 b, Vec3 c, Vec3 n) { push_triangle(out, a, b, c, n, n, n); }

// Holds one axis at -0.5 or 0.5 and spans the other two, taken in cyclic order, with two triangles
// sharing a diagonal. Six faces give 36 corners, which make_indexed folds to 24, since the three
// faces that meet at a corner have different normals.
std::vector<float> cube_vertices() {
    std::vector<float> v;
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-h, h}) {
            auto corner = [&](float u, float w) {
                float c[3];
                // The modulo wraps the axes round: for axis 2 (z), u goes to x and w to y.
                c[axis] = side;
                c[(axis + 1) % 3] = u;
                c[(axis + 2) % 3] = w;
                return Vec3{c[0], c[1], c[2]};
            };
            float nn[3] = {0, 0, 0};
            nn[axis] = side > 0 ? 1.0f : -1.0f;
            const Vec3 n{nn[0], nn[1], nn[2]};
            push_flat(v, corner(-h, -h), corner(h, -h), corner(h, h), n);
            push_flat(v, corner(-h, -h), corner(h, h), corner(-h, h), n);
        }
    return v;
}

// Turns an outline of (radius, height, normal radius, normal height) about y, smooth.
struct OutlinePoint {
    float r, y, nr, ny;
};
// Neighbouring outline points make one band of segments quads, two triangles each. An outline of 9
// points turned in 12 segments has 8 bands of 24 triangles, and those that touch a pole have no
// area.
std::vector<float> revolve(const std::vector<OutlinePoint>& outline, int segments) {
    std::vector<float> v;
    for (std::size_t i = 0; i + 1 < outline.size(); ++i)
        for (int s = 0; s < segments; ++s) {
            const float a0 = 2 * pi * static_cast<float>(s) / static_cast<float>(segments);
            const float a1 = 2 * pi * static_cast<float>(s + 1) / static_cast<float>(segments);
            auto p = [](const OutlinePoint& o, float a) { return Vec3{o.r * std::cos(a), o.y, o.r * std::sin(a)}; };
            auto n = [](const OutlinePoint& o, float a) {
                return Vec3{o.nr * std::cos(a), o.ny, o.nr * std::sin(a)}.normalized();
            };
            const OutlinePoint &lo = outline[i], &hi = outline[i + 1];
            // Two points both on the axis would make a band with no surface, so it is left out.
            if (lo.r > 0 || hi.r > 0) {
                push_triangle(v, p(lo, a0), p(lo, a1), p(hi, a1), n(lo, a0), n(lo, a1), n(hi, a1));
                push_triangle(v, p(lo, a0), p(hi, a1), p(hi, a0), n(lo, a0), n(hi, a1), n(hi, a0));
            }
        }
    return v;
}

// Gives steps + 1 points, both ends included. The normal is the ellipse's gradient, which differs
// from the direction to the centre once rx and ry differ: for a cap of 0.5 by 0.25 it is (2, 0) at
// the rim and (0, 4) at the top. revolve brings it to unit length.
std::vector<OutlinePoint> ellipse_arc(float rx, float ry, float centre_y, float from_deg, float to_deg, int steps) {
    std::vector<OutlinePoint> out;
    for (int i = 0; i <= steps; ++i) {
        const float a = (from_deg + (to_deg - from_deg) * static_cast<float>(i) / static_cast<float>(steps)) * deg_to_rad;
        out.push_back({rx * std::cos(a), centre_y + ry * std::sin(a), std::cos(a) / rx, std::sin(a) / ry});
    }
    return out;
}

// Every primitive fits a 1 m cube centred on its object; a plane is 1 m square. The
// coarse ones stand in far away.
std::vector<float> primitive_vertices(PrimitiveMesh kind, bool coarse = false) {
    const int rings = coarse ? 2 : 4, segments = coarse ? 6 : 12;
    switch (kind) {
    case PrimitiveMesh::cube:
        return cube_vertices();
    case PrimitiveMesh::sphere:
        return revolve(ellipse_arc(0.5f, 0.5f, 0, -90, 90, 2 * rings), segments);
    case PrimitiveMesh::capsule: {
        // Half a metre of tube between two caps a quarter metre high.
        auto outline = ellipse_arc(0.5f, 0.25f, -0.25f, -90, 0, rings);
        auto top = ellipse_arc(0.5f, 0.25f, 0.25f, 0, 90, rings);
        // The lower arc ends at height -0.25 and the upper starts at 0.25, both with radius 0.5,
        // so the band revolve makes between those two points is the tube. At 4 rings that is 10
        // points and 9 bands.
        outline.insert(outline.end(), top.begin(), top.end());
        return revolve(outline, segments);
    }
    case PrimitiveMesh::cylinder: {
        // The side has level normals and the caps upright ones. The rim's positions coincide but
        // the normals do not, so make_indexed keeps them apart and the edge stays sharp.
        std::vector<float> v = revolve({{0.5f, -0.5f, 1, 0}, {0.5f, 0.5f, 1, 0}}, segments);
        const Vec3 up{0, 1, 0}, down{0, -1, 0};
        const float n = static_cast<float>(segments);
        for (int s = 0; s < segments; ++s) {
            const float a0 = 2 * pi * static_cast<float>(s) / n, a1 = 2 * pi * static_cast<float>(s + 1) / n;
            const Vec3 p0{0.5f * std::cos(a0), 0, 0.5f * std::sin(a0)}, p1{0.5f * std::cos(a1), 0, 0.5f * std::sin(a1)};
            push_flat(v, {0, 0.5f, 0}, p0 + up * 0.5f, p1 + up * 0.5f, up);
            push_flat(v, {0, -0.5f, 0}, p0 + down * 0.5f, p1 + down * 0.5f, down);
        }
        return v;
    }
    // Lies at y = 0 and spans x and z. Culling is turned off for planes and quads in draw_item, so
    // one face serves both sides there.
    case PrimitiveMesh::plane: {
        std::vector<float> v;
        const Vec3 up{0, 1, 0};
        push_flat(v, {-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, up);
        push_flat(v, {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, up);
        return v;
    }
    case PrimitiveMesh::quad: {
        std::vector<float> v;
        const Vec3 back{0, 0, -1};  // faces a camera looking along +z
        push_flat(v, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, back);
        push_flat(v, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, back);
        return v;
    }
    case PrimitiveMesh::peak: {
        // Seen only far off, so it has no coarse form; its faces carry their colours.
        std::vector<float> v;
        for (const ShapeVertex& p : peak_triangles(1)) push_vertex(v, p.position, p.normal, p.colour);
        return v;
    }
    }
    // A kind not handled above gives an empty list, which becomes a mesh with no indices.
    return {};
}

// Shared vertices and indices: a vertex is shaded once however many triangles meet at it.
struct Indexed {
    std::vector<float> vertices;
    std::vector<unsigned> indices;
};
// Numbers vertices in the order they first appear and emits one index per input corner, so the
// triangle order is kept. The rounding to 0.0001 belongs to the comparison alone; the stored
// vertex keeps its exact values.
Indexed make_indexed(const std::vector<float>& flat) {
    Indexed out;
    std::map<std::array<float, stride_floats>, unsigned> seen;
    for (std::size_t v = 0; v + stride_floats <= flat.size(); v += stride_floats) {
        std::array<float, stride_floats> key{};  // colour too: a peak's snow edge keeps its corners apart
        // Rounding closes the seam of turned shapes: the last segment ends at 2π and the first
        // starts at 0, whose sines differ by a tiny float error and would otherwise count as two
        // vertices.
        for (std::size_t i = 0; i < key.size(); ++i) key[i] = std::round(flat[v + i] * 1e4f) / 1e4f;
        auto [it, added] = seen.try_emplace(key, static_cast<unsigned>(out.vertices.size() / stride_floats));
        if (added)
            out.vertices.insert(out.vertices.end(), flat.begin() + static_cast<std::ptrdiff_t>(v),
                                flat.begin() + static_cast<std::ptrdiff_t>(v + stride_floats));
        out.indices.push_back(it->second);
    }
    return out;
}


// Lighting and fog per vertex: cheap enough for a software rasteriser at full screen.
const char* lit_vertex = R"(
precision highp float;
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec4 colour;
uniform mat4 mvp;
uniform mat4 model;
uniform mat3 normal_matrix;
uniform vec4 tint;
uniform float glow;
uniform vec3 sun_dir;
uniform vec3 sun_colour;
uniform vec3 ambient;
uniform vec3 eye;
uniform vec3 fog_colour;
uniform vec2 fog_range;
out vec4 shade;
out vec2 surface;
out vec3 lamp_base;  // what the lamps light: the colour, less fog and glow
out vec3 world_position;
out vec3 world_normal;
void main() {
    vec4 world = model * vec4(position, 1.0);
    vec3 n = normalize(normal_matrix * normal);
    vec4 base = colour * tint;
    float sun = max(dot(n, -sun_dir), 0.0);
    // Sky light from above, the sun on faces turned to it; held short of washing out.
    vec3 light = ambient * (0.6 + 0.25 * n.y) + sun_colour * (0.75 * sun);
    vec3 lit = base.rgb * min(light, vec3(1.15));
    // Texture space of a unit plane (x, z) or quad (x, y): one length across the shape.
    surface = vec2(position.x + 0.5, position.z + position.y + 0.5);
    vec3 c = mix(lit, base.rgb, glow);
    float fog = clamp((distance(world.xyz, eye) - fog_range.x) / (fog_range.y - fog_range.x), 0.0, 1.0);
    shade = vec4(mix(c, fog_colour, fog * (1.0 - 0.6 * glow)), base.a);
    lamp_base = base.rgb * (1.0 - fog) * (1.0 - glow);
    world_position = world.xyz;
    world_normal = n;
    gl_Position = mvp * vec4(position, 1.0);
}
)";

// The arrays hold 8 lamps, so light_count must not go past that. A lamp fades with the square of
// the range left: at 5 m from a lamp of range 10, fall is 0.5 and a quarter of the light arrives.
// Faces turned away still get 0.25 of it. The ripple scales the colour between 0.72 and 1.
const char* lit_fragment = R"(
precision mediump float;
in vec4 shade;
in vec2 surface;
in vec3 lamp_base;
in vec3 world_position;
in vec3 world_normal;
uniform vec3 texture_offset;  // xy in texture lengths, z: 1 when the item is textured
uniform vec2 texture_tiling;
uniform int light_count;
uniform vec4 light_place[8];   // xyz, range
uniform vec3 light_colour[8];  // colour × intensity
out vec4 frag;
// A smooth wave of period 1 (within 2 % of a cosine); sin() costs a software rasteriser
// many times as much on every pixel of the water.
float wave(float x) {
    float t = abs(fract(x) - 0.5) * 4.0 - 1.0;
    return t * (1.5 - 0.5 * t * t);
}
void main() {
    // Lamps per pixel: a torch's pool of light is smaller than a ground cell.
    vec3 c = shade.rgb;
    {
        vec3 lamps = vec3(0.0);
        vec3 n = normalize(world_normal);
        for (int i = 0; i < light_count; ++i) {
            vec3 to_light = light_place[i].xyz - world_position;
            float d = length(to_light);
            float fall = clamp(1.0 - d / light_place[i].w, 0.0, 1.0);
            lamps += light_colour[i] * fall * fall * max(dot(n, to_light / max(d, 0.001)), 0.25);
        }
        c += lamp_base * lamps;
    }
    // A textured surface shows ripples that slide with its texture offset.
    if (texture_offset.z > 0.5) {
        vec2 t = surface * texture_tiling + texture_offset.xy;
        float ripple = wave(4.0 * t.y + 0.35 * wave(2.0 * t.x));
        c *= 0.86 + 0.14 * ripple;
    }
    frag = vec4(c, shade.a);
}
)";

// Most draws: no lamp reaches them and they carry no pattern, so the pixel is the vertex
// colour. A software rasteriser pays for every instruction on every pixel, taken or not.
const char* plain_fragment = R"(
precision mediump float;
in vec4 shade;
out vec4 frag;
void main() { frag = shade; }
)";

// The sky first, under everything: a screen grid coloured per vertex (the gradient and the
// glow round the sun) from the horizon up, the stars, then the disc as a small round quad.
const char* sky_vertex = R"(
precision highp float;
layout(location = 0) in vec3 corner;  // a star's is its bearing, height and brightness
uniform mat4 inverse_vp;
uniform mat4 vp;
uniform vec3 top;
uniform vec3 horizon;
uniform vec3 disc;
uniform vec3 to_disc;
uniform float night;
uniform float disc_pass;
uniform vec3 disc_centre;
uniform vec3 disc_right;
uniform vec3 disc_up;
uniform vec3 sky_eye;
uniform float star_reach;
uniform float sky_from;  // the screen's y where the sky starts: lower corners move up to it
out vec3 shade;
out vec2 uv;
// The sky's colour the way d looks: the gradient and the glow round the disc.
vec3 sky_colour(vec3 d) {
    vec3 c = mix(horizon, top, sqrt(clamp(d.y, 0.0, 1.0)));
    float a = max(dot(d, to_disc), 0.0);
    float a2 = a * a, a4 = a2 * a2, a8 = a4 * a4, a16 = a8 * a8, a32 = a16 * a16;
    return c + disc * (a32 * a32 * 0.35 * (1.0 - 0.7 * night));
}
void main() {
    uv = corner.xy;
    if (disc_pass > 1.5) {
        // A star, a point at the far plane; it fades where the sky is not dark (the moon's
        // glow, the haze near the horizon).
        vec3 d = vec3(cos(corner.y) * cos(corner.x), sin(corner.y), cos(corner.y) * sin(corner.x));
        vec3 c = sky_colour(d);
        float dark = 1.0 - smoothstep(0.12, 0.3, dot(c, vec3(0.3, 0.5, 0.2)));
        shade = c + vec3(0.9, 0.92, 1.0) * (corner.z * dark * smoothstep(0.02, 0.12, d.y));
        vec4 p = vp * vec4(sky_eye + d * star_reach, 1.0);
        gl_Position = vec4(p.xy, p.w, p.w);
        gl_PointSize = corner.z > 0.85 ? 2.0 : 1.0;
        return;
    }
    if (disc_pass > 0.5) {
        vec4 p = vp * vec4(disc_centre + corner.x * disc_right + corner.y * disc_up, 1.0);
        gl_Position = vec4(p.xy, p.w, p.w);
        shade = disc;
        return;
    }
    vec2 p = vec2(corner.x, max(corner.y, sky_from));
    vec4 far_point = inverse_vp * vec4(p, 1.0, 1.0);
    vec4 near_point = inverse_vp * vec4(p, -1.0, 1.0);
    shade = sky_colour(normalize(far_point.xyz / far_point.w - near_point.xyz / near_point.w));
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The vertex shader has worked out the colour at the grid's corners and at the stars, so this
// passes it on.
const char* sky_fragment = R"(
precision mediump float;
in vec3 shade;
out vec4 frag;
void main() { frag = vec4(shade, 1.0); }
)";

// The disc's quad, cut round.
const char* disc_fragment = R"(
precision mediump float;
in vec3 shade;
in vec2 uv;
out vec4 frag;
void main() {
    if (dot(uv, uv) > 1.0) discard;
    frag = vec4(shade, 1.0);
}
)";

// Screen pictures in pixels; the shape is drawn from its kind, no texture needed.
const char* screen_vertex = R"(
precision highp float;
const vec2 corners[6] = vec2[6](vec2(0.0, 0.0), vec2(1.0, 0.0), vec2(1.0, 1.0),
                                vec2(0.0, 0.0), vec2(1.0, 1.0), vec2(0.0, 1.0));
uniform vec4 rect;
uniform vec2 screen;
out vec2 uv;
void main() {
    uv = corners[gl_VertexID];
    vec2 p = rect.xy + uv * rect.zw;
    gl_Position = vec4(p / screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The shape numbers are the picture's shape cast to int by draw, so the two must agree; a number
// not tested here leaves a at 1 and fills the rectangle. For a 40 pixel crosshair half_min is 20,
// so the ticks run from 7 to 20 pixels out and are 3 pixels wide.
const char* screen_fragment = R"(
precision mediump float;
in vec2 uv;
uniform vec4 colour;
uniform int shape;
uniform vec2 size;
out vec4 frag;
void main() {
    vec2 p = (uv - 0.5) * size;            // pixels from the centre
    float half_min = 0.5 * min(size.x, size.y);
    float a = 1.0;
    if (shape == 1) {                      // crosshair: four ticks round an open centre
        vec2 q = abs(p);
        float tick = max(step(q.x, 1.5) * step(half_min * 0.35, q.y), step(q.y, 1.5) * step(half_min * 0.35, q.x));
        a = tick * step(max(q.x, q.y), half_min);
    } else if (shape == 2) {               // hit marker: the diagonals, open in the middle
        vec2 q = abs(p);
        float r = length(q);
        a = step(abs(q.x - q.y), 2.0) * step(half_min * 0.3, r) * step(r, half_min * 1.2);
    } else if (shape == 3) {               // pain: red creeping in from the edges
        float r = length((uv - 0.5) * 2.0);
        a = smoothstep(0.55, 1.35, r);
    } else if (shape == 4) {               // scope: dark round a clear circle, a thin ring and lines
        float r = length(p) / half_min;
        float ring = step(0.9, r) * step(r, 0.93);
        float lines = (step(abs(p.x), 1.0) + step(abs(p.y), 1.0)) * step(r, 0.9) * step(0.04, r);
        a = max(step(0.93, r), max(ring, min(lines, 1.0) * 0.9));
    }
    if (a <= 0.0) discard;
    frag = vec4(colour.rgb, colour.a * a);
}
)";

// These are indices into a program's u array, and build_programs fills that array from lists of
// names. The order here must match those lists entry for entry, or values go to the wrong uniform.
enum LitUniform { u_mvp, u_model, u_normal, u_tint, u_glow, u_sun_dir, u_sun_colour, u_ambient, u_eye, u_fog_colour, u_fog_range,
                  u_light_count, u_light_place, u_light_colour, u_texture_offset, u_texture_tiling };
enum SkyUniform { u_inverse_vp, u_vp, u_top, u_horizon, u_disc, u_to_disc, u_night, u_disc_pass, u_disc_centre, u_disc_right, u_disc_up,
                  u_sky_eye, u_star_reach, u_sky_from };
// The grid has 15 rows of 13 points, and its 168 cells take 1008 indices.
constexpr int sky_columns = 12, sky_rows = 14;  // cells of the sky grid: the gradient runs up and down
constexpr int star_total = 2400;                // over the whole upper sky
enum ScreenUniform { u_rect, u_screen, u_colour, u_shape, u_size };

Mat4 inverse(const Mat4& m) {
    // General 4×4 inverse by cofactors (once a frame, for the sky's rays).
    const float* a = m.m.data();
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // The first row of cofactors gives the determinant, so nothing is worked out twice.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Mat4 r;
    // A matrix with almost no determinant gives the identity instead of a division by a number
    // near zero.
    if (std::abs(det) < 1e-20f) return Mat4::identity();
    det = 1.0f / det;
    for (int i = 0; i < 16; ++i) r.m[static_cast<std::size_t>(i)] = inv[i] * det;
    return r;
}

// The factor is clamped here, so callers may pass a value that runs far outside 0 to 1. The result
// is opaque whatever the inputs' alpha.
Color mix(Color a, Color b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

// A little per-sample variation so a slope does not read as one flat colour.
float grain(int c, int r) {
    // Hashes the column and row, so a sample keeps its shade when the ground is rebuilt. The low
    // 10 bits give 0 to 1023, which maps to a factor from 0.93 to 1.07.
    std::uint32_t h = static_cast<std::uint32_t>(c) * 73856093u ^ static_cast<std::uint32_t>(r) * 19349663u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return 0.93f + 0.14f * static_cast<float>(h & 1023u) / 1023.0f;
}

}  // namespace

SceneRenderer::SceneRenderer() {
    build_programs();
    // Without the programs nothing is uploaded, and draw stops after clearing the window.
    if (!ready()) return;
    for (PrimitiveMesh k : {PrimitiveMesh::cube, PrimitiveMesh::sphere, PrimitiveMesh::capsule, PrimitiveMesh::cylinder,
                            PrimitiveMesh::plane, PrimitiveMesh::quad, PrimitiveMesh::peak}) {
        // Level 0 is the fine shape and level 1 the coarse one; draw_item picks with the same
        // numbers.
        for (int q = 0; q < 2; ++q) {
            const Indexed shape = make_indexed(primitive_vertices(k, q == 1));
            primitives_[q][static_cast<int>(k)] = upload(shape.vertices, &shape.indices);
        }
    }
    // The screen shader makes its corners from gl_VertexID and reads no buffer, but core GL still
    // wants a vertex array bound to draw.
    glGenVertexArrays(1, &screen_vao_);
    {
        std::vector<float> grid;
        std::vector<unsigned> index;
        for (int r = 0; r <= sky_rows; ++r)
            for (int c = 0; c <= sky_columns; ++c)
                grid.insert(grid.end(), {-1 + 2 * static_cast<float>(c) / sky_columns, -1 + 2 * static_cast<float>(r) / sky_rows});
        for (int r = 0; r < sky_rows; ++r)
            for (int c = 0; c < sky_columns; ++c) {
                // The corners of a cell: a and b on its lower row, d and e above them. With 13
                // points to a row, the cell at row 1, column 2 has a = 15, b = 16, d = 28 and e =
                // 29. Cells are written row by row from the bottom, which lets draw skip the
                // lowest rows with one offset.
                const unsigned a = static_cast<unsigned>(r * (sky_columns + 1) + c), b = a + 1,
                               d = a + sky_columns + 1, e = d + 1;
                index.insert(index.end(), {a, b, e, a, e, d});
            }
        // The disc's quad after the grid: four corners, two triangles.
        const unsigned q = static_cast<unsigned>(grid.size() / 2);
        // The corners run from -1 to 1 and reach the disc's fragment shader as uv, where a length
        // over 1 is cut away.
        grid.insert(grid.end(), {-1, -1, 1, -1, 1, 1, -1, 1});
        index.insert(index.end(), {q, q + 1, q + 2, q, q + 2, q + 3});
        glGenVertexArrays(1, &sky_.vao);
        glGenBuffers(1, &sky_.vbo);
        glGenBuffers(1, &sky_.ibo);
        glBindVertexArray(sky_.vao);
        glBindBuffer(GL_ARRAY_BUFFER, sky_.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(grid.size() * sizeof(float)), grid.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, sky_.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(index.size() * sizeof(unsigned)), index.data(),
                     GL_STATIC_DRAW);
        glBindVertexArray(0);
        // Also the place in the index buffer where the disc's six indices start.
        sky_.grid_count = sky_rows * sky_columns * 6;
    }
    {
        // The night's stars over the upper sky, the same every night: bearing, height above
        // the horizon (even over the dome) and brightness.
        std::vector<float> stars;
        std::uint32_t h = 2166136261u;
        auto next = [&h] {
            // Xorshift steps from a fixed start. They never take a non-zero state to zero, so the
            // run does not get stuck, and the low 24 bits kept below fit a float exactly.
            h ^= h << 13;
            h ^= h >> 17;
            h ^= h << 5;
            return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0xFFFFFF);
        };
        for (int i = 0; i < star_total; ++i) {
            const float bearing = 2 * pi * next();
            // The area of a sphere's band grows with the sine of its height, so an even draw of
            // the sine spreads the stars evenly; an even draw of the angle would crowd them
            // overhead. The lowest sine of 0.02 is about 1.1 degrees up.
            const float height = std::asin(0.02f + 0.98f * next());
            const float u = next();
            // Squaring makes dim stars the common ones: u = 0.5 gives 0.51, not 0.675. The sky
            // shader draws those above 0.85 two pixels wide, which takes u over about 0.88, or
            // roughly one star in eight.
            stars.insert(stars.end(), {bearing, height, 0.35f + 0.65f * u * u});
        }
        glGenVertexArrays(1, &star_vao_);
        glGenBuffers(1, &star_vbo_);
        glBindVertexArray(star_vao_);
        glBindBuffer(GL_ARRAY_BUFFER, star_vbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(stars.size() * sizeof(float)), stars.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
        glBindVertexArray(0);
        star_count_ = star_total;
        // The stars set their own point size (always so in GLES).
        glEnable(GL_PROGRAM_POINT_SIZE);
    }
    // Room made ahead, so usual frames need not grow these lists while drawing. None of the
    // numbers is a limit.
    frame_.items.reserve(2048);
    frame_.screen.reserve(32);
    frame_.grounds.reserve(4);
    order_.reserve(2048);
    chunk_order_.reserve(256);
    tile_order_.reserve(256);
}

// Frees the GL objects this renderer made, which needs the context they were made in to be current
// still.
SceneRenderer::~SceneRenderer() {
    for (auto& level : primitives_)
        for (Mesh& m : level) release(m);
    release(batch_);
    for (Ground& g : grounds_) release(g.mesh);
    if (screen_vao_) glDeleteVertexArrays(1, &screen_vao_);
    if (sky_.ibo) glDeleteBuffers(1, &sky_.ibo);
    if (sky_.vbo) glDeleteBuffers(1, &sky_.vbo);
    if (sky_.vao) glDeleteVertexArrays(1, &sky_.vao);
    if (star_vbo_) glDeleteBuffers(1, &star_vbo_);
    if (star_vao_) glDeleteVertexArrays(1, &star_vao_);
    for (Program* p : {&lit_, &plain_, &sky_, &disc_, &screen_})
        if (p->id) glDeleteProgram(p->id);
}

void SceneRenderer::build_programs() {
    // A program that fails to link is 0, and the loops below then look up nothing for it.
    lit_.id = link_program(lit_vertex, lit_fragment, "scene");
    plain_.id = link_program(lit_vertex, plain_fragment, "plain scene");
    sky_.id = link_program(sky_vertex, sky_fragment, "sky");
    disc_.id = link_program(sky_vertex, disc_fragment, "sky disc");
    screen_.id = link_program(screen_vertex, screen_fragment, "screen");
    const char* lit_names[] = {"mvp", "model", "normal_matrix", "tint", "glow", "sun_dir",
                               "sun_colour", "ambient", "eye", "fog_colour", "fog_range",
                               "light_count", "light_place", "light_colour", "texture_offset", "texture_tiling"};
    // A name the linked program does not use gives -1, and GL ignores values set at -1. That lets
    // draw send the same uniforms to the plain program, which has no use for the lamps or the
    // pattern.
    for (int i = 0; lit_.id && i < 16; ++i) lit_.u[i] = glGetUniformLocation(lit_.id, lit_names[i]);
    for (int i = 0; plain_.id && i < 16; ++i) plain_.u[i] = glGetUniformLocation(plain_.id, lit_names[i]);
    const char* sky_names[] = {"inverse_vp", "vp",        "top",        "horizon",    "disc",   "to_disc",
                               "night",      "disc_pass", "disc_centre", "disc_right", "disc_up",
                               "sky_eye",    "star_reach", "sky_from"};
    // The sky and disc programs share a vertex shader, so one list of names serves both.
    for (int i = 0; sky_.id && i < 14; ++i) sky_.u[i] = glGetUniformLocation(sky_.id, sky_names[i]);
    for (int i = 0; disc_.id && i < 14; ++i) disc_.u[i] = glGetUniformLocation(disc_.id, sky_names[i]);
    const char* screen_names[] = {"rect", "screen", "colour", "shape", "size"};
    for (int i = 0; screen_.id && i < 5; ++i) screen_.u[i] = glGetUniformLocation(screen_.id, screen_names[i]);
}

// Makes a vertex array in the ten-float layout; the caller must hand the mesh to release in the
// end. The count is of indices when there are any, and of vertices otherwise.
SceneRenderer::Mesh SceneRenderer::upload(const std::vector<float>& data, const std::vector<unsigned>* indices) {
    Mesh m;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    const GLsizei stride = stride_floats * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    m.count = static_cast<int>(data.size() / stride_floats);
    if (indices) {
        glGenBuffers(1, &m.ibo);
        // A vertex array records the index buffer bound while it is bound itself, so this must
        // come before the unbinding below; drawing then needs the vertex array alone.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices->size() * sizeof(unsigned)),
                     indices->data(), GL_STATIC_DRAW);
        m.count = static_cast<int>(indices->size());
    }
    glBindVertexArray(0);
    return m;
}

void SceneRenderer::release(Mesh& m) {
    if (m.ibo) glDeleteBuffers(1, &m.ibo);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    // Clearing the handles makes a second release do nothing.
    m = {};
}

// Static items baked into world space, grouped by cell so far cells can be skipped.
void SceneRenderer::rebuild_batch(const FrameDescription& f) {
    // Keeps copies of the fixed items in frame order, because draw compares the next frame's fixed
    // items with them one by one. The list must be complete before pointers into it are taken for
    // sorting.
    batched_.clear();
    for (const FrameItem& i : f.items)
        if (i.fixed) batched_.push_back(i);
    release(batch_);
    chunks_.clear();
    scratch_.clear();
    scratch_indices_.clear();
    std::vector<const FrameItem*> sorted;
    sorted.reserve(batched_.size());
    for (const FrameItem& i : batched_) sorted.push_back(&i);
    auto cell = [](const FrameItem* i) {
        // Floor, not a plain cast: x = -5 belongs to cell -1 and x = 5 to cell 0, where a cast
        // would put both in cell 0 and double its width.
        const int cx = static_cast<int>(std::floor(i->centre.x / chunk_size));
        const int cz = static_cast<int>(std::floor(i->centre.z / chunk_size));
        const bool small = i->radius < small_radius;
        // Small props sort apart from large ones, so a cell holding both makes two chunks and draw
        // can drop the small one sooner.
        return std::tuple{small, cx, cz};
    };
    // Brings the items of one cell together in a run, which the loop below relies on to find where
    // a chunk ends. Items in the same cell keep their frame order.
    std::stable_sort(sorted.begin(), sorted.end(), [&](auto* a, auto* b) { return cell(a) < cell(b); });
    // Each shape once, fine and coarse, as shared vertices and indices (a vertex is
    // shaded once however many triangles meet at it), then copied into place per item.
    Indexed shapes[2][7];
    // The table has a slot for each of the seven shapes primitive_vertices builds and is indexed
    // by the item's mesh, so an eighth shape needs a larger table.
    for (int q = 0; q < 2; ++q)
        for (int m = 0; m < 7; ++m) shapes[q][m] = make_indexed(primitive_vertices(static_cast<PrimitiveMesh>(m), q == 1));
    // The header does not advance k; the inner loop does. The item at k matches its own key, so a
    // round takes at least one item and ends at the first item of the next cell.
    for (std::size_t k = 0; k < sorted.size();) {
        const auto key = cell(sorted[k]);
        Chunk chunk;
        chunk.small = std::get<0>(key);
        Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
        const std::size_t from = k;
        // Goes over the same items twice, fine shapes then coarse, so both index ranges of a chunk
        // are unbroken and can each go out in one draw.
        for (int q = 0; q < 2; ++q) {
            const int first = static_cast<int>(scratch_indices_.size());
            for (k = from; k < sorted.size() && cell(sorted[k]) == key; ++k) {
                const FrameItem& item = *sorted[k];
                const Indexed& shape = shapes[q][static_cast<int>(item.mesh)];
                // A shape's indices count from 0, so they are moved up by the vertices already in
                // the list. After one fine cube, which has 24, the next shape's index 3 becomes
                // 27.
                const unsigned base = static_cast<unsigned>(scratch_.size() / stride_floats);
                float n[9];
                normal_matrix(item.world, n);
                for (std::size_t v = 0; v + stride_floats <= shape.vertices.size(); v += stride_floats) {
                    const std::vector<float>& sv = shape.vertices;
                    const Vec3 p = item.world.transform_point({sv[v], sv[v + 1], sv[v + 2]});
                    // Normals go through the inverse transpose, as positions do through the item's
                    // matrix, since draw later gives the batch an identity model.
                    const Vec3 nn = transform_dir(n, {sv[v + 3], sv[v + 4], sv[v + 5]}).normalized();
                    const Color c = item.colour;  // × the shape's own colour (a peak's snow)
                    push_vertex(scratch_, p, nn, {c.r * sv[v + 6], c.g * sv[v + 7], c.b * sv[v + 8], c.a * sv[v + 9]});
                }
                for (unsigned i : shape.indices) scratch_indices_.push_back(base + i);
                // The box grows by whole bounding spheres rather than vertices. It comes out the
                // same in both rounds, so one box covers the fine and coarse shapes.
                lo = {std::min(lo.x, item.centre.x - item.radius), std::min(lo.y, item.centre.y - item.radius),
                      std::min(lo.z, item.centre.z - item.radius)};
                hi = {std::max(hi.x, item.centre.x + item.radius), std::max(hi.y, item.centre.y + item.radius),
                      std::max(hi.z, item.centre.z + item.radius)};
            }
            const int count = static_cast<int>(scratch_indices_.size()) - first;
            if (q == 0) {
                chunk.first = first;
                chunk.count = count;
            } else {
                chunk.coarse_first = first;
                chunk.coarse_count = count;
            }
        }
        chunk.centre = (lo + hi) * 0.5f;
        // Half the box's diagonal, so the sphere holds the box. A box of 32 by 10 by 32 m has a
        // diagonal of about 46.3 m and gives a radius of about 23.2 m.
        chunk.radius = (hi - lo).length() * 0.5f;
        chunks_.push_back(chunk);
    }
    // With no fixed items there is nothing to upload, and draw sees from the empty vertex array
    // handle that it can pass over the batch.
    if (!scratch_.empty()) batch_ = upload(scratch_, &scratch_indices_);
}

// Returns the cached mesh while the object's heights, grid size, origin and infrared flag are as
// they were, and otherwise builds a new one. The reference points into grounds_, so it holds only
// until that list next changes; draw finishes with one ground before asking for another.
const SceneRenderer::Ground& SceneRenderer::ground_for(const FrameGround& g) {
    for (Ground& known : grounds_)
        if (known.object == g.object) {
            if (known.heights == g.heights && known.columns == g.columns && known.rows == g.rows &&
                known.origin == g.origin && known.infrared == g.infrared)
                return known;
            // The old buffers are freed before the entry goes. Clearing the object marks it for
            // the erase after the loop, as erasing here would upset the loop's iterators.
            release(known.mesh);
            known.object = nullptr;
        }
    grounds_.erase(std::remove_if(grounds_.begin(), grounds_.end(), [](const Ground& k) { return !k.object; }),
                   grounds_.end());

    const std::vector<float>& h = *g.heights;
    const int cols = g.columns, rows = g.rows;
    auto height = [&](int c, int r) {
        // Samples past the edge repeat the edge's, so the slopes below can ask for neighbours
        // without checks. Heights are stored row by row: with 100 columns, column 3 of row 2 is
        // element 203.
        c = std::clamp(c, 0, cols - 1);
        r = std::clamp(r, 0, rows - 1);
        return h[static_cast<std::size_t>(r) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(c)];
    };
    auto colour_at = [&](float y, Vec3 n, int c, int r) {
        // Three blends in turn, so a later one covers an earlier: height, then steepness, then the
        // top. The first runs over 1.5 m centred on high_from, so a point at that height is an
        // even mix and one 0.75 m above is fully high.
        Color col = mix(g.low, g.high, (y - g.high_from) / 1.5f + 0.5f);
        // 1 - n.y is 0 on level ground and grows with the slope; the change to the steep colour is
        // spread over 0.12 of it.
        col = mix(col, g.steep, (1 - n.y - g.steep_from) / 0.12f + 0.5f);
        col = mix(col, g.top, (y - g.top_from) / 1.5f + 0.5f);
        const float k = grain(c, r);
        col = {col.r * k, col.g * k, col.b * k, 1};
        return g.infrared ? infrared_colour(col, g.infrared_tint) : col;
    };
    scratch_.clear();
    scratch_indices_.clear();
    // The grid, then (with a skirt) one more ring dropped and pushed out past the edge.
    const int ring = g.skirt_depth > 0 ? 1 : 0;
    // The skirt adds a row or column on each side, so a grid of 100 by 100 has 102 by 102
    // vertices. The tiles below count in this larger grid.
    const int vc = cols + 2 * ring, vr = rows + 2 * ring;
    for (int r = -ring; r < rows + ring; ++r)
        for (int c = -ring; c < cols + ring; ++c) {
            const bool edge = c < 0 || r < 0 || c >= cols || r >= rows;
            const int cc = std::clamp(c, 0, cols - 1), rr = std::clamp(r, 0, rows - 1);
            const float y = edge ? height(cc, rr) - g.skirt_depth : height(cc, rr);
            float x = static_cast<float>(cc) * g.cell_size, z = static_cast<float>(rr) * g.cell_size;
            if (edge) {
                // The ring goes three times as far out as it drops: a skirt 2 m deep ends 6 m
                // beyond the edge. c - cc and r - rr are -1, 0 or 1, so the sides move along one
                // axis and the corners along both.
                const float out = g.skirt_depth * 3;
                x += static_cast<float>(c - cc) * out;
                z += static_cast<float>(r - rr) * out;
            }
            // The slope is taken across two cells, which is why the normal's y is twice the cell
            // size. With 1 m cells rising 1 m each along x, dx is 2 and the normal (-2, 2, 0), a
            // slope of 45 degrees. The ring's normal, 1 out for 3 up, stands square to its 1 in 3
            // fall.
            const float dx = height(cc + 1, rr) - height(cc - 1, rr), dz = height(cc, rr + 1) - height(cc, rr - 1);
            const Vec3 n = edge ? Vec3{static_cast<float>(c - cc), 3, static_cast<float>(r - rr)}.normalized()
                                : Vec3{-dx, 2 * g.cell_size, -dz}.normalized();
            Color col = colour_at(y, n, cc, rr);
            if (edge) col = mix(col, colour_at(-100, {0, 1, 0}, cc, rr), 0.7f);  // the shore is low ground
            push_vertex(scratch_, g.origin + Vec3{x, y, z}, n, col);
        }
    // In square tiles, so the parts behind the eye or past the fog are skipped.
    Ground made;
    constexpr int tile_cells = 16;
    for (int tr = 0; tr + 1 < vr; tr += tile_cells)
        for (int tc = 0; tc + 1 < vc; tc += tile_cells) {
            GroundTile tile;
            // A tile ends on the line of vertices where the next begins, so no gap opens between
            // them. With 40 rows the tiles cover rows 0 to 16, 16 to 32 and 32 to 39.
            const int row_to = std::min(tr + tile_cells, vr - 1), column_to = std::min(tc + tile_cells, vc - 1);
            Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
            for (int r = tr; r <= row_to; ++r)
                for (int c = tc; c <= column_to; ++c) {
                    // A vertex starts with its position, so q[0] to q[2] are x, y and z in world
                    // space.
                    const float* q = &scratch_[static_cast<std::size_t>(r * vc + c) * stride_floats];
                    lo = {std::min(lo.x, q[0]), std::min(lo.y, q[1]), std::min(lo.z, q[2])};
                    hi = {std::max(hi.x, q[0]), std::max(hi.y, q[1]), std::max(hi.z, q[2])};
                }
            // Seen from above, clockwise in our left-handed space (as the primitives); far
            // tiles take the coarser levels.
            for (int level = 0; level < 3; ++level) {
                // The three levels, with steps of 1, 2 and 4 vertices, sit one after another in
                // the same index list, and a tile remembers where each starts and how long it is.
                tile.first[level] = static_cast<int>(scratch_indices_.size());
                push_ground_tile(scratch_indices_, vc, tr, row_to, tc, column_to, 1 << level);
                tile.count[level] = static_cast<int>(scratch_indices_.size()) - tile.first[level];
            }
            tile.centre = (lo + hi) * 0.5f;
            tile.radius = (hi - lo).length() * 0.5f + g.cell_size;
            made.tiles.push_back(tile);
        }
    // What ground_for compares next time to tell whether this mesh still fits.
    made.object = g.object;
    made.heights = g.heights;
    made.columns = cols;
    made.rows = rows;
    made.origin = g.origin;
    made.infrared = g.infrared;
    made.mesh = upload(scratch_, &scratch_indices_);
    grounds_.push_back(made);
    return grounds_.back();
}

// Where the sky starts on the screen (−1 its bottom, 1 its top; 1 when the view looks down
// at the ground alone), a little below the horizon for the haze. The horizon is a straight
// line across the screen, so it is lowest at one of the screen's sides.
float SceneRenderer::sky_start(const Mat4& inverse_vp) const {
    // Takes a screen point at a depth back into the world. The division by w undoes the
    // perspective; without it, the two points subtracted below would not lie on the same ray
    // through the camera.
    auto unproject = [&](float x, float y, float z) {
        const Mat4& m = inverse_vp;
        const float w = m.at(3, 0) * x + m.at(3, 1) * y + m.at(3, 2) * z + m.at(3, 3);
        return Vec3{m.at(0, 0) * x + m.at(0, 1) * y + m.at(0, 2) * z + m.at(0, 3),
                    m.at(1, 0) * x + m.at(1, 1) * y + m.at(1, 2) * z + m.at(1, 3),
                    m.at(2, 0) * x + m.at(2, 1) * y + m.at(2, 2) * z + m.at(2, 3)} * (1.0f / w);
    };
    auto sky_at = [&](float x, float y) {
        const Vec3 d = unproject(x, y, 1) - unproject(x, y, -1);
        // Counts directions down to a slope of 0.02, about 1.1 degrees below level, as sky.
        return d.y > -0.02f * d.length();
    };
    float start = 1;
    for (float x : {-1.0f, 1.0f}) {
        // Sky at a bottom corner means it fills that side of the screen from top to bottom, so the
        // whole grid is needed.
        if (sky_at(x, -1)) return -1;
        // No sky even at the top of this side; the other side may still have some.
        if (!sky_at(x, 1)) continue;
        float below = -1, above = 1;
        // Each halving keeps ground at below and sky at above. Sixteen of them cut the height of 2
        // to about 0.00003, far less than a pixel.
        for (int i = 0; i < 16; ++i) {
            const float mid = 0.5f * (below + above);
            (sky_at(x, mid) ? above : below) = mid;
        }
        // Taking the ground's side of the boundary, and the lower of the two sides, leaves no
        // strip of sky uncovered.
        start = std::min(start, below);
    }
    return start;
}

// Whether a lamp of the frame reaches a draw's sphere.
bool SceneRenderer::lamps_reach(const FrameDescription& f, Vec3 centre, float radius) const {
    // Uses the count draw stored when it sent the lamps, so the test covers the same lamps as the
    // shader.
    for (int k = 0; k < lamp_count_; ++k) {
        const FrameLight& l = f.lights[static_cast<std::size_t>(k)];
        // Two spheres touching: a lamp of range 10 reaches an item of radius 2 whose centre is
        // less than 12 m away.
        if (distance(l.position, centre) < radius + l.range) return true;
    }
    return false;
}

bool SceneRenderer::visible(Vec3 c, float radius) const {
    // Past the fog's end a thing has the fog's colour, so a sphere whose nearest point lies beyond
    // it can be left out.
    if (distance(c, eye_) - radius > fog_end_) return false;
    for (const auto& p : planes_)
        if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -radius) return false;
    return true;
}

void SceneRenderer::describe(World& world, int width, int height) { describe_frame(world, width, height, frame_); }

void SceneRenderer::draw(const FrameDescription& f, int width, int height) {
    draw_calls_ = 0;
    drawn_items_ = 0;
    glViewport(0, 0, width, height);
    // Without a camera the window is cleared to a dark grey and the screen pictures alone are
    // drawn.
    const Color clear = f.has_camera ? f.fog.colour : Color{0.12f, 0.12f, 0.14f, 1};
    glClearColor(clear.r, clear.g, clear.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!ready() || width <= 0 || height <= 0) return;

    if (f.has_camera) {
        const FrameCamera& cam = f.camera;
        // The camera may cover just a part of the window; the screen pictures set the full
        // viewport again.
        glViewport(cam.viewport_x, cam.viewport_y, cam.viewport_width, cam.viewport_height);
        eye_ = cam.position;
        fog_end_ = f.fog.end;
        // The pixels that 1 m covers at a distance of 1 m. With a viewport 720 high and a field of
        // view of 90 degrees it is 360, so a radius of 1 m seen from 20 m is 18 pixels.
        pixel_scale_ = 0.5f * static_cast<float>(cam.viewport_height) / std::tan(cam.field_of_view * 0.5f * deg_to_rad);
        view_projection_ = perspective(cam.field_of_view, cam.aspect(), cam.near_clip, cam.far_clip) *
                           view_matrix(cam.position, cam.rotation);
        // Frustum planes from the rows of the view-projection (points inside give ≥ 0).
        const Mat4& m = view_projection_;
        // A point is in view when x, y and z all lie between -w and w. Adding a row to the w row
        // gives w + x ≥ 0, the left plane, and subtracting gives the right; the next pairs are
        // bottom and top, near and far.
        for (int i = 0; i < 6; ++i) {
            const int row = i / 2;
            const float sign = (i % 2) ? -1.0f : 1.0f;
            float len = 0;
            for (int k = 0; k < 4; ++k) {
                planes_[i][k] = m.at(3, k) + sign * m.at(row, k);
                if (k < 3) len += planes_[i][k] * planes_[i][k];
            }
            // Dividing by the length of the normal turns the planes into distances, which visible
            // needs to compare them with a radius.
            len = std::sqrt(len);
            for (float& v : planes_[i]) v /= len > 0 ? len : 1;
        }

        // The sky first, with no depth test: everything else is nearer. A software rasteriser
        // then spares the test on the sky's many pixels, and pays again only for the few the
        // scene covers.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glUseProgram(sky_.id);
        const Mat4 inv = inverse(view_projection_);
        glUniformMatrix4fv(sky_.u[u_inverse_vp], 1, GL_FALSE, inv.m.data());
        glUniformMatrix4fv(sky_.u[u_vp], 1, GL_FALSE, view_projection_.m.data());
        glUniform3f(sky_.u[u_top], f.sky.top.r, f.sky.top.g, f.sky.top.b);
        glUniform3f(sky_.u[u_horizon], f.sky.horizon.r, f.sky.horizon.g, f.sky.horizon.b);
        glUniform3f(sky_.u[u_disc], f.sky.disc.r, f.sky.disc.g, f.sky.disc.b);
        const Vec3 to_disc = -f.sun_direction;
        glUniform3f(sky_.u[u_to_disc], to_disc.x, to_disc.y, to_disc.z);
        glUniform1f(sky_.u[u_night], f.sky.night ? 1.0f : 0.0f);
        glBindVertexArray(sky_.vao);
        glUniform1f(sky_.u[u_disc_pass], 0);
        // Only from the horizon up: below it the clear colour is the horizon's, and the
        // ground goes over it.
        const float sky_from = sky_start(inv);
        // Turns the screen height into a grid row, rounded down so the row holding the boundary is
        // kept. A start of 0 gives row 7 of 14; the shader then lifts that row's lower corners to
        // the boundary itself.
        const int first_row = std::clamp(static_cast<int>(std::floor((sky_from + 1) * 0.5f * sky_rows)), 0, sky_rows);
        const int per_row = sky_columns * 6;
        glUniform1f(sky_.u[u_sky_from], sky_from);
        if (sky_from < 1)
            glDrawElements(GL_TRIANGLES, (sky_rows - first_row) * per_row, GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<std::uintptr_t>(first_row * per_row) * sizeof(unsigned)));
        // Stars at night, before the moon so none is drawn over it.
        if (f.sky.night && star_count_ > 0) {
            // The shared vertex shader chooses its work by this number: 0 the grid, 1 the disc, 2
            // the stars.
            glUniform1f(sky_.u[u_disc_pass], 2);
            glUniform3f(sky_.u[u_sky_eye], eye_.x, eye_.y, eye_.z);
            glUniform1f(sky_.u[u_star_reach], f.camera.far_clip * 0.5f);
            glBindVertexArray(star_vao_);
            glDrawArrays(GL_POINTS, 0, star_count_);
            glBindVertexArray(sky_.vao);
            ++draw_calls_;
        }
        // The disc stands far out along the light, facing the eye.
        const float reach = f.camera.far_clip * 0.5f;
        const Vec3 centre = eye_ + to_disc * reach;
        Vec3 right = cross(Vec3::up(), to_disc);
        // With the light straight overhead or below, the cross product with up vanishes and has no
        // direction, so a fixed one is used.
        if (right.length_squared() < 1e-6f) right = Vec3::right();
        right = right.normalized();
        const Vec3 up = cross(to_disc, right).normalized();
        // Half the disc's width, as the quad's corners run from -1 to 1. One degree across at a
        // reach of 500 m gives about 4.4 m.
        const float size = reach * std::tan(f.sky.disc_degrees * 0.5f * deg_to_rad);
        glUseProgram(disc_.id);
        glUniformMatrix4fv(disc_.u[u_vp], 1, GL_FALSE, view_projection_.m.data());
        glUniform3f(disc_.u[u_disc], f.sky.disc.r, f.sky.disc.g, f.sky.disc.b);
        glUniform3f(disc_.u[u_disc_centre], centre.x, centre.y, centre.z);
        glUniform3f(disc_.u[u_disc_right], right.x * size, right.y * size, right.z * size);
        glUniform3f(disc_.u[u_disc_up], up.x * size, up.y * size, up.z * size);
        glUniform1f(disc_.u[u_disc_pass], 1);
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::uintptr_t>(sky_.grid_count) * sizeof(unsigned)));
        draw_calls_ += 2;
        glUseProgram(0);
        // A software rasteriser starts on what is flushed while this thread goes on with the
        // rest: a flush between the parts of the view costs it next to nothing.
        glFlush();
        // Depth and culling come back on after the sky. The winding matches the one push_triangle
        // and the ground tiles are built with.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);
        glDisable(GL_BLEND);
        glUseProgram(lit_.id);
        // The frame's light on both scene programs; each draw then takes the one it needs.
        const float ir = f.infrared ? 0.35f : 1.0f;  // infrared: little light reaches the dark world
        for (const Program* p : {&plain_, &lit_}) {
            // Uniform values stay with their program, so the light is sent to both and a later
            // switch need not send it again.
            glUseProgram(p->id);
            const int* u = p->u;
            glUniform3f(u[u_sun_dir], f.sun_direction.x, f.sun_direction.y, f.sun_direction.z);
            glUniform3f(u[u_sun_colour], f.sun_colour.r, f.sun_colour.g, f.sun_colour.b);
            glUniform3f(u[u_ambient], f.ambient.r * ir, f.ambient.g * ir, f.ambient.b * ir);
            glUniform3f(u[u_eye], eye_.x, eye_.y, eye_.z);
            glUniform3f(u[u_fog_colour], f.fog.colour.r, f.fog.colour.g, f.fog.colour.b);
            glUniform2f(u[u_fog_range], f.fog.start, f.fog.end);
            {
                float place[FrameDescription::max_lights * 4] = {}, colour[FrameDescription::max_lights * 3] = {};
                // Lamps beyond the limit are left out in list order, which keeps the fixed arrays
                // here and in the shader from being overrun.
                const int count = static_cast<int>(std::min(f.lights.size(), FrameDescription::max_lights));
                for (int k = 0; k < count; ++k) {
                    const FrameLight& l = f.lights[static_cast<std::size_t>(k)];
                    const float* p4[4] = {&l.position.x, &l.position.y, &l.position.z, &l.range};
                    for (int j = 0; j < 4; ++j) place[k * 4 + j] = *p4[j];
                    colour[k * 3 + 0] = l.colour.r * ir;
                    colour[k * 3 + 1] = l.colour.g * ir;
                    colour[k * 3 + 2] = l.colour.b * ir;
                }
                // Stored before the first item is drawn, since lamps_reach reads it to choose the
                // program.
                lamp_count_ = count;
                glUniform1i(u[u_light_count], count);
                if (count > 0) {
                    glUniform4fv(u[u_light_place], count, place);
                    glUniform3fv(u[u_light_colour], count, colour);
                }
            }
            glUniform3f(u[u_texture_offset], 0, 0, 0);
        }
        const Program* active = nullptr;
        const int* u = nullptr;
        auto use = [&](bool full) {
            const Program* want = full ? &lit_ : &plain_;
            if (want == active) return;
            glUseProgram(want->id);
            active = want;
            // The two programs may place the same uniform differently, so u moves with the
            // program. Code that sets uniforms must call use first, or the values go to the wrong
            // places.
            u = want->u;
        };
        use(false);
        const Mat4 identity = Mat4::identity();
        const float identity3[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

        // Moving things, nearest first so the depth test spares the ground behind them.
        order_.clear();
        bool batch_stale = false;
        std::size_t fixed_seen = 0;
        for (const FrameItem& i : f.items) {
            if (i.fixed) {
                // Fixed items are held against the baked copies in order, so a changed, added or
                // moved-up item makes the batch stale.
                batch_stale = batch_stale || fixed_seen >= batched_.size() || !(batched_[fixed_seen] == i);
                ++fixed_seen;
                continue;
            }
            if (!visible(i.centre, i.radius)) continue;
            // Eyes, teeth and the like vanish well before the fog takes their animal.
            if (i.radius < 0.25f && distance(i.centre, eye_) > 120) continue;
            order_.push_back(&i);
        }
        // The count catches what the comparison cannot: if 5 items were baked and the first 4 are
        // all that is left, every pair matches but 4 is not 5.
        if (batch_stale || fixed_seen != batched_.size()) rebuild_batch(f);
        // Opaque first, nearest first; then the see-through ones, farthest first.
        auto by_distance = [&](const FrameItem* a, const FrameItem* b) {
            return distance(a->centre, eye_) < distance(b->centre, eye_);
        };
        // Splits the list at an alpha of 0.99, and the two parts are then sorted in opposite
        // directions. Blending needs what lies behind to be drawn already, while solid things gain
        // from being drawn near to far.
        auto solid_end = std::partition(order_.begin(), order_.end(), [](const FrameItem* i) { return i->colour.a >= 0.99f; });
        std::sort(order_.begin(), solid_end, by_distance);
        std::sort(solid_end, order_.end(), [&](const FrameItem* a, const FrameItem* b) { return by_distance(b, a); });
        const std::size_t blended_from = static_cast<std::size_t>(solid_end - order_.begin());
        auto draw_item = [&](const FrameItem& i) {
            use(i.textured || lamps_reach(f, i.centre, i.radius));
            // Far animals are a few pixels across: their curves need few facets.
            const bool coarse = i.radius * pixel_scale_ < coarse_below_px * distance(i.centre, eye_);
            // The size test multiplies by the distance rather than dividing, so an item at the eye
            // does no harm. With a pixel scale of 360, a radius of 0.5 m turns coarse beyond 180 /
            // 16 = 11.25 m.
            const Mesh& mesh = primitives_[coarse ? 1 : 0][static_cast<int>(i.mesh)];
            const Mat4 mvp = view_projection_ * i.world;
            float n[9];
            normal_matrix(i.world, n);
            glUniformMatrix4fv(u[u_mvp], 1, GL_FALSE, mvp.m.data());
            glUniformMatrix4fv(u[u_model], 1, GL_FALSE, i.world.m.data());
            glUniformMatrix3fv(u[u_normal], 1, GL_FALSE, n);
            glUniform4f(u[u_tint], i.colour.r, i.colour.g, i.colour.b, i.colour.a);
            glUniform1f(u[u_glow], i.glow ? 1.0f : 0.0f);
            // The pattern repeats every texture length: only the fraction matters, and it keeps
            // a long-running offset precise.
            glUniform3f(u[u_texture_offset], i.texture_offset.x - std::floor(i.texture_offset.x),
                        i.texture_offset.y - std::floor(i.texture_offset.y), i.textured ? 1.0f : 0.0f);
            glUniform2f(u[u_texture_tiling], i.texture_tiling.x, i.texture_tiling.y);
            // Planes and quads show both sides.
            const bool two_sided = i.mesh == PrimitiveMesh::plane || i.mesh == PrimitiveMesh::quad;
            // Culling goes back on right after the draw, as the closed shapes that follow count on
            // it.
            if (two_sided) glDisable(GL_CULL_FACE);
            glBindVertexArray(mesh.vao);
            glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr);
            if (two_sided) glEnable(GL_CULL_FACE);
            ++draw_calls_;
            ++drawn_items_;
        };
        // Patterned surfaces (water, wide and low) wait until the ground is drawn, so the
        // dearer program shades only what the ground leaves showing.
        for (std::size_t k = 0; k < blended_from; ++k)
            if (!order_[k]->textured) draw_item(*order_[k]);

        glFlush();
        // Static scenery and the grounds carry their colours in the vertices.
        for (bool full : {false, true}) {
            use(full);
            // The vertices are in world space already, so the model is the identity and the
            // view-projection does the rest. Both programs need this, since either may still hold
            // the last item's matrix, tint and glow.
            glUniformMatrix4fv(u[u_mvp], 1, GL_FALSE, view_projection_.m.data());
            glUniformMatrix4fv(u[u_model], 1, GL_FALSE, identity.m.data());
            glUniformMatrix3fv(u[u_normal], 1, GL_FALSE, identity3);
            glUniform4f(u[u_tint], 1, 1, 1, 1);
            glUniform1f(u[u_glow], 0);
            glUniform3f(u[u_texture_offset], 0, 0, 0);
        }
        if (batch_.vao) {
            glBindVertexArray(batch_.vao);
            // Near cells first, so the depth test spares what they hide.
            chunk_order_.clear();
            for (const Chunk& c : chunks_) chunk_order_.push_back(&c);
            // Sorted by the nearest point of the sphere, not its centre, so a wide cell around the
            // eye comes before a small one beside it.
            std::sort(chunk_order_.begin(), chunk_order_.end(), [&](const Chunk* a, const Chunk* b) {
                return distance(a->centre, eye_) - a->radius < distance(b->centre, eye_) - b->radius;
            });
            for (const Chunk* cp : chunk_order_) {
                const Chunk& c = *cp;
                // Measured to the near side of the chunk, so small props go when the closest of
                // them could be no nearer than 90 m.
                if (c.small && distance(c.centre, eye_) - c.radius > small_draw_distance) continue;
                if (!visible(c.centre, c.radius)) continue;
                use(lamps_reach(f, c.centre, c.radius));
                // Half the radius is taken off, so a chunk turns coarse when its middle is well
                // away: at a radius of 20 m, with the centre beyond 50 m.
                if (distance(c.centre, eye_) - c.radius * 0.5f > coarse_from)
                    glDrawElements(GL_TRIANGLES, c.coarse_count, GL_UNSIGNED_INT,
                                   reinterpret_cast<void*>(static_cast<std::uintptr_t>(c.coarse_first) * sizeof(unsigned)));
                else
                    glDrawElements(GL_TRIANGLES, c.count, GL_UNSIGNED_INT,
                                   reinterpret_cast<void*>(static_cast<std::uintptr_t>(c.first) * sizeof(unsigned)));
                ++draw_calls_;
            }
        }
        glFlush();
        for (const FrameGround& g : f.grounds) {
            if (!g.heights) continue;
            // May build and upload a mesh, which unbinds the vertex array, so the binding has to
            // come after it.
            const Ground& ground = ground_for(g);
            glBindVertexArray(ground.mesh.vao);
            // Near tiles first: on hills the depth test then spares the slopes behind.
            tile_order_.clear();
            for (const GroundTile& t : ground.tiles)
                if (visible(t.centre, t.radius)) tile_order_.push_back(&t);
            std::sort(tile_order_.begin(), tile_order_.end(), [&](const GroundTile* a, const GroundTile* b) {
                return distance(a->centre, eye_) - a->radius < distance(b->centre, eye_) - b->radius;
            });
            for (const GroundTile* tp : tile_order_) {
                const GroundTile& t = *tp;
                use(lamps_reach(f, t.centre, t.radius));
                // Far off, a cell is a sliver a pixel high: a software rasteriser pays per
                // triangle for those, so fewer and larger ones stand in.
                const float cell_px = g.cell_size * pixel_scale_ / std::max(1.0f, distance(t.centre, eye_) - t.radius);
                // The distance used is to the tile's near side, held to at least 1 m because it
                // falls to zero or below when the eye is inside the sphere. With 2 m cells and a
                // pixel scale of 360, a tile 24 m off has cells of 30 pixels and takes level 1; at
                // 60 m they are 12 pixels and it takes level 2.
                const int level = cell_px < ground_step4_below_px ? 2 : cell_px < ground_step2_below_px ? 1 : 0;
                glDrawElements(GL_TRIANGLES, t.count[level], GL_UNSIGNED_INT,
                               reinterpret_cast<void*>(static_cast<std::uintptr_t>(t.first[level]) * sizeof(unsigned)));
                ++draw_calls_;
            }
        }
        glBindVertexArray(0);
        // draw_item sets its own matrices and tint, so the values left for the ground do not reach
        // these items.
        for (std::size_t k = 0; k < blended_from; ++k)
            if (order_[k]->textured) draw_item(*order_[k]);
        // See-through things last, farthest first, over everything solid.
        if (blended_from < order_.size()) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            // See-through items are still hidden by solid ones in front but leave no depth of
            // their own, so one does not cut out another.
            glDepthMask(GL_FALSE);
            for (std::size_t k = blended_from; k < order_.size(); ++k) draw_item(*order_[k]);
            glDisable(GL_BLEND);
            // The mask also governs glClear: left off, it would stop the next frame from clearing
            // its depth.
            glDepthMask(GL_TRUE);
        }
        glBindVertexArray(0);

        // Grounds no longer in the scene are let go of.
        for (Ground& known : grounds_) {
            bool shown = false;
            for (const FrameGround& g : f.grounds) shown = shown || g.object == known.object;
            // Frees the buffers and marks the entry here; the erase follows once the loop is over.
            // A ground that comes back later is built anew.
            if (!shown) {
                release(known.mesh);
                known.object = nullptr;
            }
        }
        grounds_.erase(std::remove_if(grounds_.begin(), grounds_.end(), [](const Ground& k) { return !k.object; }),
                       grounds_.end());

        glDisable(GL_DEPTH_TEST);
    }

    // Screen pictures over the view, in their order.
    if (!f.screen.empty()) {
        // Picture positions are in pixels of the whole window, so the viewport must cover it
        // again. A point at (0, 0) lands at the bottom left, and in a window 1280 wide x = 640
        // lands in the middle.
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(screen_.id);
        glUniform2f(screen_.u[u_screen], static_cast<float>(width), static_cast<float>(height));
        glBindVertexArray(screen_vao_);
        for (const FrameScreenPicture& p : f.screen) {
            glUniform4f(screen_.u[u_rect], p.x, p.y, p.width, p.height);
            glUniform2f(screen_.u[u_size], p.width, p.height);
            glUniform4f(screen_.u[u_colour], p.colour.r, p.colour.g, p.colour.b, p.colour.a);
            glUniform1i(screen_.u[u_shape], static_cast<int>(p.shape));
            // Six vertices without a buffer: the shader looks up the corners of two triangles by
            // their number.
            glDrawArrays(GL_TRIANGLES, 0, 6);
            ++draw_calls_;
        }
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
    glUseProgram(0);
}

}  // namespace fh
