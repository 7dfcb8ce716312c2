// Every dinosaur of the three environments' 24 stages moves within seconds of the
// countdown's start: none starts in the band around the player where it gets no orders.

#include <map>

#include "e2e/RoadFixture.h"
#include "engine/core/SceneObject.h"
#include "game/wildlife/AttackingAI.h"

using namespace fh;
using namespace fh::test;

namespace {

// One hunt environment: the label that names the test and its messages, then the button and stored
// stage key that hunt() is given.
struct Env {
    const char* name;
    const char* button;
    const char* key;
};
// Each row becomes one test, which plays eight stages, so the three rows cover 24.
const Env envs[] = {{"Mountain", "MountainEnvernment", "MountainEnvLevel"},
                    {"Forest", "ForestEnvernment", "ForestEnvLevel"},
                    {"Island", "IslandEnvernment", "IslandEnvLevel"}};

struct DinoStart : RoadFixture, testing::WithParamInterface<Env> {};

TEST_P(DinoStart, EveryDinosaurMovesWithinSecondsOfTheCountdownsStart) {
    const Env& env = GetParam();
    for (int stage = 1; stage <= 8; ++stage) {
        // One session serves all eight stages, so each pass opens its hunt afresh.
        hunt(env.button, env.key, stage);
        std::map<std::string, std::pair<Vec3, float>> start;  // by path: position, distance
        // Inactive dinosaurs are left out. Paths are kept instead of pointers, so each animal is
        // looked up again after the steps.
        for (const auto& o : session.world().objects())
            if (auto* ai = o->get_component<AttackingAI>(); ai && o->active_in_hierarchy())
                start[o->path()] = {o->transform().position(), ai->PlayerDistance};
        // With no dinosaur recorded, the loop below would pass without checking anything.
        ASSERT_FALSE(start.empty()) << env.name << " stage " << stage << " has no dinosaur";
        run("step 240\n");  // four seconds
        for (const auto& [path, s] : start) {
            SceneObject* o = session.world().find_path(path);
            ASSERT_TRUE(o) << path;
            // This is straight-line displacement between two samples, so an animal that circles
            // back to within half a metre counts as still.
            EXPECT_GT(distance(o->transform().position(), s.first), 0.5f)
                << env.name << " stage " << stage << ": " << path << " stands still, "
                << s.second << " m from the player";
        }
    }
}

// The generator names each case after its environment, for example Stages/DinoStart with the
// suffix Mountain, in place of a bare index.
INSTANTIATE_TEST_SUITE_P(Stages, DinoStart, testing::ValuesIn(envs),
                         [](const testing::TestParamInfo<Env>& p) { return std::string(p.param.name); });

}  // namespace
