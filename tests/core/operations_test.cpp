/*
 * Scripts are reached here by name instead of by direct C++ calls: at once, as messages to one
 * object or up through its parents, after a delay on the world's clock, or through fields and
 * statics looked up in the type's TypeInfo. The fixture hangs a Recorder on a root and on its
 * child, so their separate counters show which of the two a call reached. The last test stands
 * apart and checks how values are turned into console text.
 */
#include <gtest/gtest.h>

#include "TestScripts.h"

using namespace fh;
using namespace fh::test;

namespace {
struct OperationsTest : testing::Test {
    // Runs after the members below are built, so journal entries made while adding the Recorders
    // are gone before a test body starts.
    void SetUp() override { journal().clear(); }
    // Must stay the first member: the initializers below run in declaration order and refer to
    // objects this world owns.
    World world;
    SceneObject& root = world.create_object("Root");
    SceneObject& child = world.create_object("Child", &root);
    Recorder& on_root = root.add_component<Recorder>();
    Recorder& on_child = child.add_component<Recorder>();
};
}  // namespace

TEST_F(OperationsTest, CallsByNameWithArguments) {
    const TypeInfo& t = Recorder::static_type();
    ASSERT_NE(t.find_op("Say"), nullptr);
    EXPECT_EQ(t.find_op("Say")->argument, ValueKind::text);
    EXPECT_EQ(t.find_op("Add")->argument, ValueKind::integer);
    EXPECT_EQ(t.find_op("Hit")->argument, ValueKind::none);
    EXPECT_TRUE(child.call("Add", 3));
    EXPECT_TRUE(child.call("Say", std::string("hello")));
    EXPECT_EQ(on_child.hits, 3);
    EXPECT_EQ(on_child.last_text, "hello");
    EXPECT_FALSE(child.call("NobodyHasThis"));  // ignored
}

TEST_F(OperationsTest, MessagesGoToTheObjectOrUpwardsThroughItsParents) {
    EXPECT_TRUE(child.send_message("Hit"));
    EXPECT_EQ(on_child.hits, 1);
    EXPECT_EQ(on_root.hits, 0);
    // The upward walk starts at the child itself, so both counters rise: child 1 to 2, root 0 to
    // 1.
    EXPECT_TRUE(child.send_message_upwards("Hit"));
    EXPECT_EQ(on_child.hits, 2);
    EXPECT_EQ(on_root.hits, 1);
    EXPECT_FALSE(child.send_message("Unknown"));
    child.set_active(false);
    EXPECT_FALSE(child.send_message("Hit"));  // inactive objects get nothing
}

TEST_F(OperationsTest, DelayedAndRepeatingCallsInScaledTime) {
    on_root.invoke("Hit", 0.5f);
    on_child.invoke_repeating("Hit", 0.1f, 0.2f);
    EXPECT_TRUE(on_root.is_invoking("Hit"));
    for (int i = 0; i < 4; ++i) world.step(0.1f);  // 0.4 s
    EXPECT_EQ(on_root.hits, 0);
    EXPECT_EQ(on_child.hits, 2);  // 0.1, 0.3
    // At scale 0 the ten steps add no scaled time. The clock stays at 0.4 s, and a single 0.1 s
    // step afterwards reaches the call due at 0.5 s.
    world.clock().set_scale(0);
    for (int i = 0; i < 10; ++i) world.step(0.1f);
    EXPECT_EQ(on_root.hits, 0);
    world.clock().set_scale(1);
    world.step(0.1f);  // 0.5
    EXPECT_EQ(on_root.hits, 1);
    EXPECT_FALSE(on_root.is_invoking("Hit"));
    on_child.cancel_invoke("Hit");
    // Taken after the cancel and compared relatively, so it does not matter whether the repeat due
    // at 0.5 s has already run.
    int before = on_child.hits;
    for (int i = 0; i < 10; ++i) world.step(0.1f);
    EXPECT_EQ(on_child.hits, before);
}

TEST_F(OperationsTest, DelayedCallOfAMissingOperationIsIgnored) {
    on_root.invoke("NoSuchOperation", 0.1f);
    world.step(0.2f);
    EXPECT_FALSE(on_root.is_invoking());
}

TEST_F(OperationsTest, FieldsAndStaticsThroughReflection) {
    const TypeInfo& t = Recorder::static_type();
    const FieldInfo* f = t.find_field("label");
    ASSERT_NE(f, nullptr);
    // set() returns an error text, and an empty one means the value was stored.
    EXPECT_EQ(f->set(on_root, Value(std::string("boss")), {}), "");
    EXPECT_EQ(on_root.label, "boss");
    EXPECT_NE(f->set(on_root, Value(3), {}), "");  // wrong kind is refused
    EXPECT_EQ(on_root.label, "boss");
    const StaticInfo* s = t.find_static("statics_survive");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->set(Value(7)), "");
    EXPECT_EQ(Recorder::statics_survive, 7);
    EXPECT_EQ(format_value(s->get()), "7");
    // The static outlives this test's world, so it is put back for tests that run later in the
    // same process.
    Recorder::statics_survive = 0;
}

TEST(Values, ConsoleFormatting) {
    World world;
    SceneObject& o = world.create_object("Hunt");
    SceneObject& p = world.create_object("Panel", &o);
    struct Case {
        Value v;
        const char* text;
    } cases[] = {
        {Value(3), "3"},
        {Value(0.5f), "0.5"},
        {Value(0.1f), "0.1"},
        {Value(119.6f), "119.6"},
        {Value(std::string("1 : 60")), "\"1 : 60\""},
        {Value(true), "true"},
        {Value(&p), "/Hunt/Panel"},
        {Value(), "none"},
        {Value(Vec3{1, 2, 3}), "(1, 2, 3)"},
        {Value(ValueList{Value(1), Value(2)}), "[1, 2]"},
    };
    for (const auto& c : cases) EXPECT_EQ(format_value(c.v), c.text);
    ObjectRef ref(&p);
    // Destroying Hunt takes its child Panel along. The ObjectRef notices and prints as none, where
    // a plain pointer would dangle.
    world.destroy_now(o);
    EXPECT_EQ(format_value(Value(ref)), "none");
}
