/*
 * Checks the camera's mapping between world points, viewport positions and pixels, and then which
 * camera counts as the main one. The projection tests place a camera in several poses and compare
 * its results with its own transform axes, so the expected values hold in any orientation. The
 * screen size is shared through the camera system, 1280 by 720 unless a test changes it. The main
 * camera tests switch, tag, add and destroy cameras and ask again after each change.
 */
#include <cmath>

#include "MediaFixture.h"
#include "engine/media/Camera.h"

using namespace fh;
using namespace fh::test;

namespace {

struct Pose {
    const char* name;
    Vec3 position;
    Vec3 euler;
};

// Each pose adds to the rotation: none, yaw alone, pitch with yaw, then all three with roll. A
// mistake in axis or rotation order that one pose hides shows in another.
const Pose poses[] = {
    {"origin", {0, 0, 0}, {0, 0, 0}},
    {"turned right", {1, 2, 3}, {0, 90, 0}},
    {"looking down and back", {-4, 10, 2}, {35, 200, 0}},
    {"rolled", {0, 1.7f, 0}, {-10, 30, 15}},
};

class CameraTest : public MediaTest {
protected:
    // Makes a new camera on every call, so the loops leave several in one world. That does no
    // harm, as the tests use the returned reference and never ask for the main camera.
    Camera& camera(const Pose& p, float fov = 60) {
        auto& c = make<Camera>("Eye");
        c.field_of_view = fov;
        c.transform().set_position(p.position);
        c.transform().set_euler_angles(p.euler);
        return c;
    }

