// The wildlife through the runner's console: the game's type list knows the animals, and
// their fields, statics and operations answer by name.

#include <sstream>

#include "app/Console.h"
#include "app/Session.h"
#include "tests/wildlife/WildlifeFixture.h"

namespace fh::test {
namespace {

// Runs a whole session with preferences kept in memory, loads a Jungle scene with one dinosaur and
// feeds the console a script. The script hits and kills the dinosaur by calling HedDeath by name
// and stepping the world, and the test compares the complete output.
TEST(WildlifeConsoleTest, DinosaurHitsAndKillByName) {
    LogCapture log;
    SessionOptions options;
    options.memory_prefs = true;
    Session session(options);
    std::ostringstream out;
    Console console(session.world(), session.prefs(), out);
    WildlifeTest::add_templates(session.content());
    session.prefs().set_int("ForestEnvLevel", 1);
    session.content().add_scene_text(
        "Jungle", WildlifeTest::hunt_scene(WildlifeTest::place("Raptor", "Dino", {0, 0, 0}),
                                           WildlifeTest::point("A", {0, 0, 30}), StageSpec(0, 1, 0)));
    ASSERT_TRUE(session.world().load_scene_now("Jungle"));

    std::istringstream in(
        "set GameManager::HeadShots 0\n"
        "step 1\n"
        "call /Dino HedDeath 30\n"
        "get #AttackingAI.health\n"
        "get GameManager::HeadShots\n"
        "call /Dino HedDeath 80\n"
        "get #GameManager.AnimalKilled\n"
        "step 1\n"
        "get #GameManager.AnimalKilled\n"
        "get #GameManager.HeadShot\n"
        "get /Dino#AttackingAI.death\n");
    EXPECT_EQ(console.run(in, true), 0) << out.str();
    // Only the get lines print. The first hit leaves 100 - 30 = 70 and the second takes it below
    // 0, but AnimalKilled stays 0 until the next step runs the death check. The stage asks for one
    // head kill, so HeadShot rises too.
    EXPECT_EQ(out.str(),
              "#AttackingAI.health = 70\n"
              "GameManager::HeadShots = 1\n"
              "#GameManager.AnimalKilled = 0\n"
              "#GameManager.AnimalKilled = 1\n"
              "#GameManager.HeadShot = 1\n"
              "/Dino#AttackingAI.death = true\n");
}

}  // namespace
}  // namespace fh::test
