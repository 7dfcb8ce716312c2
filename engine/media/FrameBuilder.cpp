/*
 * Turns the live scene into a flat list of things to draw, in two passes over the world's objects.
 * The first pass gathers the infrared correction, the sun and the local lights; sky, fog and
 * camera are then settled from them. The second pass makes items, grounds and screen pictures, and
 * relies on the infrared state and the eye position already being final. The small helpers walk up
 * the transform parents to learn what an object belongs to, or map names to shapes. Results hold
 * pointers into the scene, so they are good only while those objects live.
 */
#include "engine/media/FrameBuilder.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/World.h"
#include "engine/media/AmbientLight.h"
#include "engine/media/Animator.h"
#include "engine/media/Camera.h"
#include "engine/media/ColourCorrection.h"
#include "engine/media/GroundLook.h"
#include "engine/media/Light.h"
#include "engine/media/MeshRenderer.h"
#include "engine/media/SkinnedMeshRenderer.h"
#include "engine/media/Sky.h"
#include "engine/media/StaticScenery.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScreenTexture.h"

namespace fh {

namespace {

// The walk starts at the object itself, so an image on the same object as the Canvas counts too.
bool on_a_canvas(const Transform& t) {
    for (const Transform* p = &t; p; p = p->parent())
        if (p->object().get_component<Canvas>()) return true;
    return false;
}

// Warm bodies show in the infrared view: the parts of anything with an animator.
bool part_of_animal(const Transform& t) {
    for (const Transform* p = &t; p; p = p->parent())
        if (p->object().get_component<Animator>()) return true;
    return false;
}

bool under_static_scenery(const Transform& t) {
    for (const Transform* p = &t; p; p = p->parent())
        if (p->object().get_component<StaticScenery>()) return true;
    return false;
}

// The eye inside a shape's box (its own body, a capsule around the camera) sees only the
// inside of it: such a shape is left out.
bool encloses(const Mat4& m, Vec3 p) {
    // The first three columns are the shape's axes in world space, scaled, and the fourth is its
    // centre; their determinant is the signed volume they span.
    const Vec3 a = m.column(0), b = m.column(1), c = m.column(2);
    const float det = dot(a, cross(b, c));
    // A shape with a zero scale on some axis has no inside, and the divisions below would be by
    // zero.
    if (std::abs(det) < 1e-9f) return false;
    const Vec3 d = p - m.column(3);
    // Cramer's rule: the point in the shape's own frame.
    const Vec3 local{dot(d, cross(b, c)) / det, dot(a, cross(d, c)) / det, dot(a, cross(b, d)) / det};
    // Shapes fill a unit box around their origin, so each local coordinate inside it lies between
    // -0.5 and 0.5 whatever the object's scale.
    return std::abs(local.x) < 0.5f && std::abs(local.y) < 0.5f && std::abs(local.z) < 0.5f;
}

ScreenShape shape_for_texture(const std::string& name) {
    if (name == "reticle_aim" || name == "reticle_pickup" || name == "reticle_swap" || name == "reticle_none")
        return ScreenShape::crosshair;
    if (name == "reticle_hit") return ScreenShape::hitmarker;
    if (name == "pain_splash") return ScreenShape::vignette;
    // Matches any name that begins with "scope", not just the exact word; names that match nothing
    // here become a plain fill.
    if (name.rfind("scope", 0) == 0) return ScreenShape::scope;
    return ScreenShape::fill;
}

}  // namespace

PrimitiveMesh primitive_for_model(const std::string& model) {
    std::string m = model;
    // Matching ignores case, so "Cube" and "cube" are the same. The cast to unsigned char is
    // needed because tolower is undefined for negative values other than EOF.
    for (char& ch : m) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (m == "cube" || m == "box") return PrimitiveMesh::cube;
    if (m == "sphere") return PrimitiveMesh::sphere;
    if (m == "cylinder") return PrimitiveMesh::cylinder;
    if (m == "plane") return PrimitiveMesh::plane;
    if (m == "quad") return PrimitiveMesh::quad;
    return PrimitiveMesh::capsule;  // bodies: the shape that reads as one
}

// Each parent is multiplied on the left, so the local matrix applies first and the root last. A
// child at (1, 0, 0) under a parent at (10, 0, 0) with scale 2 lands at (12, 0, 0).
Mat4 world_matrix(const Transform& t) {
    Mat4 m = Mat4::trs(t.local_position(), t.local_rotation(), t.local_scale());
    for (const Transform* p = t.parent(); p; p = p->parent())
        m = Mat4::trs(p->local_position(), p->local_rotation(), p->local_scale()) * m;
    return m;
}

void describe_frame(World& world, int width, int height, FrameDescription& out) {
    out.items.clear();
    out.lights.clear();
    out.grounds.clear();
    out.screen.clear();
    // The description is reused between frames, so flags left from the last one must be reset
    // before the passes test them.
    out.has_camera = false;
    out.infrared = false;
    const float w = static_cast<float>(width), h = static_cast<float>(height);

    // May be null: items, grounds and screen pictures are still described then, but without a view
    // or local lights.
    Camera* camera = Camera::main(world);
    Color infrared_tint = Color::white();
    bool found_sun = false;
    // Stands in when the scene has no enabled directional light; the first one found replaces both
    // direction and colour.
    out.sun_direction = Vec3{0.3f, -0.8f, 0.5f}.normalized();
    out.sun_colour = {0.9f, 0.9f, 0.85f, 1};

    // Settings first: the correction and the sun decide how everything else looks.
    for (const auto& o : world.objects()) {
        if (o->is_destroyed() || !o->active_in_hierarchy()) continue;
        for (const auto& c : o->components()) {
            if (!c->enabled()) continue;
            // The first enabled correction wins; out.infrared doubles as the mark that one was
            // found.
            if (auto* cc = dynamic_cast<ColourCorrection*>(c.get()); cc && !out.infrared) {
                out.infrared = true;
                infrared_tint = cc->tint;
            } else if (auto* pl = dynamic_cast<Light*>(c.get()); pl && pl->kind != LightKind::directional) {
                // A light with no intensity or range adds nothing, and would otherwise take one of
                // the limited places.
                if (pl->intensity > 0 && pl->range > 0)
                    out.lights.push_back({pl->transform().position(),
                                          {pl->colour.r * pl->intensity, pl->colour.g * pl->intensity,
                                           pl->colour.b * pl->intensity, 1},
                                          pl->range, o.get()});
            } else if (auto* l = dynamic_cast<Light*>(c.get()); l && !found_sun && l->kind == LightKind::directional) {
                found_sun = true;
                // Light travels along the object's forward axis, so turning the object moves the
                // sun.
                out.sun_direction = l->transform().forward().normalized();
                out.sun_colour = {l->colour.r * l->intensity, l->colour.g * l->intensity, l->colour.b * l->intensity, 1};
            }
        }
    }
    out.ambient = {0.25f, 0.25f, 0.28f, 1};
    if (const AmbientLight* a = AmbientLight::of(world)) out.ambient = a->colour;
    // Back to the defaults, so that a Sky seen last frame leaves nothing behind once it is gone.
    out.sky = FrameSky{};
    out.fog = FrameFog{};
    if (const Sky* s = Sky::of(world)) {
        out.sky.top = s->top;
        out.sky.horizon = s->horizon;
        out.sky.disc = s->disc;
        out.sky.disc_degrees = s->disc_degrees;
        out.sky.night = s->night;
        out.fog.colour = s->horizon;
        out.fog.start = s->fog_start;
        // Keeps the fog at least 1 m deep, so fading over end - start never divides by zero: start
        // 150 with end 100 gives 151.
        out.fog.end = std::max(s->fog_end, s->fog_start + 1);
    }
    if (out.infrared) {
        out.sky.top = infrared_colour(out.sky.top, infrared_tint);
        out.sky.horizon = infrared_colour(out.sky.horizon, infrared_tint);
        out.sky.disc = infrared_colour(out.sky.disc, infrared_tint);
        // Copies the horizon after its correction, so distant ground fades into the same colour as
        // the sky and is not corrected twice.
        out.fog.colour = out.sky.horizon;
    }

    if (camera) {
        out.has_camera = true;
        FrameCamera& v = out.camera;
        const Transform& eye = camera->transform();
        v.position = eye.position();
        v.rotation = eye.rotation();
        v.field_of_view = std::clamp(camera->field_of_view, 1.0f, 170.0f);
        v.near_clip = std::max(camera->near_clip, 0.01f);
        // Nothing shows past the fog's end, so a far clip of 1000 with fog ending at 600 becomes
        // 600. The lower bound keeps far beyond near even when the fog ends very close.
        v.far_clip = std::max(std::min(camera->far_clip, out.fog.end), v.near_clip * 2);
        v.viewport_x = 0;
        v.viewport_y = 0;
        v.viewport_width = width;
        v.viewport_height = height;
        // The lights nearest the eye light the view; the rest are left out.
        const Vec3 from = v.position;
        auto nearer = [from](const FrameLight& a, const FrameLight& b) {
            // Ranks by distance to the edge of a light's reach, not to its centre: 20 m away with
            // range 15 scores 5 and goes before 10 m away with range 2, which scores 8.
            return distance(a.position, from) - a.range < distance(b.position, from) - b.range;
        };
        const float reach = out.fog.end;
        // Drops lights whose whole reach lies past the fog: at 700 m with range 50 the near edge
        // is at 650, beyond a fog end of 600.
        out.lights.erase(std::remove_if(out.lights.begin(), out.lights.end(),
                                        [&](const FrameLight& l) { return distance(l.position, from) - l.range > reach; }),
                         out.lights.end());
        if (out.lights.size() > FrameDescription::max_lights) {
            // Only the places that are kept need sorting. A list within the limit skips this and
            // stays in scene order.
            std::partial_sort(out.lights.begin(), out.lights.begin() + FrameDescription::max_lights, out.lights.end(),
                              nearer);
            out.lights.resize(FrameDescription::max_lights);
        }
    } else {
        // Without an eye there is nothing to rank the lights by, so none are passed on.
        out.lights.clear();
    }

    for (const auto& o : world.objects()) {
        if (o->is_destroyed() || !o->active_in_hierarchy()) continue;
        for (const auto& c : o->components()) {
            if (!c->enabled()) continue;
            Component* comp = c.get();
            // A fresh item for each component, so an object with several renderers gives several
            // items and no state leaks between them.
            FrameItem item;
            bool drawn = false;
            if (auto* mr = dynamic_cast<MeshRenderer*>(comp)) {
                item.mesh = mr->mesh;
                item.colour = mr->drawn_colour();
                item.glow = mr->material() && mr->material()->glow;
                item.textured = mr->material() && !mr->material()->main_texture.empty();
                if (item.textured) {
                    item.texture_offset = mr->texture_offset("_MainTex");
                    item.texture_tiling = mr->material()->tiling;
                }
                drawn = true;
            } else if (auto* sr = dynamic_cast<SkinnedMeshRenderer*>(comp)) {
                item.mesh = primitive_for_model(sr->model);
                const Material* m = sr->material();
                item.colour = m ? m->colour : Color::white();
                item.glow = m && m->glow;
                drawn = true;
            } else if (auto* tc = dynamic_cast<TerrainCollider*>(comp)) {
                const std::vector<float>& samples = tc->samples();
                // A grid needs two samples each way to form one cell, and the count must match or
                // readers would index past the end. Widening before the multiplication avoids int
                // overflow.
                if (tc->columns < 2 || tc->rows < 2 ||
                    samples.size() != static_cast<std::size_t>(tc->columns) * static_cast<std::size_t>(tc->rows))
                    continue;
                FrameGround g;
                // Only the address is stored, so the samples must outlive any use of this
                // description.
                g.heights = &samples;
                g.columns = tc->columns;
                g.rows = tc->rows;
                g.cell_size = tc->cell_size;
                // Only a position goes in: the grid stays aligned with the world axes whatever the
                // object's rotation or scale.
                g.origin = tc->transform().position() + tc->center;
                const GroundLook* look = o->get_component<GroundLook>();
                static const GroundLook plain;  // the look of a ground that names none
                if (!look) look = &plain;
                g.low = look->low;
                g.high = look->high;
                g.top = look->top;
                g.steep = look->steep;
                g.high_from = look->high_from;
                g.top_from = look->top_from;
                g.steep_from = look->steep_from;
                g.skirt_depth = look->skirt_depth;
                // Ground colours are left uncorrected here, since they are mixed by height and
                // slope later; the flag and tint travel with them.
                g.infrared = out.infrared;
                g.infrared_tint = infrared_tint;
                g.object = o.get();
                out.grounds.push_back(g);
            } else if (auto* st = dynamic_cast<ScreenTexture*>(comp)) {
                if (st->color.a <= 0.004f) continue;
                const Vec2 vp = st->viewport_position();
                const PixelRect r = st->pixel_inset();
                FrameScreenPicture p;
                p.shape = shape_for_texture(st->texture);
                // The viewport position is a fraction of the picture and the inset is in pixels:
                // 0.5 across 1280 with an inset of -16 gives 624.
                p.x = vp.x * w + r.x;
                p.y = vp.y * h + r.y;
                p.width = r.width;
                p.height = r.height;
                // A fade with no inset covers the screen.
                if (p.width <= 0 && p.height <= 0) {
                    p.x = 0;
                    p.y = 0;
                    p.width = w;
                    p.height = h;
                }
                p.colour = st->color;
                out.screen.push_back(p);
            } else if (auto* img = dynamic_cast<Image*>(comp)) {
                if (img->color.a <= 0.004f) continue;
                // The same component serves two uses: under a Canvas it is part of the screen,
                // elsewhere it is an object in the world.
                if (!on_a_canvas(o->transform())) {
                    // A bar in the world (a health bar over an animal): a flat strip, its
                    // fill growing from the left.
                    const bool fill = img->sprite == "bar_fill";
                    const float f = fill ? img->fill_amount() : 1.0f;
                    // The fill is a little narrower and lower than its backing, which leaves a
                    // border showing around it.
                    const float width = fill ? 1.5f : 1.6f;
                    if (f <= 0) continue;
                    item.mesh = PrimitiveMesh::quad;
                    item.colour = img->color;
                    item.glow = true;
                    // Shrinking about the centre would move both ends, so the strip shifts left by
                    // half of what it lost. At 0.4 of 1.5 it is 0.6 wide with its centre at -0.45,
                    // which keeps the left edge at -0.75. The small z offset keeps the fill off
                    // the backing's plane.
                    item.world = world_matrix(o->transform()) *
                                 Mat4::trs({-(1 - f) * width * 0.5f, 0, fill ? -0.01f : 0}, Quat::identity(),
                                           {width * f, fill ? 0.14f : 0.22f, 1});
                    item.centre = item.world.transform_point({0, 0, 0});
                    item.radius = 1;
                    item.object = o.get();
                    out.items.push_back(item);
                    // Leaves before the shared steps below, so bars keep their own colours in the
                    // infrared view.
                    continue;
                }
                // The scope's ring and its dark surround; the sprite itself is the widgets'.
                if (img->sprite != "scope_reticle") continue;
                FrameScreenPicture p;
                p.shape = ScreenShape::scope;
                p.width = w;
                p.height = h;
                p.colour = {0, 0, 0, 1};
                out.screen.push_back(p);
            }
            // Grounds, screen pictures and components that draw nothing also arrive here, with
            // drawn still false, and stop.
            if (!drawn || item.colour.a <= 0.004f) continue;
            item.world = world_matrix(o->transform());
            item.centre = item.world.transform_point({0, 0, 0});
            // Column lengths are the world scales along the shape's axes. Using the longest
            // overestimates uneven shapes, which is harmless for culling: scales 1, 2, 1 give 1.73
            // where 1.22 would do.
            const float longest = std::max({item.world.column(0).length(), item.world.column(1).length(),
                                            item.world.column(2).length()});
            item.radius = 0.8661f * longest;  // half the diagonal of the unit box
            // The cheap distance test comes first, so the exact box test runs only for shapes
            // close around the eye.
            if (out.has_camera && distance(item.centre, out.camera.position) < item.radius &&
                encloses(item.world, out.camera.position))
                continue;
            if (out.infrared && !item.glow) {
                if (part_of_animal(o->transform())) {
                    const float l = 0.2126f * item.colour.r + 0.7152f * item.colour.g + 0.0722f * item.colour.b;
                    // Warm parts run from orange towards yellow by brightness: black gives a green
                    // of 0.45 and white 0.75, so the cap matters only for colours brighter than
                    // white. Glow then keeps scene lighting from darkening them.
                    item.colour = {1, std::min(1.0f, 0.45f + 0.3f * l), 0.1f, item.colour.a};
                    item.glow = true;
                } else {
                    item.colour = infrared_colour(item.colour, infrared_tint);
                }
            }
            // A textured surface may flow: it is drawn on its own, not baked.
            item.fixed = !item.textured && under_static_scenery(o->transform());
            item.object = o.get();
            out.items.push_back(item);
        }
    }
}

}  // namespace fh