    // Takes the sideways or upward part first and the forward part second. The sign is kept, so an
    // angle below or to the left comes out negative.
    static float degrees(float y, float x) { return std::atan2(y, x) * rad_to_deg; }
};

// The tolerance applies to each axis by itself, not to the distance between the points.
void expect_near(Vec3 a, Vec3 b, float tol, const char* what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

TEST_F(CameraTest, APointStraightAheadLandsAtTheScreenCentre) {
    for (const Pose& p : poses) {
        Camera& c = camera(p);
        Vec3 ahead = c.transform().position() + c.transform().forward() * 10;
        // Half of 1280 by 720 is (640, 360), and z is the distance along the forward axis.
        expect_near(c.world_to_screen(ahead), {640, 360, 10}, 1e-2f, p.name);
        Vec3 behind = c.transform().position() - c.transform().forward() * 4;
        // A point behind the camera gets a negative z, which is how callers can tell it from one
        // in front.
        EXPECT_NEAR(c.world_to_screen(behind).z, -4, 1e-4f) << p.name;
    }
}

TEST_F(CameraTest, TheCentreRayIsTheForwardFromTheNearPlane) {
    for (const Pose& p : poses) {
        Camera& c = camera(p);
        // Viewport positions run from 0 to 1 across the screen, so 0.5 is the middle.
        Ray r = c.viewport_to_ray({0.5f, 0.5f});
        expect_near(r.direction, c.transform().forward(), 1e-5f, p.name);
        // The ray starts on the near plane, not at the camera's position.
        expect_near(r.origin, c.transform().position() + c.transform().forward() * c.near_clip, 1e-4f, p.name);
    }
}

TEST_F(CameraTest, EdgeAndCornerRaysAreOffByHalfTheFieldOfView) {
    for (const Pose& p : poses) {
        Camera& c = camera(p, 50);
        const Transform& t = c.transform();
        Ray top = c.viewport_to_ray({0.5f, 1});
        // A vertical field of view of 50 leaves 25 degrees above the centre. Measuring against the
        // camera's own up and forward makes this hold in each pose.
        EXPECT_NEAR(degrees(dot(top.direction, t.up()), dot(top.direction, t.forward())), 25, 1e-3f) << p.name;
        EXPECT_NEAR(dot(top.direction, t.right()), 0, 1e-5f) << p.name;

        Ray corner = c.viewport_to_ray({1, 0});  // bottom right
        // The field of view is vertical, so the tangent of its half is widened by the aspect
        // ratio: 0.466 × 1.778 = 0.829, about 39.7 degrees.
        const float horizontal = std::atan(std::tan(25 * deg_to_rad) * 1280.0f / 720.0f) * rad_to_deg;
        EXPECT_NEAR(degrees(dot(corner.direction, t.up()), dot(corner.direction, t.forward())), -25, 1e-3f) << p.name;
        EXPECT_NEAR(degrees(dot(corner.direction, t.right()), dot(corner.direction, t.forward())), horizontal, 1e-3f)
            << p.name;
    }
}

TEST_F(CameraTest, ScreenRaysAndWorldToScreenAreInverses) {
    const Vec2 pixels[] = {{100, 650}, {1200, 20}, {640, 360}, {0, 0}};
    for (const Pose& p : poses) {
        Camera& c = camera(p, 70);
        for (Vec2 px : pixels) {
            // Any point along the ray must come back to the same pixel, and 7 is just one such
            // distance.
            Vec3 hit = c.screen_to_ray(px).at(7);
            Vec3 back = c.world_to_screen(hit);
            EXPECT_NEAR(back.x, px.x, 0.05f) << p.name;
            EXPECT_NEAR(back.y, px.y, 0.05f) << p.name;
            // Rules out a point mirrored behind the camera that happens to share the pixel.
            EXPECT_GT(back.z, 0) << p.name;
        }
    }
}

TEST_F(CameraTest, TheScreenSizeComesFromTheCameraSystem) {
    Camera& c = camera(poses[0]);
    // The size changes after the camera was made, so the camera has to read it when asked and not
    // when created.
    media.cameras.set_screen_size(600, 800);
    expect_near(c.world_to_screen({0, 0, 5}), {300, 400, 5}, 1e-3f, "portrait");
    // A taller screen: the same vertical angle reaches the top edge, a narrower one the side.
    Vec3 right_edge = c.viewport_to_ray({1, 0.5f}).direction;
    // The camera is unturned at the origin, so world x and z serve directly. tan 30° × 0.75 =
    // 0.433, about 23.4 degrees.
    EXPECT_NEAR(degrees(right_edge.x, right_edge.z),
                std::atan(std::tan(30 * deg_to_rad) * 600.0f / 800.0f) * rad_to_deg, 1e-3f);

    LogCapture log;
    // A zero width is refused with a log line, and the earlier 600 by 800 stays.
    media.cameras.set_screen_size(0, 720);
    EXPECT_EQ(media.cameras.screen().width, 600);
    EXPECT_TRUE(log.contains("refused"));
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraOnAnActiveObjectTaggedMainCamera) {
    auto tagged = [&](const char* name, const char* tag) -> Camera& {
        auto& c = make<Camera>(name);
        c.object().set_tag(tag);
        return c;
    };
    // Made first but without the tag, so being the earliest is not enough.
    Camera& untagged = tagged("Ui", "Untagged");
    Camera& off = tagged("Off", "MainCamera");
    off.set_enabled(false);
    Camera& hidden = tagged("Hidden", "MainCamera");
    hidden.object().set_active(false);
    // An object with the tag but no camera must be passed over.
    world.create_object("Empty").set_tag("MainCamera");
    Camera& first = tagged("First", "MainCamera");
    Camera& second = tagged("Second", "MainCamera");
    (void)untagged;

    EXPECT_EQ(Camera::main(world), &first);
    first.object().set_active(false);
    EXPECT_EQ(Camera::main(world), &second);
    // This camera was made before the others that are active, so it takes over as soon as it is
    // enabled.
    off.set_enabled(true);
    EXPECT_EQ(Camera::main(world), &off);
    off.set_enabled(false);
    second.set_enabled(false);
    EXPECT_EQ(Camera::main(world), nullptr);
}

// The camera system keeps its answer and looks among the cameras alone: it must still see
// cameras made before it joined, built but not yet started, second on their object, or
// gone, and keep its answer through objects that come and go around it.
TEST(CameraMain, TheSystemsAnswerFollowsTheCamerasHoweverTheyCome) {
    World world;
    auto tagged_camera = [&world](const char* name) -> Camera& {
        SceneObject& o = world.create_object(name);
        o.set_tag("MainCamera");
        return o.add_component<Camera>();
    };
    Camera& before = tagged_camera("Before");  // before the system joins
    MediaSystems media{world};
    EXPECT_EQ(Camera::main(world), &before);

    // Coming and going objects without cameras must not disturb the kept answer.
    for (int i = 0; i < 3; ++i) world.destroy_now(world.create_object("Churn"));
    EXPECT_EQ(Camera::main(world), &before);

    // Neither adds nor removes a camera, so the kept answer has to be checked against the enabled
    // flag as well.
    before.set_enabled(false);
    EXPECT_EQ(Camera::main(world), nullptr);
    SceneObject& pair = world.create_object("Pair");
    pair.set_tag("MainCamera");
    Camera& off_first = pair.add_component<Camera>();
    off_first.set_enabled(false);
    pair.add_component<Camera>();  // an object counts by its first camera only
    EXPECT_EQ(Camera::main(world), nullptr);

    // A pointer, because the camera is made inside the scope below and used after it.
    Camera* built = nullptr;
    {
        World::BuildScope scope(world);
        built = &tagged_camera("Built");
    }
    EXPECT_EQ(Camera::main(world), built);  // found before its object is started, as a scan would
    before.set_enabled(true);
    EXPECT_EQ(Camera::main(world), &before);  // the earlier made wins
    // The reference is dead after this line, and the system must not hand out the destroyed
    // camera.
    world.destroy_now(before.object());
    EXPECT_EQ(Camera::main(world), built);
    // The tag belongs to the object, so the answer changes without the camera itself being
    // touched.
    built->object().set_tag("Untagged");
    EXPECT_EQ(Camera::main(world), nullptr);
}

TEST(CameraAlone, WithoutACameraSystemTheDefaultScreenIsUsedAndSaidOnce) {
    World world;
    auto& c = world.create_object("Eye").add_component<Camera>();
    LogCapture log;
    // Half of the default 1280 by 720. Two calls are made, and only one log line is expected from
    // them.
    EXPECT_NEAR(c.world_to_screen({0, 0, 3}).x, 640, 1e-3f);
    EXPECT_NEAR(c.world_to_screen({0, 0, 3}).y, 360, 1e-3f);
    EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace
