/*
 * Converts between world space, viewport fractions and pixels, and finds the main camera. The
 * pixel functions are thin layers over the viewport ones, and both directions use the same half
 * extents at distance 1, so they mirror each other. CameraSystem's search is defined here as well:
 * Camera::main asks it when the world has one and otherwise walks the objects directly.
 */
#include "engine/media/Camera.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/media/CameraSystem.h"

namespace fh {

const TypeInfo& Camera::static_type() {
    return define_type<Camera>("Camera", [](auto& t) {
        t.template base<Component>();
        t.field("field_of_view", &Camera::field_of_view);
        t.field("near", &Camera::near_clip);
        t.field("far", &Camera::far_clip);
        t.field("depth", &Camera::depth);
    });
}

Screen Camera::screen() const {
    if (const auto* s = world().find_system<CameraSystem>()) return s->screen();
    if (!warned_no_system_) {
        warned_no_system_ = true;
        log_line("Camera on " + object().path() + ": no camera system; using a " + std::to_string(Screen{}.width) +
                 "x" + std::to_string(Screen{}.height) + " screen");
    }
    return {};
}

Vec3 Camera::world_to_viewport(Vec3 p) const {
    const Transform& t = transform();
    // Undoing the camera's position and then its rotation gives coordinates with z as the distance
    // ahead.
    Vec3 local = t.rotation().inverse() * (p - t.position());
    // Half the view's height at distance 1. At 60 degrees it is about 0.577, so a point 10 ahead
    // and 5.77 up lands at y = 0.5 + 0.5 = 1, the top edge.
    const float half_h = std::tan(field_of_view * 0.5f * deg_to_rad);
    const float half_w = half_h * screen().aspect();
    // Points on the camera's own plane project to infinity; keep the sign and stay finite.
    float z = local.z;
    if (std::fabs(z) < 1e-6f) z = z < 0 ? -1e-6f : 1e-6f;
    // The returned z is the true distance, not the nudged divisor, so callers can still test its
    // sign.
    return {0.5f + 0.5f * local.x / (z * half_w), 0.5f + 0.5f * local.y / (z * half_h), local.z};
}

Vec3 Camera::world_to_screen(Vec3 p) const {
    const Screen s = screen();
    Vec3 v = world_to_viewport(p);
    return {v.x * static_cast<float>(s.width), v.y * static_cast<float>(s.height), v.z};
}

Ray Camera::viewport_to_ray(Vec2 viewport) const {
    const Transform& t = transform();
    const float half_h = std::tan(field_of_view * 0.5f * deg_to_rad);
    const float half_w = half_h * screen().aspect();
    // With z = 1, scaling by near_clip puts the ray's origin exactly on the near plane.
    // Normalizing first would put it on a sphere round the camera instead. Viewport (0.5, 0.5)
    // gives (0, 0, 1), straight ahead.
    const Vec3 local{(viewport.x * 2 - 1) * half_w, (viewport.y * 2 - 1) * half_h, 1};
    const Quat r = t.rotation();
    return {t.position() + r * (local * near_clip), (r * local).normalized()};
}

Ray Camera::screen_to_ray(Vec2 pixels) const {
    const Screen s = screen();
    return viewport_to_ray({pixels.x / static_cast<float>(s.width), pixels.y / static_cast<float>(s.height)});
}

namespace {

bool qualifies_as_main(const Camera& c) {
    const SceneObject& o = c.object();
    return !o.is_destroyed() && o.active_in_hierarchy() && o.tag() == "MainCamera" && c.enabled();
}

Camera* find_main(World& world) {
    for (const auto& o : world.objects()) {
        if (o->is_destroyed() || !o->active_in_hierarchy() || o->tag() != "MainCamera") continue;
        if (auto* c = o->get_component<Camera>(); c && c->enabled()) return c;
    }
    return nullptr;
}

}  // namespace

Camera* CameraSystem::main_camera(World& world) {
    const std::uint64_t version = world.objects_version();
    // A null answer is kept as well, so a world without a main camera is not searched on each
    // call. The kept camera is tested again before it is handed out.
    if (main_known_ && main_version_ == version) return main_ && qualifies_as_main(*main_) ? main_.get() : nullptr;
    if (!cameras_known_) {
        // Cameras made before this system joined the world.
        std::vector<Camera*> all;
        for (const auto& o : world.objects()) o->get_components(all);
        cameras_.assign(all.begin(), all.end());
        cameras_known_ = true;
    }
    // As a look through the objects in creation order at each one's first camera finds it.
    Camera* found = nullptr;
    // Empty references must go before the loop below, which dereferences each one.
    std::erase_if(cameras_, [](const Ref<Camera>& c) { return !c; });
    // The list follows the order in which cameras were gathered or added, which need not be object
    // order, so the lowest object id decides. The get_component test passes over second cameras on
    // an object, matching find_main.
    for (const Ref<Camera>& c : cameras_)
        if (qualifies_as_main(*c) && (!found || c->object().id() < found->object().id()) &&
            c->object().get_component<Camera>() == c.get())
            found = c.get();
    main_ = found;
    main_version_ = version;
    main_known_ = true;
    return found;
}

void CameraSystem::component_added(Component& c) {
    // Recording it now would list it twice, because the first search collects the cameras already
    // in the world.
    if (!cameras_known_) return;  // the first look gathers it
    if (auto* camera = dynamic_cast<Camera*>(&c)) cameras_.push_back(camera);
}

Camera* Camera::main(World& world) {
    if (auto* cameras = world.find_system<CameraSystem>()) return cameras->main_camera(world);
    return find_main(world);
}

}  // namespace fh
