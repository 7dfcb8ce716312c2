#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <tuple>
#include <utility>

#include "engine/core/Log.h"

namespace fh {

namespace {

btVector3 to_bt(Vec3 v) { return {v.x, v.y, v.z}; }
btQuaternion to_bt(Quat q) { return {q.x, q.y, q.z, q.w}; }
Vec3 from_bt(const btVector3& v) {
    return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
Quat from_bt(const btQuaternion& q) {
    return {static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()),
            static_cast<float>(q.w())};
}

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool finite(Quat q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

std::string describe(BodyId id) {
    if (!id.valid()) return "invalid body id";
    return "no body " + std::to_string(id.index) + "/" + std::to_string(id.generation);
}

void complain(const char* call, const std::string& what) {
    log_line(std::string("physics: ") + call + ": " + what);
}

bool valid_layer(int layer) { return layer >= 0 && layer < layer_count; }

// Below these a body counts as still; two seconds still and it sleeps. Bullet's
// defaults are high enough to put a slowly rolling body to sleep.
constexpr btScalar sleep_linear_speed = 0.15f;   // m/s
constexpr btScalar sleep_angular_speed = 0.15f;  // rad/s

// A little resistance to rolling and spinning (a lever arm, metres), so round bodies
// come to rest on flat ground; without it a lying capsule creeps away sideways.
constexpr btScalar rolling_friction = 0.01f;

enum class Motion { fixed, kinematic, dynamic };

// A height field as Bullet lays it out in its shape's frame: centred on the origin,
// heights shifted down by the middle of their range, quads split from corner (x + 1, z)
// to corner (x, z + 1).
struct FieldGrid {
    const std::vector<float>* heights = nullptr;
    int columns = 0, rows = 0;
    float cell = 1;
    float middle = 0;

    // Surface height under a point of the shape's frame; false off the field.
    bool height_at(btScalar x, btScalar z, btScalar& height) const {
        btScalar gx = x / cell + (columns - 1) * 0.5f;
        btScalar gz = z / cell + (rows - 1) * 0.5f;
        if (!(gx >= 0 && gz >= 0 && gx <= columns - 1 && gz <= rows - 1)) return false;
        int c = std::min(static_cast<int>(gx), columns - 2);
        int r = std::min(static_cast<int>(gz), rows - 2);
        btScalar fx = gx - c, fz = gz - r;
        auto h = [&](int cc, int rr) { return (*heights)[static_cast<std::size_t>(rr) * columns + cc]; };
        if (fx + fz <= 1)
            height = h(c, r) + (h(c + 1, r) - h(c, r)) * fx + (h(c, r + 1) - h(c, r)) * fz;
        else
            height = h(c + 1, r + 1) + (h(c, r + 1) - h(c + 1, r + 1)) * (1 - fx) +
                     (h(c + 1, r) - h(c + 1, r + 1)) * (1 - fz);
        height -= middle;
        return true;
    }
};

struct Body {
    BodyId id;
    ShapeKind shape_kind = ShapeKind::box;
    std::unique_ptr<btCollisionShape> shape;
    // Terrain data the Bullet shapes point into; must outlive them.
    std::vector<float> heights;
    std::vector<btScalar> mesh_vertices;
    std::vector<int> mesh_indices;
    std::unique_ptr<btTriangleIndexVertexArray> mesh;
    std::unique_ptr<btTriangleInfoMap> edges;  // which mesh edges are inner ones
    FieldGrid grid;                            // height fields only
    std::unique_ptr<btRigidBody> rigid;
    btTransform offset = btTransform::getIdentity();  // body origin -> shape frame

    int layer = 0;
    bool trigger = false;
    bool kinematic = false;
    float mass = 0;
    std::uint64_t user_value = 0;
    std::uint64_t group = 0;
    bool listened = true;
    bool enabled = true;
    bool in_world = false;
    bool fresh = false;  // placed or changed since the last step: look at its pairs even among sleepers

    btVector3 linear_before{0, 0, 0};  // velocities as the step began, for contact speeds
    btVector3 angular_before{0, 0, 0};

    Motion motion() const {
        if (kinematic) return Motion::kinematic;
        return mass > 0 ? Motion::dynamic : Motion::fixed;
    }
    bool terrain() const { return shape_kind == ShapeKind::height_field || shape_kind == ShapeKind::mesh; }
};

Body* body_of(const btCollisionObject* o) { return o ? static_cast<Body*>(o->getUserPointer()) : nullptr; }

// A contact on an edge of a height-field triangle: when the ground beyond the edge
// does not fall away, the edge is no ridge and the contact belongs to this face.
// (Bullet's own edge tables cost seconds to build for a large field; the grid answers
// the same question directly.)
void face_field_edge(btManifoldPoint& point, const FieldGrid& grid, const btCollisionObjectWrapper* ground) {
    const auto* triangle = static_cast<const btTriangleShape*>(ground->getCollisionShape());
    const btVector3& v0 = triangle->m_vertices1[0];
    btVector3 face = (triangle->m_vertices1[1] - v0).cross(triangle->m_vertices1[2] - v0);
    if (face.y() < 0) face = -face;
    if (face.y() <= 0) return;
    face.normalize();
    const btTransform& frame = ground->getWorldTransform();
    btVector3 normal = frame.getBasis().transpose() * point.m_normalWorldOnB;
    btScalar along = normal.dot(face);
    if (along > 0.99999f || along <= 0) return;  // already the face's, or a body below the field
    btVector3 across(normal.x(), 0, normal.z());
    if (across.length2() < 1e-12f) return;
    btScalar step = grid.cell * 0.05f;
    btVector3 probe = frame.invXform(point.m_positionWorldOnB) + across.normalized() * step;
    btScalar surface;
    if (!grid.height_at(probe.x(), probe.z(), surface)) return;  // the field's border is a real edge
    btScalar plane = v0.y() - (face.x() * (probe.x() - v0.x()) + face.z() * (probe.z() - v0.z())) / face.y();
    if (surface < plane - step * 1e-4f) return;
    point.m_normalWorldOnB = frame.getBasis() * face;
}

// A convex body landing near the shared edge of two flat terrain triangles gets a
// contact on that edge, whose normal leans; it would kick the body sideways and set
// it spinning. Such contacts become contacts with the face.
bool smooth_terrain_edges(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int, int,
                          const btCollisionObjectWrapper* w1, int part1, int index1) {
    // Convex against terrain always has the terrain triangle as the second body.
    if (w1->getCollisionShape()->getShapeType() != TRIANGLE_SHAPE_PROXYTYPE) return true;
    if (!w0->getCollisionShape()->isConvex()) return true;
    const Body* ground = body_of(w1->getCollisionObject());
    if (!ground) return true;
    btVector3 before = point.m_normalWorldOnB;
    if (ground->shape_kind == ShapeKind::height_field)
        face_field_edge(point, ground->grid, w1);
    else  // double-sided, as meshes may be wound either way
        btAdjustInternalEdgeContacts(point, w1, w0, part1, index1,
                                     BT_TRIANGLE_CONCAVE_DOUBLE_SIDED | BT_TRIANGLE_CONVEX_DOUBLE_SIDED);
    if (point.m_normalWorldOnB == before) return true;
    // Bullet's convex shapes are a core rounded by their margin (all of a sphere or
    // capsule is margin), so the body's point touching the face lies where the rounding
    // meets the new normal, not beside the edge: left there it would push off-centre
    // and set the body spinning.
    const auto* convex = static_cast<const btConvexShape*>(w0->getCollisionShape());
    const auto* triangle = static_cast<const btTriangleShape*>(w1->getCollisionShape());
    btVector3 n = point.m_normalWorldOnB;
    btVector3 deepest = point.m_positionWorldOnA + (before - n) * convex->getMargin();
    btScalar distance = (deepest - w1->getWorldTransform() * triangle->m_vertices1[0]).dot(n);
    point.m_positionWorldOnA = deepest;
    point.m_positionWorldOnB = deepest - n * distance;
    point.m_distance1 = distance;
    point.m_localPointA = w0->getCollisionObject()->getWorldTransform().invXform(point.m_positionWorldOnA);
    point.m_localPointB = w1->getCollisionObject()->getWorldTransform().invXform(point.m_positionWorldOnB);
    return true;
}

Body* body_of(const btBroadphaseProxy* p) {
    return p ? body_of(static_cast<const btCollisionObject*>(p->m_clientObject)) : nullptr;
}

struct LayerMatrix {
    std::array<std::uint32_t, layer_count> rows;
    LayerMatrix() { rows.fill(all_layers); }
    bool collide(int a, int b) const { return (rows[a] >> b) & 1u; }
};

// Whether two bodies can meet at all: both in, a pair of layers that collide, not two
// static bodies, not parts of one group, and not two bodies that only go where they are
// put with nothing to tell.
bool may_touch(const Body& a, const Body& b, const LayerMatrix& layers) {
    if (!a.enabled || !b.enabled) return false;
    const Motion ma = a.motion(), mb = b.motion();
    if (ma == Motion::fixed && mb == Motion::fixed) return false;
    if (a.group != 0 && a.group == b.group) return false;
    if (ma != Motion::dynamic && mb != Motion::dynamic && !a.trigger && !b.trigger && !a.listened && !b.listened)
        return false;
    return layers.collide(a.layer, b.layer);
}

// Keeps switched-off pairs out of the broadphase, so they never get a manifold.
struct PairFilter final : btOverlapFilterCallback {
    const LayerMatrix* layers = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const Body* a = body_of(p0);
        const Body* b = body_of(p1);
        return a && b && may_touch(*a, *b, *layers);
    }
};

// Bullet skips pairs of sleeping bodies; a body that was just placed or changed next
// to a sleeper must still be looked at, or its enter or exit would go unseen.
class Dispatcher final : public btCollisionDispatcher {
public:
    Dispatcher(btCollisionConfiguration* config, const LayerMatrix* layers)
        : btCollisionDispatcher(config), layers_(layers) {}

