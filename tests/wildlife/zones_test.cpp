// Hit zones: the shot and arrow dispatch by zone tag through the framework's hit test,
// and the zone switchers that open one zone after another as a dinosaur's health falls.

#include "tests/wildlife/WildlifeFixture.h"

#include "shooter/ShooterHooks.h"

namespace fh::test {
namespace {

struct ZonesTest : WildlifeTest {
    ZonesTest() {
        lib.add_template_text("Level5Raptor", raptor(R"(,
            {"type": "Level5Dime", "body": "~", "head": "~/Neck/Head", "bodyImage": "~/BodyMark",
             "headImage": "~/HeadMark", "a": 60, "b": 30})",
                                                     R"(, {"name": "BodyMark"}, {"name": "HeadMark"})"));
        lib.add_template_text("Rex", raptor(R"(,
            {"type": "RexMultiShots", "body": "~", "lung": "~/Lung", "head": "~/Neck/Head", "bodyImage": "~/BodyMark",
             "lungImage": "~/LungMark", "headImage": "~/HeadMark", "a": 60, "b": 40, "c": 20},
            {"type": "OffLungShot", "lungCollider": "~/Lung", "BrainCollider": "~/Neck/Head"})",
                                            R"(, {"name": "BodyMark"}, {"name": "LungMark"}, {"name": "HeadMark"})"));
    }
    bool open(const std::string& path) { return get<BoxCollider>(path).enabled(); }
    bool shown(const std::string& path) { return at(path).active_self(); }
    // An arrow striking the collider the ray from `from` along `dir` meets.
    void arrow(Vec3 from, Vec3 dir) {
        auto ray = physics.raycast(from, dir, 1000);
        ASSERT_TRUE(ray);
        ShotHit hit{nullptr, ray->object, ray->collider, ray->point, ray->normal, ray->distance, dir};
        ASSERT_TRUE(hooks.arrow_dispatch);
        hooks.arrow_dispatch(hit);
    }
};

TEST_F(ZonesTest, HeadShotReachesTheNearestDinosaurAboveTheHeadZone) {
    load(hunt_scene(place("Raptor", "Big", {0, 0, 0}) + "," + place("Raptor", "Small", {0, 0, 40}),
                    point("A", {0, 0, 30})));
    // The small one rides on the big one's neck: its head zone has two dinosaurs above it.
    at("/Small").transform().set_parent(&at("/Big/Neck").transform(), true);
    shoot({0, 1.4f, 80}, {0, 0, -1}, 25);
    EXPECT_EQ(get<AttackingAI>("/Big/Neck/Small").LastShotType, 2);
    EXPECT_FLOAT_EQ(get<AttackingAI>("/Big/Neck/Small").health, 75);
    EXPECT_EQ(dino("Big").LastShotType, 0);
    EXPECT_FLOAT_EQ(dino("Big").health, 100);
}

TEST_F(ZonesTest, ColliderWithoutAZoneTagTakesNothingFromTheDispatch) {
    load(hunt_scene(place("Raptor", "Dino", {0, 0, 0}) + R"(,
        {"name": "Rock", "tag": "Untagged", "position": [0, 0, -10], "components": [{"type": "BoxCollider"}]})",
                    point("A", {0, 0, 30})));
    shoot({0, 0, -20}, {0, 0, 1}, 50);  // the rock stands in front
    EXPECT_EQ(dino().LastShotType, 0);
    EXPECT_FLOAT_EQ(dino().health, 100);
    EXPECT_EQ(GameManager::BodyShots, 0);
}

TEST_F(ZonesTest, ArrowsActOnTheUntargetedZonesOnly) {
    load(hunt_scene(place("Raptor", "Dino", {0, 0, 0}) + "," + place("Deer", "Deer", {20, 0, 0}) + "," +
                        place("Cow", "Cow", {40, 0, 0}) + "," + place("Beast", "Beast", {60, 0, 0}),
                    point("A", {0, 0, 30}) + "," + point("W1", {0, 0, 60}) + "," + point("P1", {0, 0, 60})));
    arrow({0, 0, -20}, {0, 0, 1});
    arrow({60, 0, -20}, {0, 0, 1});
    EXPECT_EQ(dino().LastShotType, 0) << "arrows leave dinosaurs alone";
    EXPECT_EQ(get<AttackingBeastAI>("/Beast").HitBody, 0) << "and beasts";

    arrow({20, 0.6f, 20}, {0, 0, -1});  // the deer's head
    EXPECT_FALSE(get<SurvivalAI>("/Deer").enabled());
    EXPECT_EQ(GameManager::HeadShots, 1);
    arrow({40, 0, -20}, {0, 0, 1});
    EXPECT_TRUE(get<OtherAnimalAI>("/Cow").Death);
}

