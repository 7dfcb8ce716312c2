/*
 * Steps a World by hand and checks which script hooks ran and in what order, mostly by reading the
 * journal that Recorder fills. A typical test creates objects, attaches recorders through the
 * fixture, activates the tree and then steps, since hooks wait for activation. Tests of timing,
 * destruction, look-ups and layers rely on counters, weak handles and returned pointers instead.
 */
#include <gtest/gtest.h>

#include "TestScripts.h"

using namespace fh;
using namespace fh::test;

namespace {
struct HooksTest : testing::Test {
    // The journal outlives each test, so entries of an earlier one would shift the positions
    // checked here. The World needs no reset, as each test gets its own fixture object.
    void SetUp() override { journal().clear(); }
    World world;

    // Builds objects the way a loader does: the whole tree first, hooks after.
    Recorder& add(SceneObject& o, const std::string& label) {
        // The scope lasts until return, so the label is set before a hook can log it; otherwise
        // entries could carry the default "r".
        World::BuildScope scope(world);
        auto& r = o.add_component<Recorder>();
        r.label = label;
        return r;
    }
};

// A template made in code: one object with a recorder.
struct RecorderTemplate : Template {
    std::string name_ = "Spawned";
    const std::string& name() const override { return name_; }
    SceneObject* build(World& w, SceneObject* parent) const override {
        SceneObject& o = w.create_object(name_, parent);
        o.add_component<Recorder>().label = "t";
        return &o;
    }
};
}  // namespace

TEST_F(HooksTest, FrameOrderIsCreateThenStartThenFrameThenAfterFrame) {
    SceneObject& a = world.create_object("A");
    SceneObject& b = world.create_object("B");
    add(a, "a1");
    add(a, "a2");
    add(b, "b");
    world.activate(a);
    world.activate(b);
    world.step(1.0f / 60);
    // Create and enable run as a pair per script during activation, so a1.enable precedes
    // a2.create. The step then works in passes: every start, then every frame, then every
    // after-frame.
    std::vector<std::string> want = {"a1.create", "a1.enable", "a2.create", "a2.enable", "b.create", "b.enable",
                                     "a1.start",  "a2.start",  "b.start",   "a1.frame",  "a2.frame", "b.frame",
                                     "a1.after",  "a2.after",  "b.after"};
    EXPECT_EQ(journal(), want);
}

TEST_F(HooksTest, ObjectAuthoredInactiveIsCreatedWhenFirstActivated) {
    SceneObject& a = world.create_object("A");
    a.set_active(false);
    auto& r = add(a, "a");
    // Activating an object that is itself inactive runs no hooks, and neither does the step after
    // it. The later set_active(true) runs create and enable at once, without waiting for a step.
    world.activate(a);
    world.step(0.1f);
    EXPECT_TRUE(journal().empty());
    a.set_active(true);
    EXPECT_EQ(journal(), (std::vector<std::string>{"a.create", "a.enable"}));
    world.step(0.1f);
    EXPECT_EQ(r.frames, 1);
    a.set_active(false);
    a.set_active(true);
    // Created once only.
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "a.create"), 1);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "a.disable"), 1);
}

TEST_F(HooksTest, DisabledScriptGetsNoFrameAndStartsWhenEnabled) {
    SceneObject& a = world.create_object("A");
    auto& r = add(a, "a");
    // Disabling before activation holds back enable, start and frames, but not create.
    r.set_enabled(false);
    world.activate(a);
    world.step(0.1f);
    EXPECT_EQ(r.frames, 0);
    EXPECT_EQ(journal(), (std::vector<std::string>{"a.create"}));
    r.set_enabled(true);
    world.step(0.1f);
    EXPECT_EQ(r.frames, 1);
    EXPECT_EQ(journal()[1], "a.enable");
    EXPECT_EQ(journal()[2], "a.start");
}

TEST_F(HooksTest, TemplateObjectIsCreatedAtOnceAndStartedBeforeItsFirstFrame) {
    SceneObject& a = world.create_object("A");
    add(a, "a");
    world.activate(a);
    world.step(0.1f);
    // Emptied so that the positions below count from the instantiate call: 0 and 1 are t.create
    // and t.enable, logged before the next step.
    journal().clear();
    RecorderTemplate tpl;
    SceneObject* made = world.instantiate(tpl, {1, 2, 3}, Quat::identity());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->transform().position(), (Vec3{1, 2, 3}));
    EXPECT_EQ(journal(), (std::vector<std::string>{"t.create", "t.enable"}));
    world.step(0.1f);
    EXPECT_EQ(journal()[2], "t.start");
    // This is the second frame of "a", the last one that Recorder logs. One more step before this
    // point would drop the entry and move t.frame to position 3.
    EXPECT_EQ(journal()[3], "a.frame");
    EXPECT_EQ(journal()[4], "t.frame");
}