    bool needsCollision(const btCollisionObject* o0, const btCollisionObject* o1) override {
        const Body* a = body_of(o0);
        const Body* b = body_of(o1);
        if (!a || !b || !may_touch(*a, *b, *layers_)) return false;
        if (btCollisionDispatcher::needsCollision(o0, o1)) return true;
        return a->fresh || b->fresh;
    }

private:
    const LayerMatrix* layers_;
};

struct RayFilter {
    std::uint32_t mask = all_layers;
    bool triggers = false;
    bool accepts(const btBroadphaseProxy* proxy) const {
        const Body* b = body_of(proxy);
        if (!b || !b->enabled) return false;
        if (!((mask >> b->layer) & 1u)) return false;
        return triggers || !b->trigger;
    }
};

struct ClosestRay final : btCollisionWorld::ClosestRayResultCallback {
    RayFilter filter;
    ClosestRay(const btVector3& from, const btVector3& to, RayFilter f)
        : ClosestRayResultCallback(from, to), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.accepts(proxy); }
};

// A closest-hit ray tests the few small shapes (animals, their zones, props) along its
// whole length first and only notes the terrain and meshes it crosses: their tests walk
// cell by cell, so they are run afterwards and only as far as the nearest small hit.
struct SmallShapesFirst final : btCollisionWorld::ClosestRayResultCallback {
    static constexpr int most_noted = 8;  // more than this: the ground is cast again in full
    RayFilter filter;
    mutable const btCollisionObject* noted[most_noted] = {};
    mutable int noted_count = 0;
    SmallShapesFirst(const btVector3& from, const btVector3& to, RayFilter f)
        : ClosestRayResultCallback(from, to), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!filter.accepts(proxy)) return false;
        if (!body_of(proxy)->terrain()) return true;
        if (noted_count < most_noted) noted[noted_count] = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        ++noted_count;
        return false;
    }
};

