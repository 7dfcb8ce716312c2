/*
 * Drives a router through begin, move and end, checking both the error text it returns ("" for
 * success) and the journal entries of the receivers. A drag belongs to the nearest object, from
 * the widget upwards, that can receive it, and only one can run at a time.
 */
#include "engine/ui/DragRouter.h"
#include "ui/UiFixture.h"

using namespace fh;
using namespace fh::test;

namespace {

struct DragTest : UiFixture {
    void SetUp() override {
        ASSERT_EQ(load(R"({"objects": [
          {"name": "Scope", "components": [{"type": "Receiver"}], "children": [
            {"name": "Knob", "components": [{"type": "Receiver"}, {"type": "Receiver"}]},
            {"name": "Picture"}]},
          {"name": "Plain"}]})"),
                  "");
    }
    // Dereferences without a check, so the path must exist in the scene at the time of the call.
    SceneObject& obj(const char* path) { return *world.find_path(path); }
    DragRouter router;
};

}  // namespace

TEST_F(DragTest, BeginMovesAndEndArriveInOrderOnEveryReceiverOfTheWidget) {
    EXPECT_EQ(router.begin(obj("/Scope/Knob"), {0, 100}), "");
    EXPECT_EQ(router.move({0, 120}), "");
    EXPECT_EQ(router.move({0, 90}), "");
    EXPECT_EQ(router.end({0, 90}), "");
    // Knob carries two receivers, hence the doubled entries. The delta is measured from the
    // previous position, not from the start: 120 - 100 = 20, then 90 - 120 = -30.
    EXPECT_EQ(ui_journal(), (std::vector<std::string>{"Knob.begin 100", "Knob.begin 100", "Knob.drag 120 by 20",
                                                      "Knob.drag 120 by 20", "Knob.drag 90 by -30", "Knob.drag 90 by -30",
                                                      "Knob.end 90", "Knob.end 90"}));
    EXPECT_EQ(router.dragging(), nullptr);
}

TEST_F(DragTest, AWidgetWithoutReceiversPassesTheDragToItsNearestParent) {
    EXPECT_EQ(router.begin(obj("/Scope/Picture"), {0, 5}), "");
    // The router keeps both objects: the one that receives the events and the widget where the
    // drag began.
    EXPECT_EQ(router.dragging(), &obj("/Scope"));
    EXPECT_EQ(router.widget(), &obj("/Scope/Picture"));
    router.end({0, 6});
    EXPECT_EQ(ui_journal(), (std::vector<std::string>{"Scope.begin 5", "Scope.end 6"}));
}

TEST_F(DragTest, OutOfOrderAndUnreceivedDragsAreRefused) {
    EXPECT_EQ(router.move({0, 1}), "no drag in progress");
    EXPECT_EQ(router.end({0, 1}), "no drag in progress");
    EXPECT_EQ(router.begin(obj("/Plain"), {0, 1}), "nothing on /Plain or its parents receives drags");
    ASSERT_EQ(router.begin(obj("/Scope/Knob"), {0, 1}), "");
    EXPECT_EQ(router.begin(obj("/Scope"), {0, 1}), "a drag of /Scope/Knob is in progress; end it first");
    // Disabling the receivers mid-drag: nothing more arrives, and the drag still ends.
    for (auto& c : obj("/Scope/Knob").components()) c->set_enabled(false);
    ui_journal().clear();
    // The refused move does not end the drag, otherwise end would answer "no drag in progress".
    // Scope could receive drags, but a running one is not handed on to it.
    EXPECT_EQ(router.move({0, 2}), "/Scope/Knob no longer receives drags");
    EXPECT_EQ(router.end({0, 2}), "/Scope/Knob no longer receives drags");
    EXPECT_TRUE(ui_journal().empty());
    // Succeeds only because the failed end still released the router.
    EXPECT_EQ(router.begin(obj("/Scope"), {0, 3}), "");
}

TEST_F(DragTest, ADestroyedReceiverEndsTheDrag) {
    ASSERT_EQ(router.begin(obj("/Scope/Knob"), {0, 1}), "");
    // Destroying the parent takes Knob with it. The router must then forget the drag by itself, so
    // the later begin fails for want of a receiver, not because a drag is in progress.
    world.destroy_now(obj("/Scope"));
    EXPECT_EQ(router.move({0, 2}), "no drag in progress");
    EXPECT_EQ(router.begin(obj("/Plain"), {0, 1}), "nothing on /Plain or its parents receives drags");
}