TEST_F(HooksTest, PhysicsStepsFollowScaledTimeAndStopAtScaleZero) {
    SceneObject& a = world.create_object("A");
    auto& r = add(a, "a");
    world.activate(a);
    world.clock().set_fixed_step(0.02f);
    for (int i = 0; i < 10; ++i) world.step(0.01f);  // 0.1 s
    // 0.1 s divided by a fixed step of 0.02 s gives 5 steps.
    EXPECT_EQ(r.physics_steps, 5);
    world.clock().set_scale(0.5f);
    for (int i = 0; i < 10; ++i) world.step(0.01f);  // 0.05 scaled s
    // 0.05 scaled seconds hold 2.5 fixed steps, so the total lands near 7.5. The tolerance accepts
    // 6 to 8, leaving room for the carried remainder and float rounding.
    EXPECT_NEAR(r.physics_steps, 7, 1);
    world.clock().set_scale(0);
    int before = r.physics_steps;
    for (int i = 0; i < 10; ++i) world.step(0.01f);
    EXPECT_EQ(r.physics_steps, before);
    // Three loops of ten steps each; every step counts as a frame whatever the scale.
    EXPECT_EQ(r.frames, 30);  // frames go on at scale 0
}

TEST_F(HooksTest, DestroyAfterDelayHappensAtTheEndOfTheDueFrame) {
    SceneObject& a = world.create_object("A");
    SceneObject& child = world.create_object("Child", &a);
    auto& r = add(child, "c");
    world.activate(a);
    // Weak handles are taken while the child is alive, because the plain references child and r
    // must not be used once it is gone.
    ObjectRef ref(&child);
    Ref<Recorder> rr(&r);
    // Only the parent is destroyed, yet the child and its recorder go with it. After two steps 0.2
    // s have passed, short of 0.25, so the handle still holds.
    world.destroy(a, 0.25f);
    world.step(0.1f);
    world.step(0.1f);
    EXPECT_TRUE(ref);
    world.step(0.1f);  // 0.3 s: due in this frame, gone at its end
    EXPECT_FALSE(ref);
    EXPECT_FALSE(rr);
    EXPECT_EQ(world.find_by_name("Child"), nullptr);
    EXPECT_EQ(journal().back(), "c.destroy");
}

TEST_F(HooksTest, FindByTagAndNameSeeActiveObjectsInCreationOrder) {
    SceneObject& first = world.create_object("Dino");
    SceneObject& second = world.create_object("Dino");
    first.set_tag("AttackBody");
    second.set_tag("AttackBody");
    EXPECT_EQ(world.find_by_tag("AttackBody"), &first);
    EXPECT_EQ(world.find_by_name("Dino"), &first);
    first.set_active(false);
    // The inactive first object is skipped, so the second becomes the first match and the full
    // list shrinks to one.
    EXPECT_EQ(world.find_by_tag("AttackBody"), &second);
    std::vector<SceneObject*> all;
    world.find_all_by_tag("AttackBody", all);
    EXPECT_EQ(all.size(), 1u);
}

TEST_F(HooksTest, ComponentLookupsInChildrenAndParents) {
    SceneObject& root = world.create_object("Root");
    SceneObject& mid = world.create_object("Mid", &root);
    SceneObject& leaf1 = world.create_object("Leaf1", &mid);
    SceneObject& leaf2 = world.create_object("Leaf2", &mid);
    auto& r_leaf1 = add(leaf1, "l1");
    auto& r_leaf2 = add(leaf2, "l2");
    // The root's recorder is added last, so finding it first below shows that the order of adding
    // does not decide the result.
    auto& r_root = add(root, "root");
    world.activate(root);
    // The search begins with the object itself and then goes down; the parent search likewise
    // begins with itself and goes up.
    EXPECT_EQ(root.get_component_in_children<Recorder>(), &r_root);
    EXPECT_EQ(mid.get_component_in_children<Recorder>(), &r_leaf1);
    leaf1.set_active(false);
    EXPECT_EQ(mid.get_component_in_children<Recorder>(), &r_leaf2);
    // Passing true includes inactive objects, which brings leaf1 back as the first match.
    EXPECT_EQ(mid.get_component_in_children<Recorder>(true), &r_leaf1);
    EXPECT_EQ(leaf2.get_component_in_parent<Recorder>(), &r_leaf2);
    EXPECT_EQ(mid.get_component_in_parent<Recorder>(), &r_root);
    std::vector<Recorder*> all;
    root.get_components_in_children(all);
    // Root and leaf2 remain; leaf1 is still inactive and not counted.
    EXPECT_EQ(all.size(), 2u);
}

TEST_F(HooksTest, LayerOutsideRangeIsRefused) {
    SceneObject& a = world.create_object("A");
    // The capture must exist before the calls whose messages it collects.
    LogCapture log;
    a.set_layer(12);
    // 32 is the first value past the top, and the refused call leaves the earlier 12 in place.
    a.set_layer(32);
    EXPECT_EQ(a.layer(), 12);
    EXPECT_TRUE(log.contains("outside 0-31"));
}
