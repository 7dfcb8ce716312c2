// Kill triggers: the volume that re-rolls a dinosaur's patrol point, the guarded volume
// that loses the hunt, and the diagnostic ray.

#include "tests/wildlife/WildlifeFixture.h"

#include "game/wildlife/Animalcheck.h"

namespace fh::test {
namespace {

// Builds scenes around a trigger box and moves bodies into it by hand, then checks what happens
// once the trigger's wait is over. An entry starts a wait of its own, so the tests space entries
// and runs to tell overlapping waits apart. The box is 20 wide and centred at z 100, while the
// dinosaurs start at z 0, so nothing is inside until a test moves it there.
struct TriggersTest : WildlifeTest {
    static std::string volume(const std::string& name, const std::string& component) {
        return R"({"name": ")" + name + R"(", "position": [0, 0, 100], "components": [
            {"type": "BoxCollider", "trigger": true, "size": [20, 10, 20]}, )" +
               component + "]}";
    }
    static std::string dinos() {
        const std::string points = R"("#AttackingAI.WayPoints": ["/Points/A", "/Points/B", "/Points/C"])";
        return place("Raptor", "Dino1", {-50, 0, 0}, points) + "," + place("Raptor", "Dino2", {50, 0, 0}, points);
    }
    static std::string abc() {
        return point("A", {0, 0, 30}) + "," + point("B", {0, 0, 60}) + "," + point("C", {0, 0, 90});
    }
};

TEST_F(TriggersTest, TwoDinosaursWithinTwoSecondsBothReRollTheSecondOnly) {
    load(hunt_scene(dinos() + "," +
                        volume("Check", R"({"type": "Animalcheck", "SpawnPoint": ["/Points/A", "/Points/B", "/Points/C"]})"),
                    abc()));
    move("/Dino1", {-5, 0, 100});
    frames(1);
    EXPECT_EQ(get<Animalcheck>("/Check").DinoAI.get(), &dino("Dino1"));
    run(0.5);
    move("/Dino2", {5, 0, 100});
    frames(1);
    EXPECT_EQ(get<Animalcheck>("/Check").DinoAI.get(), &dino("Dino2"));
    // Three patrol points allow indices 0 to 2, so 50 can only stay if nobody drew for that
    // dinosaur.
    dino("Dino1").index = 50;  // marks: whichever index a wait re-rolls leaves the list's range
    dino("Dino2").index = 50;

    // The first entry is now 2 s old and the second 1.5 s. The dinosaur is looked up when a wait
    // ends, not when it begins, and by then DinoAI names the second one, so both waits draw for
    // it.
    run(1.5);  // the first wait ends: the second dinosaur's point
    EXPECT_EQ(dino("Dino1").index, 50);
    EXPECT_GE(dino("Dino2").index, 0);
    EXPECT_LT(dino("Dino2").index, 3);
    dino("Dino2").index = 50;
    run(0.5);  // the second wait ends: the second dinosaur again
    EXPECT_EQ(dino("Dino1").index, 50);
    EXPECT_LT(dino("Dino2").index, 3);
}

TEST_F(TriggersTest, MoreSpawnPointsThanThePatrolListDrawWithinThePatrolList) {
    std::string many;
    for (int i = 0; i < 12; ++i) many += std::string(i ? "," : "") + "\"/Points/A\"";
    load(hunt_scene(dinos() + "," + volume("Check", R"({"type": "Animalcheck", "SpawnPoint": [)" + many + "]}"),
                    abc()));
    // One draw below 3 could be luck; over twenty rounds, a draw from all twelve entries would be
    // expected to leave the range.
    for (int round = 0; round < 20; ++round) {
        move("/Dino1", {-5, 0, 100});
        frames(1);
        dino("Dino1").index = 50;
        run(2.1);
        ASSERT_LT(dino("Dino1").index, 3) << "round " << round;
        // The dinosaur has to leave the box, or the next round would bring no new entry.
        move("/Dino1", {-50, 0, 0});
        frames(1);
    }
    EXPECT_EQ(std::count_if(log.lines().begin(), log.lines().end(),
                            [](const std::string& l) {
                                return l.find("12 SpawnPoint entries but /Dino1 has 3 WayPoints") != l.npos;
                            }),
              1);
}

TEST_F(TriggersTest, OnlyDinosaurBodiesSetTheTriggersOff) {
    load(hunt_scene(place("Deer", "Deer", {0, 0, 0}) + "," + volume("Guard", R"({"type": "AnimalDeath"})") + "," +
                        volume("Check", R"({"type": "Animalcheck", "SpawnPoint": ["/Points/A"]})"),
                    point("W1", {0, 0, 50}) + "," + point("A", {0, 0, 30})));
    move("/Deer", {0, 0, 100});
    move("/Player", {0, 0, 100});
    // Four seconds outlast both the 2 s re-roll and the 3 s game over, so a wait started by
    // mistake would show.
    run(4);
    EXPECT_FALSE(log.contains("TriggerEnter"));
    EXPECT_FALSE(get<Animalcheck>("/Check").DinoAI);
    EXPECT_FALSE(at("/UI/GameOver").active_self());
}

TEST_F(TriggersTest, TwoBodiesInAGuardedVolumeStartTheGameOverTwiceButPayOnce) {
    load(hunt_scene(dinos() + "," + volume("Guard", R"({"type": "AnimalDeath"})"), abc(), {0, 0, 0, 40}));
    move("/Dino1", {-5, 0, 100});
    frames(1);
    run(1);
    move("/Dino2", {5, 0, 100});
    frames(1);
    EXPECT_EQ(std::count(log.lines().begin(), log.lines().end(), "TriggerEnter"), 2);

    // The first entry is now past 3 s and the second only past 2 s. The game over stops the clock,
    // which freezes the second wait until the scale is set back to 1.
    run(2.1);  // the first run's 3 s are over
    EXPECT_TRUE(at("/UI/GameOver").active_self());
    EXPECT_EQ(prefs.get_int("Cash"), 40);
    EXPECT_FLOAT_EQ(world.clock().scale(), 0);
    world.clock().set_scale(1);  // as if the player left the panel: the second run's wait ends
    // The second wait ends within this run; paying again would make the cash 80.
    run(4);
    EXPECT_EQ(prefs.get_int("Cash"), 40) << "the first end decided the hunt";
}

TEST_F(TriggersTest, LungRayLogsWhatItFindsEveryPhysicsStep) {
    load(hunt_scene(place("Raptor", "Dino", {0, 0, 0}) + R"(,
        {"name": "Probe", "position": [0, 0, -20], "components": [{"type": "LungsPartsRayCheck"}]})",
                    point("A", {0, 0, 30})));
    log.clear();
    frames(3);
    EXPECT_EQ(std::count(log.lines().begin(), log.lines().end(), "Found an object - distance: Dino"), 3);
    // From here the dinosaur lies behind the probe, whose ray points along +z, so it finds
    // nothing.
    move("/Probe", {0, 0, 200});
    log.clear();
    frames(3);
    EXPECT_FALSE(log.contains("Found an object"));
}

}  // namespace
}  // namespace fh::test