struct TerrainOnly final : btCollisionWorld::ClosestRayResultCallback {
    RayFilter filter;
    TerrainOnly(const btVector3& from, const btVector3& to, RayFilter f) : ClosestRayResultCallback(from, to), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.accepts(proxy) && body_of(proxy)->terrain();
    }
};

// Collects the nearest hit on each body the ray crosses.
struct AllRays final : btCollisionWorld::RayResultCallback {
    RayFilter filter;
    btVector3 from, to;
    float length;
    std::vector<RayHit>* out;

    AllRays(const btVector3& f, const btVector3& t, float len, RayFilter rf, std::vector<RayHit>* o)
        : filter(rf), from(f), to(t), length(len), out(o) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.accepts(proxy); }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
        const Body* b = body_of(r.m_collisionObject);
        if (!b) return m_closestHitFraction;
        m_collisionObject = r.m_collisionObject;
        btVector3 normal = normal_in_world
                               ? r.m_hitNormalLocal
                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (normal.length2() > 0) normal.normalize();
        RayHit hit{from_bt(from.lerp(to, r.m_hitFraction)), from_bt(normal),
                   static_cast<float>(r.m_hitFraction) * length, b->id, b->user_value};
        for (RayHit& seen : *out) {
            if (seen.body != b->id) continue;
            if (hit.distance < seen.distance) seen = hit;
            return m_closestHitFraction;
        }
        out->push_back(hit);
        return m_closestHitFraction;  // stays 1: keep collecting
    }
};

// A pair of bodies in contact after a step; a before b.
struct Touch {
    BodyId a, b;
    bool trigger = false;
    std::uint64_t user_a = 0, user_b = 0;
    float depth = 0;  // signed distance of its deepest point
    Vec3 point, normal, relative_velocity;
};

bool same_pair(const Touch& x, const Touch& y) {
    return x.a == y.a && x.b == y.b && x.trigger == y.trigger;
}
bool pair_less(const Touch& x, const Touch& y) {
    return std::tie(x.a, x.b, x.trigger) < std::tie(y.a, y.b, y.trigger);
}

ContactEvent make_event(const Touch& t, bool enter) {
    ContactEvent e;
    if (t.trigger)
        e.kind = enter ? ContactKind::trigger_enter : ContactKind::trigger_exit;
    else
        e.kind = enter ? ContactKind::collision_enter : ContactKind::collision_exit;
    e.body_a = t.a;
    e.body_b = t.b;
    e.user_a = t.user_a;
    e.user_b = t.user_b;
    if (enter && !t.trigger) {
        e.point = t.point;
        e.normal = t.normal;
        e.relative_velocity = t.relative_velocity;
    }
    return e;
}

}  // namespace

struct PhysicsWorld::Impl {
    LayerMatrix layers;
    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher{&config, &layers};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;

    struct Slot {
        std::unique_ptr<Body> body;
        std::uint32_t generation = 0;
    };
    std::vector<Slot> slots;
    std::vector<std::uint32_t> free_slots;
    std::size_t live = 0;

    std::vector<BodyId> fresh;     // bodies with the fresh flag set
    std::vector<Touch> touching;   // pairs in contact after the last step
    // touching by body: (body, partner) for both ends of each pair, sorted by slot
    std::vector<std::pair<BodyId, BodyId>> partners;
    std::vector<Touch> found;      // pairs found in this step
    std::vector<ContactEvent> events;
    std::vector<ContactEvent> enters;

    Impl() {
        filter.layers = &layers;
        // A process-wide Bullet hook; every world sets the same one.
        gContactAddedCallback = smooth_terrain_edges;
        world.getPairCache()->setOverlapFilterCallback(&filter);
        world.setGravity(btVector3(0, -9.81f, 0));
        // Static bodies only move through set_transform, which refreshes their bounds.
        world.setForceUpdateAllAabbs(false);
    }

    ~Impl() {
        for (Slot& s : slots)
            if (s.body && s.body->in_world) world.removeRigidBody(s.body->rigid.get());
    }