struct PhaseCase {
    float health;
    bool body, head;  // zones open after the frame
};

TEST_F(ZonesTest, Level5DimeOpensTheHeadFromAAndKeepsItBelowB) {
    load(hunt_scene(place("Level5Raptor", "Dino", {0, 0, 0}), point("A", {0, 0, 30})));
    const PhaseCase steps[] = {
        {80, true, false}, {60.5f, true, false}, {60, false, true},  // exactly a: the head phase
        {30, false, true},                                            // exactly b: still the head phase
        {29, false, true}, {1, false, true},                          // below b: as it was
    };
    for (const auto& s : steps) {
        SCOPED_TRACE("health " + format_float(s.health));
        dino().health = s.health;
        frames(1);
        EXPECT_EQ(open("/Dino"), s.body);
        EXPECT_EQ(open("/Dino/Neck/Head"), s.head);
        EXPECT_EQ(shown("/Dino/BodyMark"), s.body);
        EXPECT_EQ(shown("/Dino/HeadMark"), s.head);
    }
}

TEST_F(ZonesTest, Level5DimeShutsTheHeadWhileTheBodyPhaseLasts) {
    load(hunt_scene(place("Level5Raptor", "Dino", {0, 0, 0}), point("A", {0, 0, 30})));
    shoot({0, 1.4f, 20}, {0, 0, -1}, 30);  // the head zone is shut: the ray meets nothing
    EXPECT_EQ(dino().LastShotType, 0);
    shoot({0, 0, -20}, {0, 0, 1}, 45);  // body: 55 left, the head opens next frame
    frames(1);
    shoot({0, 1.4f, 20}, {0, 0, -1}, 30);
    EXPECT_EQ(dino().LastShotType, 2);
    shoot({0, 0, -20}, {0, 0, 1}, 30);
    EXPECT_FLOAT_EQ(dino().health, 25) << "the body zone is shut in the head phase";

    // Falling from the body phase straight below b keeps the body phase.
    load(hunt_scene(place("Level5Raptor", "Dino", {0, 0, 0}), point("A", {0, 0, 30})));
    dino().health = 10;
    frames(1);
    EXPECT_TRUE(open("/Dino"));
    EXPECT_FALSE(open("/Dino/Neck/Head"));
}

struct RexCase {
    float health;
    bool body, lung, head;
};

TEST_F(ZonesTest, RexMultiShotsGoesBodyLungHeadWithBItsFirstHeadValue) {
    load(hunt_scene(place("Rex", "Dino", {0, 0, 0}), point("A", {0, 0, 30})));
    EXPECT_FALSE(open("/Dino/Lung")) << "OffLungShot shuts lung and brain at start; the first frame opens the body";
    const RexCase steps[] = {
        {61, true, false, false}, {60, false, true, false},  // exactly a: the lung phase
        {41, false, true, false}, {40, false, false, true},  // exactly b: already the head phase
        {21, false, false, true}, {20, false, false, true},  // exactly c: as it was
        {5, false, false, true},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE("health " + format_float(s.health));
        dino().health = s.health;
        frames(1);
        EXPECT_EQ(open("/Dino"), s.body);
        EXPECT_EQ(open("/Dino/Lung"), s.lung);
        EXPECT_EQ(open("/Dino/Neck/Head"), s.head);
        EXPECT_EQ(shown("/Dino/BodyMark"), s.body);
        EXPECT_EQ(shown("/Dino/LungMark"), s.lung);
        EXPECT_EQ(shown("/Dino/HeadMark"), s.head);
    }

    // The switcher stops at death: scene events may still open the lung and brain.
    dino().health = 0;
    frames(1);
    at("/Dino").call("LungOn");
    frames(1);
    EXPECT_TRUE(open("/Dino/Lung"));
    EXPECT_TRUE(open("/Dino/Neck/Head"));
    at("/Dino").call("LungOff");
    EXPECT_FALSE(open("/Dino/Lung"));
    EXPECT_FALSE(open("/Dino/Neck/Head"));
}

TEST_F(ZonesTest, ZoneSwitcherWithoutADinosaurSaysSoAndLeavesItsZonesShut) {
    load(hunt_scene(R"({"name": "Stray", "components": [{"type": "BoxCollider"},
        {"type": "Level5Dime", "body": "~", "a": 60, "b": 30}]})",
                    point("A", {0, 0, 30})));
    frames(3);
    EXPECT_FALSE(get<BoxCollider>("/Stray").enabled());
    EXPECT_TRUE(log.contains("Level5Dime on /Stray: no AttackingAI on the object"));
}

}  // namespace
}  // namespace fh::test
