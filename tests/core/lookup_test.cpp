// Handles and system look-ups: cheap to read every frame, never stale.
#include <gtest/gtest.h>

#include <thread>

#include "TestScripts.h"

using namespace fh;
using namespace fh::test;

// Handles stay weak however their object goes, and never mistake a newcomer for it.

TEST(HandleTest, AnObjectMadeWhereOneWentIsNotTheOldOnesHandle) {
    World world;
    SceneObject& first = world.create_object("First");
    ObjectRef old(&first);
    world.destroy_now(first);
    EXPECT_FALSE(old);
    // The newcomer takes the slot the first gave up.
    SceneObject& second = world.create_object("Second");
    ObjectRef fresh(&second);
    EXPECT_FALSE(old);
    EXPECT_EQ(old.get(), nullptr);
    EXPECT_EQ(fresh.get(), &second);
    EXPECT_FALSE(old == fresh);
    EXPECT_TRUE(old == ObjectRef());
}

TEST(HandleTest, CopiesInValuesListsAndComponentRefsAllReadEmptyOnceItGoes) {
    World world;
    SceneObject& o = world.create_object("Held");
    auto& r = o.add_component<Recorder>();
    world.activate(o);
    const Value v(&o);
    const ValueList list{Value(&o), Value(&o)};
    const Ref<Recorder> ref(&r);
    const ObjectRef copy = v.as_object();
    EXPECT_EQ(v.as_object(), &o);
    EXPECT_EQ(ref.get(), &r);
    world.destroy(o);
    EXPECT_EQ(copy.get(), &o);  // still there until the end of the frame
    world.step(0.1f);
    EXPECT_EQ(v.as_object(), nullptr);
    EXPECT_FALSE(v.as_bool());
    for (const Value& e : list) EXPECT_EQ(e.as_object(), nullptr);
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.object(), nullptr);
    EXPECT_FALSE(copy);
}

TEST(HandleTest, AHandleOutlivesItsSceneSet) {
    ObjectRef kept;
    {
        World world;
        kept = &world.create_object("Gone");
        EXPECT_TRUE(kept);
    }
    EXPECT_FALSE(kept);
    World next;
    SceneObject& o = next.create_object("Next");
    EXPECT_FALSE(kept);
    EXPECT_TRUE(ObjectRef(&o));
}

TEST(HandleTest, AnotherThreadSeesNeitherThisThreadsObjectsNorLosesItsOwn) {
    World world;
    SceneObject& mine = world.create_object("Mine");
    const ObjectRef here(&mine);
    bool seen_there = true, own_there = false;
    std::thread([&] {
        seen_there = static_cast<bool>(here);
        World other;
        SceneObject& theirs = other.create_object("Theirs");
        own_there = ObjectRef(&theirs).get() == &theirs;
    }).join();
    EXPECT_FALSE(seen_there);
    EXPECT_TRUE(own_there);
    EXPECT_EQ(here.get(), &mine);
}

namespace {
struct Ground : System {};
struct Rocky : Ground {};
struct Sky : System {};
}  // namespace

// Found systems are kept between asks; adding or taking one away must show at once.
TEST(SystemLookupTest, TheFirstOfAKindAsTheSystemsComeAndGo) {
    World world;
    Rocky rocky;
    Ground ground;
    Sky sky;
    EXPECT_EQ(world.find_system<Ground>(), nullptr);
    world.add_system(&sky);
    EXPECT_EQ(world.find_system<Ground>(), nullptr);
    EXPECT_EQ(world.find_system<Sky>(), &sky);
    world.add_system(&rocky);
    world.add_system(&ground);
    EXPECT_EQ(world.find_system<Ground>(), &rocky);  // a kind includes what derives from it
    EXPECT_EQ(world.find_system<Rocky>(), &rocky);
    world.remove_system(&rocky);
    EXPECT_EQ(world.find_system<Ground>(), &ground);
    EXPECT_EQ(world.find_system<Rocky>(), nullptr);
    world.remove_system(&sky);
    EXPECT_EQ(world.find_system<Sky>(), nullptr);
    EXPECT_EQ(world.find_system<Ground>(), &ground);
}