    Body* find(BodyId id) const {
        if (id.index >= slots.size()) return nullptr;
        const Slot& s = slots[id.index];
        if (!s.body || s.generation != id.generation) return nullptr;
        return s.body.get();
    }

    Body* get(BodyId id, const char* call) const {
        Body* b = find(id);
        if (!b) complain(call, describe(id));
        return b;
    }

    void mark_fresh(Body& b) {
        if (b.fresh) return;
        b.fresh = true;
        fresh.push_back(b.id);
    }

    // Wakes the dynamic bodies touching this one, so they fall or move on when it
    // goes away or changes.
    void wake_partners(BodyId id) {
        auto it = std::lower_bound(partners.begin(), partners.end(), id.index,
                                   [](const auto& p, std::uint32_t index) { return p.first.index < index; });
        for (; it != partners.end() && it->first.index == id.index; ++it) {
            if (!(it->first == id)) continue;  // an earlier body in a reused slot
            Body* o = find(it->second);
            if (o && o->in_world && o->motion() == Motion::dynamic) o->rigid->activate(true);
        }
    }

    // So a body that moves or changes wakes its partners without a look at every contact.
    void index_partners() {
        partners.clear();
        for (const Touch& t : touching) {
            partners.emplace_back(t.a, t.b);
            partners.emplace_back(t.b, t.a);
        }
        std::sort(partners.begin(), partners.end(),
                  [](const auto& l, const auto& r) { return l.first.index < r.first.index; });
    }

