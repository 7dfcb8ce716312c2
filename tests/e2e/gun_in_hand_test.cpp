// The gun in hand through the real player rig: the arm holding it takes the recoil and
// the reload dip with it, for every gun of the armory, and is left at rest when the gun
// is put away.

#include "e2e/RoadFixture.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "shooter/Weapon.h"
#include "shooter/WeaponSet.h"

using namespace fh;
using namespace fh::test;

namespace {

struct GunInHand : RoadFixture {
    Transform& at(const std::string& path) {
        SceneObject* o = session.world().find_path(path);
        if (!o) throw std::runtime_error(path + " is not in the scene");
        return o->transform();
    }
    // Where the arm is in the gun's own frame: what "held" means.
    static Vec3 grip(const Transform& gun, const Transform& arm) { return gun.inverse_transform_point(arm.position()); }
    static Vec3 grip_axis(const Transform& gun, const Transform& arm) {
        return gun.rotation().inverse() * (arm.rotation() * Vec3::up());
    }
};

void expect_near(Vec3 a, Vec3 b, float tolerance, const std::string& what) {
    EXPECT_LT(distance(a, b), tolerance) << what << ": (" << a.x << ", " << a.y << ", " << a.z << ") against (" << b.x
                                         << ", " << b.y << ", " << b.z << ")";
}

TEST_F(GunInHand, TheArmMovesWithEveryGunThroughItsKickAndReloadDipAndComesBackToRest) {
    for (int gun_index = 0; gun_index < 12; ++gun_index) {
        SCOPED_TRACE("gun " + std::to_string(gun_index));
        run("pref set-int EquipIndex " + std::to_string(gun_index) + "\n");
        mountain(1);
        run("set GameManager::Timer 600\nstep 30\n");
        const Weapon* weapon = at("/Player/Look/Camera/Pivot/Weapons").object().get_component<WeaponSet>()->current();
        ASSERT_TRUE(weapon);
        const Transform& gun = weapon->transform();
        const Transform& arm = at("/Player/Look/Camera/Pivot/Arms");
        const Transform& eye = at("/Player/Look/Camera");
        const Vec3 held = grip(gun, arm), axis = grip_axis(gun, arm);
        const Vec3 gun_rest = eye.inverse_transform_point(gun.position());
        const Vec3 arm_rest = eye.inverse_transform_point(arm.position());

        // A shot kicks the gun back, the arm with it.
        const int shots = weapon->shots_fired();
        run("click /Hunt/UI/Controls/Fire\nstep 1\n");
        ASSERT_EQ(weapon->shots_fired(), shots + 1);
        EXPECT_LT(eye.inverse_transform_point(gun.position()).z, gun_rest.z - 0.01f) << "kicked back";
        expect_near(grip(gun, arm), held, 1e-3f, "held through the kick");
        expect_near(grip_axis(gun, arm), axis, 1e-3f, "the arm's line through the kick");

        // The reload dips the gun out of the view, the arm with it.
        run("step 90\nclick /Hunt/UI/Controls/Reload\nstep 15\n");
        ASSERT_TRUE(weapon->reloading());
        EXPECT_LT(eye.inverse_transform_point(gun.position()).y, gun_rest.y - 0.05f) << "dipped";
        expect_near(grip(gun, arm), held, 1e-3f, "held through the dip");
        expect_near(grip_axis(gun, arm), axis, 1e-3f, "the arm's line through the dip");

        // Reloaded and settled: both back where they were.
        run("step 300\n");
        ASSERT_FALSE(weapon->reloading());
        expect_near(eye.inverse_transform_point(gun.position()), gun_rest, 1e-3f, "the gun at rest");
        expect_near(eye.inverse_transform_point(arm.position()), arm_rest, 1e-3f, "the arm at rest");
    }
}

TEST_F(GunInHand, AGunPutAwayMidReloadLeavesTheArmAtRest) {
    mountain(1);
    run("set GameManager::Timer 600\nstep 30\n");
    const Transform& arm = at("/Player/Look/Camera/Pivot/Arms");
    const Vec3 rest = arm.local_position();
    run("click /Hunt/UI/Controls/Fire\nstep 90\nclick /Hunt/UI/Controls/Reload\nstep 15\n");
    ASSERT_GT(distance(arm.local_position(), rest), 1e-3f) << "the arm is dipping with the gun";
    run("call /Player/Look/Camera/Pivot/Weapons#WeaponSet SelectWeapon 0\nstep 60\n");
    ASSERT_EQ(number("/Player/Look/Camera/Pivot/Weapons#WeaponSet.current_weapon"), 0);
    expect_near(arm.local_position(), rest, 1e-4f, "the arm with the gun put away");
}

}  // namespace
