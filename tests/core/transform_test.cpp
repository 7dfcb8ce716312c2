/*
 * Transforms are checked through worked positions and directions: composing with a parent,
 * changing parents, turning in own or world space, and finding children by path. The fixture's
 * parent is moved, turned and scaled all at once, so a step that is left out or applied in the
 * wrong order changes the child's numbers. Yaw of +90 degrees carries +z to +x and +x to -z, which
 * the expected values below rely on.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"

using namespace fh;

namespace {
// Compares with a tolerance, since rotations by 90 degrees do not come out exact in floats.
void expect_near(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

struct TransformTest : testing::Test {
    World world;
    SceneObject& parent = world.create_object("Parent");
    SceneObject& child = world.create_object("Child", &parent);
    void SetUp() override {
        parent.transform().set_position({10, 0, 0});
        parent.transform().set_euler_angles({0, 90, 0});
        parent.transform().set_local_scale({2, 2, 2});
        // In the world this is (12, 0, 0): the 1 along z is scaled to 2, turned onto +x and added
        // to the parent's 10.
        child.transform().set_local_position({0, 0, 1});
    }
};
}  // namespace

TEST_F(TransformTest, WorldValuesComposeThroughTheParent) {
    // Local +z of a parent turned right by 90 and scaled 2 lies 2 m along world +x.
    expect_near(child.transform().position(), {12, 0, 0});
    expect_near(child.transform().forward(), {1, 0, 0});
    expect_near(child.transform().lossy_scale(), {2, 2, 2});
    // The way back: the offset from the parent is (0, 0, 4), undoing the turn gives (-4, 0, 0),
    // and dividing by the scale gives (-2, 0, 0).
    child.transform().set_position({10, 0, 4});
    expect_near(child.transform().local_position(), {-2, 0, 0});
    expect_near(parent.transform().inverse_transform_point(parent.transform().transform_point({1, 2, 3})), {1, 2, 3});
}

TEST_F(TransformTest, ReparentKeepsWorldPlaceOrLocalValues) {
    SceneObject& other = world.create_object("Other");
    other.transform().set_position({0, 5, 0});

    // True keeps the world place. Other sits at (0, 5, 0) without turn or scale, so the local
    // position becomes (12, -5, 0).
    child.transform().set_parent(&other.transform(), true);
    expect_near(child.transform().position(), {12, 0, 0});
    expect_near(child.transform().forward(), {1, 0, 0});
    EXPECT_EQ(parent.transform().child_count(), 0u);

    // False carries those local numbers over unchanged, so this time the child moves in the world.
    child.transform().set_parent(&parent.transform(), false);
    expect_near(child.transform().local_position(), {12, -5, 0});
    EXPECT_EQ(child.path(), "/Parent/Child");
}

TEST_F(TransformTest, ParentUnderOwnChildIsRefused) {
    LogCapture log;
    // Accepting this would close a loop in the hierarchy, and a walk up the parents would never
    // reach a root.
    parent.transform().set_parent(&child.transform());
    EXPECT_EQ(parent.transform().parent(), nullptr);
    EXPECT_TRUE(log.contains("own child"));
}

TEST_F(TransformTest, DetachChildrenKeepsThemInPlace) {
    parent.transform().detach_children();
    EXPECT_EQ(child.transform().parent(), nullptr);
    expect_near(child.transform().position(), {12, 0, 0});
}

TEST(Transform, LookAtRotateAndRotateAround) {
    World world;
    SceneObject& o = world.create_object("O");
    o.transform().look_at({0, 0, -5});
    expect_near(o.transform().forward(), {0, 0, -1});
    EXPECT_NEAR(o.transform().euler_angles().y, 180.0f, 1e-3f);

    o.transform().set_rotation(Quat::identity());
    o.transform().rotate({0, 90, 0}, Space::own);
    o.transform().rotate({90, 0, 0}, Space::own);  // about its own (turned) x axis: looks down
    expect_near(o.transform().forward(), {0, -1, 0});

    o.transform().set_rotation(Quat::identity());
    o.transform().rotate({0, 0, 90}, Space::own);
    // The roll left forward at +z but tipped the object's own up axis sideways. Turning about the
    // world's up brings forward to +x; the same turn about its own up would leave it pointing
    // vertically.
    o.transform().rotate(Vec3::up(), 90, Space::world);
    expect_near(o.transform().forward(), {1, 0, 0});

    o.transform().set_position({5, 0, 0});
    o.transform().set_rotation(Quat::identity());
    // Moves the object round the pivot and turns it by the same angle: (5, 0, 0) goes to (0, 0,
    // -5) and forward goes from +z to +x.
    o.transform().rotate_around({0, 0, 0}, Vec3::up(), 90);
    expect_near(o.transform().position(), {0, 0, -5});
    expect_near(o.transform().forward(), {1, 0, 0});
}

TEST(Transform, FindChildByPath) {
    World world;
    SceneObject& a = world.create_object("A");
    SceneObject& b = world.create_object("B", &a);
    SceneObject& c = world.create_object("C", &b);
    EXPECT_EQ(a.transform().find("B/C"), &c.transform());
    // B exists but X does not: a path that matches only in part gives null, not the last object
    // reached.
    EXPECT_EQ(a.transform().find("B/X"), nullptr);
    EXPECT_EQ(world.find_path("/A/B/C"), &c);
    EXPECT_EQ(world.find_path("/A/Nope"), nullptr);
}