    // Puts the body's motion, trigger flag and membership into Bullet. Re-adding it
    // also renews its broadphase pairs under the current filter.
    void apply_motion(Body& b) {
        btRigidBody& r = *b.rigid;
        if (b.in_world) {
            world.removeRigidBody(&r);
            b.in_world = false;
        }
        Motion m = b.motion();
        if (m == Motion::dynamic) {
            btVector3 inertia(0, 0, 0);
            b.shape->calculateLocalInertia(b.mass, inertia);
            r.setMassProps(b.mass, inertia);
            r.forceActivationState(ACTIVE_TAG);
            r.setDeactivationTime(0);
            // Sweep fast bodies (a fired bullet moves metres a step) so they do not
            // pass through thin things.
            btScalar inner = inner_radius(b);
            r.setCcdMotionThreshold(inner * 0.5f);
            r.setCcdSweptSphereRadius(inner * 0.9f);
        } else {
            r.setCcdMotionThreshold(0);
            r.setMassProps(0, btVector3(0, 0, 0));
            r.setLinearVelocity(btVector3(0, 0, 0));
            r.setAngularVelocity(btVector3(0, 0, 0));
            r.forceActivationState(m == Motion::kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
            r.setInterpolationWorldTransform(r.getWorldTransform());
        }
        r.updateInertiaTensor();
        // After setMassProps, which sets the static flag on its own.
        int flags = r.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT |
                                              btCollisionObject::CF_KINEMATIC_OBJECT |
                                              btCollisionObject::CF_NO_CONTACT_RESPONSE);
        if (m == Motion::fixed) flags |= btCollisionObject::CF_STATIC_OBJECT;
        if (m == Motion::kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        if (b.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        r.setCollisionFlags(flags);
        if (b.enabled) {
            world.addRigidBody(&r);
            b.in_world = true;
            mark_fresh(b);
        }
    }

    // Radius of the largest sphere that fits inside the shape, about its centre.
    static btScalar inner_radius(const Body& b) {
        btVector3 centre;
        btScalar radius = 0;
        b.shape->getBoundingSphere(centre, radius);
        if (const auto* box = dynamic_cast<const btBoxShape*>(b.shape.get())) {
            btVector3 h = box->getHalfExtentsWithMargin();
            return std::min({h.x(), h.y(), h.z()});
        }
        if (const auto* capsule = dynamic_cast<const btCapsuleShape*>(b.shape.get())) return capsule->getRadius();
        return radius;
    }

    bool build_shape(Body& b, const Shape& s) {
        b.shape_kind = s.kind;
        btVector3 origin = to_bt(s.center);
        switch (s.kind) {
        case ShapeKind::box:
            b.shape = std::make_unique<btBoxShape>(to_bt(s.half_extents));
            break;
        case ShapeKind::sphere:
            b.shape = std::make_unique<btSphereShape>(s.radius);
            break;
        case ShapeKind::capsule:
            // Bullet's height is the straight part between the two caps.
            b.shape = std::make_unique<btCapsuleShape>(s.radius, s.height - 2 * s.radius);
            break;
        case ShapeKind::height_field: {
            const HeightField& f = s.field;
            b.heights = f.heights;
            auto [lo, hi] = std::minmax_element(b.heights.begin(), b.heights.end());
            float min_h = *lo, max_h = *hi;
            auto shape = std::make_unique<btHeightfieldTerrainShape>(f.columns, f.rows, b.heights.data(),
                                                                     min_h, max_h, 1, false);
            shape->setLocalScaling(btVector3(f.cell_size, 1, f.cell_size));
            // Height bounds per block of cells, so rays skip blocks they pass above.
            shape->buildAccelerator();
            b.shape = std::move(shape);
            b.grid = FieldGrid{&b.heights, f.columns, f.rows, f.cell_size, (min_h + max_h) * 0.5f};
            // Bullet centres the grid on its own origin, halfway between its lowest
            // and highest sample; move it so sample (0, 0) lands on the field's origin.
            origin += to_bt(f.origin) + btVector3((f.columns - 1) * f.cell_size * 0.5f,
                                                  (min_h + max_h) * 0.5f,
                                                  (f.rows - 1) * f.cell_size * 0.5f);
            break;
        }
        case ShapeKind::mesh: {
            const TriangleMesh& m = s.mesh;
            b.mesh_vertices.reserve(m.vertices.size() * 3);
            for (Vec3 v : m.vertices) {
                b.mesh_vertices.push_back(v.x);
                b.mesh_vertices.push_back(v.y);
                b.mesh_vertices.push_back(v.z);
            }
            b.mesh_indices.assign(m.indices.begin(), m.indices.end());
            b.mesh = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(b.mesh_indices.size() / 3), b.mesh_indices.data(),
                static_cast<int>(3 * sizeof(int)), static_cast<int>(m.vertices.size()),
                b.mesh_vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
            auto shape = std::make_unique<btBvhTriangleMeshShape>(b.mesh.get(), true);
            b.edges = std::make_unique<btTriangleInfoMap>();
            btGenerateInternalEdgeInfo(shape.get(), b.edges.get());
            b.shape = std::move(shape);
            break;
        }
        }
        b.offset = btTransform(btQuaternion::getIdentity(), origin);
        return b.shape != nullptr;
    }

    btVector3 velocity_at(const Body& b, const btVector3& point) const {
        const btRigidBody& r = *b.rigid;
        switch (b.motion()) {
        case Motion::fixed:
            return btVector3(0, 0, 0);
        case Motion::kinematic:  // its velocity comes from this step's move
            return r.getLinearVelocity() + r.getAngularVelocity().cross(point - r.getCenterOfMassPosition());
        case Motion::dynamic:
            break;
        }
        return b.linear_before + b.angular_before.cross(point - r.getCenterOfMassPosition());
    }

    // Every pair with at least one contact point, deepest point kept, sorted.
    void gather() {
        found.clear();
        int count = dispatcher.getNumManifolds();
        for (int i = 0; i < count; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            int points = m->getNumContacts();
            if (points == 0) continue;
            const Body* x = body_of(m->getBody0());
            const Body* y = body_of(m->getBody1());
            if (!x || !y || !may_touch(*x, *y, layers)) continue;
            int deepest = 0;
            for (int j = 1; j < points; ++j)
                if (m->getContactPoint(j).getDistance() < m->getContactPoint(deepest).getDistance()) deepest = j;
            const btManifoldPoint& p = m->getContactPoint(deepest);
            btVector3 point = (p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f;
            btVector3 normal = p.m_normalWorldOnB;  // from body1 towards body0
            const Body* a = x;
            const Body* b = y;
            if (b->id < a->id) {
                std::swap(a, b);
                normal = -normal;
            }
            Touch t;
            t.a = a->id;
            t.b = b->id;
            t.trigger = a->trigger || b->trigger;
            t.user_a = a->user_value;
            t.user_b = b->user_value;
            t.depth = p.getDistance();
            t.point = from_bt(point);
            t.normal = from_bt(normal);
            t.relative_velocity = from_bt(velocity_at(*a, point) - velocity_at(*b, point));
            found.push_back(t);
        }
        // Bodies can share several manifolds (one per part); keep the deepest.
        std::sort(found.begin(), found.end(), [](const Touch& l, const Touch& r) {
            if (!same_pair(l, r)) return pair_less(l, r);
            return l.depth < r.depth;
        });
        found.erase(std::unique(found.begin(), found.end(), same_pair), found.end());
    }

    // Exits first, then enters, each once per pair that changed.
    void report() {
        enters.clear();
        auto prev = touching.begin();
        auto now = found.begin();
        while (prev != touching.end() || now != found.end()) {
            if (now == found.end() || (prev != touching.end() && pair_less(*prev, *now))) {
                events.push_back(make_event(*prev++, false));
            } else if (prev == touching.end() || pair_less(*now, *prev)) {
                enters.push_back(make_event(*now++, true));
            } else {
                ++prev;
                ++now;
            }
        }
        events.insert(events.end(), enters.begin(), enters.end());
        std::swap(touching, found);
        index_partners();
    }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

BodyId PhysicsWorld::add_body(const BodyDesc& desc) {
    if (std::string problem = desc.shape.problem(); !problem.empty()) {
        complain("add_body", problem);
        return {};
    }
    if (!valid_layer(desc.layer)) {
        complain("add_body", "layer " + std::to_string(desc.layer) + " is outside 0..31");
        return {};
    }
    if (!std::isfinite(desc.mass) || desc.mass < 0) {
        complain("add_body", "mass must be 0 or more, not " + std::to_string(desc.mass));
        return {};
    }
    if (!finite(desc.position) || !finite(desc.rotation)) {
        complain("add_body", "position or rotation is not finite");
        return {};
    }

    auto body = std::make_unique<Body>();
    body->layer = desc.layer;
    body->trigger = desc.trigger;
    body->mass = desc.mass;
    body->kinematic = desc.kinematic;
    body->user_value = desc.user_value;
    body->group = desc.group;
    body->listened = desc.listened;
    body->enabled = desc.enabled;
    if (desc.shape.is_terrain() && (desc.mass > 0 || desc.kinematic)) {
        complain("add_body", "terrain shapes are static; mass and kinematic flag ignored");
        body->mass = 0;
        body->kinematic = false;
    }
    impl_->build_shape(*body, desc.shape);

    std::uint32_t index;
    if (!impl_->free_slots.empty()) {
        index = impl_->free_slots.back();
        impl_->free_slots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(impl_->slots.size());
        impl_->slots.emplace_back();
    }
    Impl::Slot& slot = impl_->slots[index];
    body->id = BodyId{index, slot.generation};

    btTransform start(to_bt(desc.rotation.normalized()), to_bt(desc.position));
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, body->shape.get(), btVector3(0, 0, 0));
    info.m_startWorldTransform = start * body->offset;
    info.m_linearSleepingThreshold = sleep_linear_speed;
    info.m_angularSleepingThreshold = sleep_angular_speed;
    info.m_rollingFriction = rolling_friction;
    info.m_spinningFriction = rolling_friction;
    body->rigid = std::make_unique<btRigidBody>(info);
    body->rigid->setUserPointer(body.get());
    body->rigid->setUserIndex(static_cast<int>(index));
    if (body->terrain())
        body->rigid->setCollisionFlags(body->rigid->getCollisionFlags() |
                                       btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);

    Body& b = *body;
    slot.body = std::move(body);
    ++impl_->live;
    impl_->apply_motion(b);
    return b.id;
}

void PhysicsWorld::remove_body(BodyId id) {
    Body* b = impl_->get(id, "remove_body");
    if (!b) return;
    impl_->wake_partners(id);
    if (b->in_world) impl_->world.removeRigidBody(b->rigid.get());
    Impl::Slot& slot = impl_->slots[id.index];
    slot.body.reset();
    ++slot.generation;
    impl_->free_slots.push_back(id.index);
    --impl_->live;
    // Its contacts end in the next step, when they are no longer found.
}

bool PhysicsWorld::contains(BodyId id) const { return impl_->find(id) != nullptr; }

std::size_t PhysicsWorld::body_count() const { return impl_->live; }

void PhysicsWorld::set_enabled(BodyId id, bool enabled) {
    Body* b = impl_->get(id, "set_enabled");
    if (!b || b->enabled == enabled) return;
    impl_->wake_partners(id);
    b->enabled = enabled;
    impl_->apply_motion(*b);
}

bool PhysicsWorld::enabled(BodyId id) const {
    const Body* b = impl_->get(id, "enabled");
    return b && b->enabled;
}

void PhysicsWorld::set_layer(BodyId id, int layer) {
    Body* b = impl_->get(id, "set_layer");
    if (!b) return;
    if (!valid_layer(layer)) {
        complain("set_layer", "layer " + std::to_string(layer) + " is outside 0..31");
        return;
    }
    if (b->layer == layer) return;
    impl_->wake_partners(id);
    b->layer = layer;
    impl_->apply_motion(*b);
}

int PhysicsWorld::layer(BodyId id) const {
    const Body* b = impl_->get(id, "layer");
    return b ? b->layer : 0;
}

void PhysicsWorld::set_trigger(BodyId id, bool trigger) {
    Body* b = impl_->get(id, "set_trigger");
    if (!b || b->trigger == trigger) return;
    impl_->wake_partners(id);
    b->trigger = trigger;
    impl_->apply_motion(*b);
}

bool PhysicsWorld::trigger(BodyId id) const {
    const Body* b = impl_->get(id, "trigger");
    return b && b->trigger;
}

void PhysicsWorld::set_kinematic(BodyId id, bool kinematic) {
    Body* b = impl_->get(id, "set_kinematic");
    if (!b || b->kinematic == kinematic) return;
    if (b->terrain()) {
        complain("set_kinematic", "terrain shapes are static");
        return;
    }
    impl_->wake_partners(id);
    b->kinematic = kinematic;
    impl_->apply_motion(*b);
}

bool PhysicsWorld::kinematic(BodyId id) const {
    const Body* b = impl_->get(id, "kinematic");
    return b && b->kinematic;
}

void PhysicsWorld::set_mass(BodyId id, float mass) {
    Body* b = impl_->get(id, "set_mass");
    if (!b) return;
    if (!std::isfinite(mass) || mass < 0) {
        complain("set_mass", "mass must be 0 or more, not " + std::to_string(mass));
        return;
    }
    if (b->terrain() && mass > 0) {
        complain("set_mass", "terrain shapes are static");
        return;
    }
    if (b->mass == mass) return;
    impl_->wake_partners(id);
    b->mass = mass;
    impl_->apply_motion(*b);
}

float PhysicsWorld::mass(BodyId id) const {
    const Body* b = impl_->get(id, "mass");
    return b ? b->mass : 0.0f;
}

std::uint64_t PhysicsWorld::user_value(BodyId id) const {
    const Body* b = impl_->get(id, "user_value");
    return b ? b->user_value : 0;
}

void PhysicsWorld::set_contact_filter(BodyId id, std::uint64_t group, bool listened) {
    Body* b = impl_->get(id, "set_contact_filter");
    if (!b || (b->group == group && b->listened == listened)) return;
    impl_->wake_partners(id);
    b->group = group;
    b->listened = listened;
    impl_->apply_motion(*b);
}

void PhysicsWorld::set_transform(BodyId id, Vec3 position, Quat rotation) {
    Body* b = impl_->get(id, "set_transform");
    if (!b) return;
    if (!finite(position) || !finite(rotation)) {
        complain("set_transform", "position or rotation is not finite");
        return;
    }
    btRigidBody& r = *b->rigid;
    btTransform t = btTransform(to_bt(rotation.normalized()), to_bt(position)) * b->offset;
    r.setWorldTransform(t);
    // A kinematic body keeps where it was, so the step can sweep it from there.
    if (b->motion() != Motion::kinematic) r.setInterpolationWorldTransform(t);
    if (b->motion() == Motion::dynamic) r.activate(true);
    if (b->in_world) impl_->world.updateSingleAabb(&r);
    impl_->wake_partners(id);
    impl_->mark_fresh(*b);
}

BodyPose PhysicsWorld::transform(BodyId id) const {
    const Body* b = impl_->get(id, "transform");
    if (!b) return {};
    btTransform t = b->rigid->getWorldTransform() * b->offset.inverse();
    return {from_bt(t.getOrigin()), from_bt(t.getRotation())};
}

void PhysicsWorld::add_force(BodyId id, Vec3 amount, ForceMode mode) {
    Body* b = impl_->get(id, "add_force");
    if (!b) return;
    if (!finite(amount)) {
        complain("add_force", "force is not finite");
        return;
    }
    if (b->motion() != Motion::dynamic || !b->enabled) {
        complain("add_force", "only an enabled dynamic body can be pushed");
        return;
    }
    if (mode == ForceMode::impulse)
        b->rigid->applyCentralImpulse(to_bt(amount));
    else
        b->rigid->applyCentralForce(to_bt(amount));
    b->rigid->activate(true);
}

Vec3 PhysicsWorld::velocity(BodyId id) const {
    const Body* b = impl_->get(id, "velocity");
    if (!b) return {};
    return from_bt(b->rigid->getLinearVelocity());
}

void PhysicsWorld::set_velocity(BodyId id, Vec3 velocity) {
    Body* b = impl_->get(id, "set_velocity");
    if (!b) return;
    if (!finite(velocity)) {
        complain("set_velocity", "velocity is not finite");
        return;
    }
    if (b->motion() != Motion::dynamic) {
        complain("set_velocity", "only a dynamic body has a velocity of its own");
        return;
    }
    b->rigid->setLinearVelocity(to_bt(velocity));
    b->rigid->activate(true);
}

bool PhysicsWorld::sleeping(BodyId id) const {
    const Body* b = impl_->get(id, "sleeping");
    return b && b->in_world && b->motion() == Motion::dynamic &&
           b->rigid->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::set_layers_collide(int a, int b, bool collide) {
    if (!valid_layer(a) || !valid_layer(b)) {
        complain("set_layers_collide",
                 "layers " + std::to_string(a) + " and " + std::to_string(b) + " must be within 0..31");
        return;
    }
    if (impl_->layers.collide(a, b) == collide) return;
    auto set = [&](int row, int column) {
        if (collide)
            impl_->layers.rows[row] |= 1u << column;
        else
            impl_->layers.rows[row] &= ~(1u << column);
    };
    set(a, b);
    set(b, a);
    // Renew the pairs of the bodies on either layer under the new matrix.
    for (Impl::Slot& s : impl_->slots) {
        Body* body = s.body.get();
        if (!body || !body->in_world || (body->layer != a && body->layer != b)) continue;
        impl_->wake_partners(body->id);
        impl_->world.refreshBroadphaseProxy(body->rigid.get());
        if (body->motion() == Motion::dynamic) body->rigid->activate(true);
        impl_->mark_fresh(*body);
    }
}

bool PhysicsWorld::layers_collide(int a, int b) const {
    if (!valid_layer(a) || !valid_layer(b)) {
        complain("layers_collide",
                 "layers " + std::to_string(a) + " and " + std::to_string(b) + " must be within 0..31");
        return false;
    }
    return impl_->layers.collide(a, b);
}

void PhysicsWorld::set_gravity(Vec3 gravity) {
    if (!finite(gravity)) {
        complain("set_gravity", "gravity is not finite");
        return;
    }
    impl_->world.setGravity(to_bt(gravity));
    // Bullet only passes it to awake bodies; sleepers and disabled bodies need it too.
    for (Impl::Slot& s : impl_->slots) {
        Body* body = s.body.get();
        if (!body || body->motion() != Motion::dynamic) continue;
        body->rigid->setGravity(to_bt(gravity));
        if (body->in_world) body->rigid->activate(true);
    }
}

Vec3 PhysicsWorld::gravity() const { return from_bt(impl_->world.getGravity()); }

namespace {

bool check_ray(const char* call, Vec3 from, Vec3 dir, float length) {
    if (!finite(from) || !finite(dir) || dir.length_squared() < 1e-12f) {
        complain(call, "ray needs a finite start and a direction that is not zero");
        return false;
    }
    if (!std::isfinite(length) || length <= 0) {
        complain(call, "ray length must be above 0, not " + std::to_string(length));
        return false;
    }
    return true;
}

// How far along the ray anything can be hit: up to where it leaves the box around every
// body, and never past the longest ray. A height field walks its grid cell by cell along
// the whole ray it is given, so a ray of 2^31 m would take seconds. 0: it meets nothing.
float usable_length(const btBroadphaseInterface& broadphase, Vec3 from, Vec3 unit, float length) {
    btVector3 lo, hi;
    broadphase.getBroadphaseAabb(lo, hi);
    float t0 = 0, t1 = std::min(length, longest_ray);
    const float o[3] = {from.x, from.y, from.z}, d[3] = {unit.x, unit.y, unit.z};
    for (int k = 0; k < 3; ++k) {
        const float a = static_cast<float>(lo[k]) - 1, b = static_cast<float>(hi[k]) + 1;  // a metre of slack
        if (std::fabs(d[k]) < 1e-12f) {
            if (o[k] < a || o[k] > b) return 0;
            continue;
        }
        float near = (a - o[k]) / d[k], far = (b - o[k]) / d[k];
        if (near > far) std::swap(near, far);
        t0 = std::max(t0, near);
        t1 = std::min(t1, far);
        if (t0 > t1) return 0;
    }
    return t1;
}

}  // namespace

std::optional<RayHit> PhysicsWorld::raycast(Vec3 from, Vec3 dir, float length, std::uint32_t layer_mask,
                                            bool include_triggers) const {
    if (!check_ray("raycast", from, dir, length)) return std::nullopt;
    const Vec3 unit = dir.normalized();
    length = usable_length(impl_->broadphase, from, unit, length);
    if (length <= 0) return std::nullopt;
    const btVector3 start = to_bt(from);
    const btVector3 end = to_bt(from + unit * length);
    const RayFilter filter{layer_mask, include_triggers};
    SmallShapesFirst small(start, end, filter);
    impl_->world.rayTest(start, end, small);
    // The terrain can only win in front of the nearest small hit.
    const btScalar reach = small.hasHit() ? small.m_closestHitFraction : btScalar(1);
    TerrainOnly terrain(start, start.lerp(end, reach), filter);
    if (reach > 0 && small.noted_count > SmallShapesFirst::most_noted) {
        impl_->world.rayTest(start, terrain.m_rayToWorld, terrain);
    } else if (reach > 0) {
        const btTransform ray_from(btMatrix3x3::getIdentity(), start), ray_to(btMatrix3x3::getIdentity(), terrain.m_rayToWorld);
        for (int i = 0; i < small.noted_count; ++i) {
            const btCollisionObject* o = small.noted[i];
            btCollisionWorld::rayTestSingle(ray_from, ray_to, const_cast<btCollisionObject*>(o), o->getCollisionShape(),
                                            o->getWorldTransform(), terrain);
        }
    }
    const btCollisionWorld::ClosestRayResultCallback& ray =
        terrain.hasHit() ? static_cast<const btCollisionWorld::ClosestRayResultCallback&>(terrain) : small;
    if (!ray.hasHit()) return std::nullopt;
    const Body* b = body_of(ray.m_collisionObject);
    if (!b) return std::nullopt;
    btVector3 normal = ray.m_hitNormalWorld;
    if (normal.length2() > 0) normal.normalize();
    const btScalar fraction = terrain.hasHit() ? terrain.m_closestHitFraction * reach : small.m_closestHitFraction;
    return RayHit{from_bt(ray.m_hitPointWorld), from_bt(normal), static_cast<float>(fraction) * length, b->id,
                  b->user_value};
}

std::size_t PhysicsWorld::raycast_all(Vec3 from, Vec3 dir, float length, std::vector<RayHit>& hits,
                                      std::uint32_t layer_mask, bool include_triggers) const {
    hits.clear();
    if (!check_ray("raycast_all", from, dir, length)) return 0;
    const Vec3 unit = dir.normalized();
    length = usable_length(impl_->broadphase, from, unit, length);
    if (length <= 0) return 0;
    btVector3 start = to_bt(from);
    btVector3 end = to_bt(from + unit * length);
    AllRays ray(start, end, length, RayFilter{layer_mask, include_triggers}, &hits);
    impl_->world.rayTest(start, end, ray);
    std::sort(hits.begin(), hits.end(), [](const RayHit& l, const RayHit& r) { return l.distance < r.distance; });
    return hits.size();
}

void PhysicsWorld::step(float dt) {
    impl_->events.clear();
    if (!std::isfinite(dt) || dt <= 0) {
        complain("step", "time step must be above 0, not " + std::to_string(dt));
        return;
    }
    btAlignedObjectArray<btRigidBody*>& moving = impl_->world.getNonStaticRigidBodies();
    for (int i = 0; i < moving.size(); ++i) {
        if (Body* b = body_of(moving[i])) {
            b->linear_before = moving[i]->getLinearVelocity();
            b->angular_before = moving[i]->getAngularVelocity();
        }
    }
    // No substeps: the caller owns the fixed step.
    impl_->world.stepSimulation(dt, 0, dt);
    for (BodyId id : impl_->fresh)
        if (Body* b = impl_->find(id)) b->fresh = false;
    impl_->fresh.clear();
    impl_->gather();
    impl_->report();
}

const std::vector<ContactEvent>& PhysicsWorld::contact_events() const { return impl_->events; }

}  // namespace fh
