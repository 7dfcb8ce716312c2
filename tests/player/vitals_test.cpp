/*
 * Tests the player's health, hunger and thirst, from a single hit to the start of the game-over
 * sequence. Tests load a scene with chosen settings, set the health or call the damage, healing
 * and hunger methods directly, and let the clock run where a delay matters. They then look at the
 * numbers, the display texts, the recorded sounds, the blood overlay and the turn of the camera.
 * Camera kicks are random, so tests that compare them seed the generator just before each hit.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "PlayerFixture.h"
#include "shooter/PainOverlay.h"
#include "shooter/ScreenFade.h"

using namespace fh;
using namespace fh::test;

namespace {

struct VitalsTest : PlayerTest {
    // Finds the flashes now in the world. Destroyed objects can still be in the list and are
    // passed over. The pointers are borrowed, so use them before stepping or loading again.
    std::vector<PainOverlay*> overlays() {
        std::vector<PainOverlay*> out;
        for (const auto& o : world.objects())
            if (!o->is_destroyed())
                if (auto* p = o->get_component<PainOverlay>()) out.push_back(p);
        return out;
    }
    // Compares whole names, so "Death" does not count "DeathDrown". The list is fetched once
    // because begin and end must belong to the same container.
    int count(const std::string& clip) {
        auto s = sounds();
        return static_cast<int>(std::count(s.begin(), s.end(), clip));
    }
    // Degrees the camera turned from straight ahead.
    float kick_degrees() { return angle_between(Quat::identity(), camera().transform().local_rotation()); }
};

struct ColourCase {
    float before, damage, after;
    Color colour;
    const char* shown;
};

TEST_F(VitalsTest, DamageTurnsTheHealthTextRedAt25AndYellowAt40) {
    const Color normal{0, 1, 0, 1};  // the display's own text colour
    // The first two rows sit exactly on the limits: 25 is already red and 40 already yellow, while
    // 41 keeps the normal colour. The last row shows that 199.6 is displayed as 200 and not cut to
    // 199.
    for (const ColourCase c : {ColourCase{35, 10, 25, Color::red(), "25"}, ColourCase{50, 10, 40, Color::yellow(), "40"},
                               ColourCase{51, 10, 41, normal, "41"}, ColourCase{200, 0.4f, 199.6f, normal, "200"}}) {
        SCOPED_TRACE(testing::Message() << c.before << " - " << c.damage);
        load();
        player().hitPoints = c.before;
        player().ApplyDamage(c.damage, nullptr, false);
        // The checks come after a frame, so the display has had its update.
        step();
        EXPECT_FLOAT_EQ(player().hitPoints, c.after);
        EXPECT_EQ(player().healthGuiText->material_color, c.colour);
        EXPECT_EQ(at<ScreenText>("/HealthDisplay").text, c.shown);
        EXPECT_EQ(at<ScreenText>("/HealthDisplay/Shadow").text, c.shown);
    }
}

struct PainCase {
    float health, damage;
    const char* sound;
};

// At full health 31 damage gives the big sound and 30 the little one, so a hit must be above 30 to
// be heavy. With the same 10 damage, going from 55 to 45 is little and going from 49 to 39 is big.
TEST_F(VitalsTest, PainSoundIsBigForHeavyHitsOrLowHealthAndWaitsBetweenHits) {
    for (const PainCase c : {PainCase{200, 31, "PainBig"}, PainCase{55, 10, "PainLittle"}, PainCase{49, 10, "PainBig"},
                             PainCase{200, 30, "PainLittle"}}) {
        SCOPED_TRACE(testing::Message() << c.damage << " at " << c.health);
        load();
        media.audio.clear_record();
        player().hitPoints = c.health;
        player().ApplyDamage(c.damage, nullptr, false);
        EXPECT_EQ(sounds(), std::vector<std::string>{c.sound});
        run(0.3f);
        player().ApplyDamage(1, nullptr, false);
        EXPECT_EQ(sounds().size(), 1u) << "a second hit 0.3 s later is silent";
        // Now it is 0.8 s since the first hit, but only 0.5 s since the silent one.
        run(0.5f);
        player().ApplyDamage(1, nullptr, false);
        EXPECT_EQ(sounds().size(), 2u) << "0.8 s later the guard is over";
    }
}

// A hit of 50 would be heavy on land; while the breath is held the drowning sound replaces the big
// one.
TEST_F(VitalsTest, UnderWaterTheDrowningPainPlays) {
    load();
    media.audio.clear_record();
    movement().holding_breath = true;
    player().ApplyDamage(50, nullptr, false);
    EXPECT_EQ(sounds(), std::vector<std::string>{"PainDrown"});
}

TEST_F(VitalsTest, InvulnerableHitIsFeltButTakesNoHealth) {
    load({.player = {{"invulnerable", "true"}, {"regenerateHealth", "true"}, {"hitPoints", "90"}}});
    // Healing runs at 25 points a second, so the 0.2 s beyond the 7 s delay adds about 5. Health
    // is then near 95, between the two limits asserted below, with room left to rise again at the
    // end.
    run(7.2f);  // past the regeneration delay: health climbs from 90
    const float healing = player().hitPoints;
    ASSERT_GT(healing, 90);
    ASSERT_LT(healing, 100);
    player().ApplyDamage(10, nullptr, false);
    EXPECT_FLOAT_EQ(player().hitPoints, healing);
    EXPECT_EQ(overlays().size(), 1u) << "the flash";
    EXPECT_GT(kick_degrees(), 0.5f) << "the kick";
    // 6.5 s after the hit is still inside the delay. The extra second below makes 7.5 s, so
    // healing has begun again.
    run(6.5f);
    EXPECT_FLOAT_EQ(player().hitPoints, healing) << "regeneration waits 7 s after the hit";
    run(1);
    EXPECT_GT(player().hitPoints, healing);
}

TEST_F(VitalsTest, SmallHitFlashesAtAlphaDamageOverFiveAndKicksAtTheCap) {
    // The same draws for each hit: only the kick's fraction differs.
    auto hit_with = [this](float damage, bool zoom) {
        load();
        player().zoomed = zoom;
        // Seeded after the load, so draws made while loading cannot shift the ones used by the
        // kick.
        world.random().seed(11);
        player().ApplyDamage(damage, nullptr, false);
        return kick_degrees();
    };
    // A hit of 100 is far above the cap and gives the reference kick for this seed; the hits below
    // are measured against it.
    const float capped = hit_with(100, false);
    ASSERT_GT(capped, 1) << "this seed kicks";
    EXPECT_NEAR(hit_with(0.4f, false), capped, 1e-3f) << "0.4 / 0.16 = 2.5 is held to 0.15";
    // Each load starts a new scene, so this is the flash of the 0.4 hit alone. Its alpha is 0.4 /
    // 5 = 0.08.
    ASSERT_EQ(overlays().size(), 1u);
    EXPECT_FLOAT_EQ(player().painFadeColor.a, 0.08f);
    EXPECT_FLOAT_EQ(overlays()[0]->color.a, 0.08f);
    EXPECT_EQ(overlays()[0]->texture, "blood");
    // Must come before the zoomed hit below, which writes this text to the log.
    EXPECT_FALSE(log.contains("GUN Select An Zoomed"));

    // A fraction of 0.05 against the cap of 0.15 is one third of the reference kick.
    EXPECT_NEAR(hit_with(0.008f, false), capped / 3, 1e-2f) << "0.008 / 0.16 = 0.05";
    // 0.024 / 0.16 gives 0.15, just at the cap; zooming takes a third of that, so the kick equals
    // the one before.
    EXPECT_NEAR(hit_with(0.024f, true), capped / 3, 1e-2f) << "zoomed: a third of 0.15";
    EXPECT_TRUE(log.contains("GUN Select An Zoomed"));
}

// Two hits of 40 on a raised weapon, one from ahead and one from behind. The defence of 0.75 stops
// 30 of the first, which leaves 10 to be taken from 200.
TEST_F(VitalsTest, BlockingWeaponTakesPartOfAHitFromTheFront) {
    load({.player = {{"blockParticles", "\"/Spark\""}, {"blockParticlesPos", "1"}},
          .rifle = {{"blocks", "true"}, {"block_defence", "0.75"}, {"block_coverage", "0.5"},
                    {"block_sound", "\"Clang:0.2\""}},
          .extra = R"(, {"name": "Spark"}, {"name": "Raptor", "position": [0, 0, 5]}, {"name": "Behind", "position": [0, 0, -5]})"});
    run(1);  // past the last shot and its interval
    media.audio.clear_record();
    player().zoomed = true;
    world.random().seed(11);
    player().ApplyDamage(40, world.find_path("/Raptor"), true);
    EXPECT_FLOAT_EQ(player().hitPoints, 190);
    // 1 means straight ahead, well above the coverage of 0.5.
    EXPECT_NEAR(player().blockAngle, 1, 1e-4f);
    EXPECT_EQ(sounds(), std::vector<std::string>{"Clang"}) << "no pain sound for a block";
    EXPECT_TRUE(overlays().empty()) << "no flash for a block";
    EXPECT_FALSE(player().blockState) << "cleared after the hit: the block does not cancel";
    // The spark object is moved to the block, one metre in front of the player as
    // blockParticlesPos says.
    EXPECT_NEAR(world.find_path("/Spark")->transform().position().z, 1, 1e-3f);
    // Read before the second hit, which would add a kick of its own.
    const float blocked_kick = kick_degrees();

    player().ApplyDamage(40, world.find_path("/Behind"), true);
    EXPECT_FLOAT_EQ(player().hitPoints, 150) << "from behind it is not blocked";
    // The blocked kick was 0.025 of the turn; an ordinary one with the same draws 0.15.
    load({.rifle = {{"blocks", "true"}}});
    player().gotHitTimer = 1000;  // no pain sound, so the kick's draws come first as above
    world.random().seed(11);
    player().ApplyDamage(40, nullptr, false);
    // 0.025 / 0.15 is one sixth, so the blocked kick should be a sixth of the ordinary one.
    EXPECT_NEAR(blocked_kick, kick_degrees() * 0.025f / 0.15f, 1e-2f);
}

struct HealCase {
    float health, amount;
    bool hungry;
    float after;
};

// Also covers negative amounts, which take health away: 100 becomes 95 with the hunger flag and 80
// without it.
TEST_F(VitalsTest, HealingStopsAtTheMaximumAndNeverRaisesTheDead) {
    load();
    // 190 + 30 would be 220 and is held at 200. The row at 0.5 does not change, because health
    // that low already counts as dead.
    for (const HealCase c : {HealCase{190, 30, false, 200}, HealCase{100, 30, false, 130}, HealCase{0.5f, 30, false, 0.5f},
                             HealCase{100, -5, true, 95}, HealCase{100, -20, false, 80}}) {
        SCOPED_TRACE(testing::Message() << c.amount << " at " << c.health);
        player().hitPoints = c.health;
        player().HealPlayer(c.amount, c.hungry);
        EXPECT_FLOAT_EQ(player().hitPoints, c.after);
    }
}

// 99.9 is below the healing limit of 100, so one more frame's share is added in full: 25 / 60 is
// about 0.42, which gives about 100.32. Later frames find the limit passed and add nothing.
TEST_F(VitalsTest, RegenerationOvershootsByOneFrameOnly) {
    load({.player = {{"regenerateHealth", "true"}, {"hitPoints", "99.9"}}});
    run(7.2f);
    EXPECT_NEAR(player().hitPoints, 99.9f + 25 * frame_s, 1e-3f);
}

// Hunger grows by 1 every 7 s. At the maximum it costs 5 health at once and 5 more every 3 s, so
// the runs end just after 7, 10 and 13 s: 195, 190, 185.
TEST_F(VitalsTest, HungerIsHeldAtItsMaximumAndThenStarves) {
    load({.player = {{"usePlayerHunger", "true"}, {"hungerPoints", "99.5"}}});
    // Stops the test here, as the text is dereferenced further down.
    ASSERT_NE(player().HungerGUIText.get(), nullptr);
    run(6.9f);
    EXPECT_FLOAT_EQ(player().hungerPoints, 99.5f);
    EXPECT_FLOAT_EQ(player().hitPoints, 200);
    run(0.2f);  // past 7 s: +1, held at 100, and the first tick at once
    EXPECT_FLOAT_EQ(player().hungerPoints, 100);
    EXPECT_FLOAT_EQ(player().hitPoints, 195);
    EXPECT_EQ(player().HungerGUIText->material_color, Color::red());
    EXPECT_EQ(at<ScreenText>("/HungerDisplay").text, "100");
    run(3);
    EXPECT_FLOAT_EQ(player().hitPoints, 190);
    run(3);
    EXPECT_FLOAT_EQ(player().hitPoints, 185);
    EXPECT_FLOAT_EQ(player().hungerPoints, 100);
}

TEST_F(VitalsTest, HungerAndThirstRiseByOnePointEachInterval) {
    // Well below the cap of 100, so a larger step would show.
    load({.player = {{"usePlayerHunger", "true"}, {"hungerPoints", "50"}, {"usePlayerThirst", "true"},
                     {"thirstPoints", "50"}}});
    // The times add up: the checks fall at about 6.9, 7.1 and 14.1 s, just before the first
    // interval ends, just after it, and just after the second.
    for (const auto& [after_s, points] : {std::pair{6.9f, 50.0f}, std::pair{0.2f, 51.0f}, std::pair{7.0f, 52.0f}}) {
        run(after_s);
        SCOPED_TRACE(testing::Message() << "at " << world.clock().now() << " s");
        EXPECT_FLOAT_EQ(player().hungerPoints, points);
        EXPECT_FLOAT_EQ(player().thirstPoints, points);
    }
}

struct NeedCase {
    float points;
    Color colour;
};

TEST_F(VitalsTest, HungerColoursAreNormalTo65YellowTo85RedAbove) {
    load({.player = {{"usePlayerHunger", "true"}}});
    const Color normal{0, 1, 0, 1};
    for (const NeedCase c : {NeedCase{65, normal}, NeedCase{66, Color::yellow()}, NeedCase{85, Color::yellow()},
                             NeedCase{86, Color::red()}}) {
        SCOPED_TRACE(c.points);
        // UpdateHunger takes a change and not a new value, so the difference to the present points
        // brings hunger to exactly c.points.
        player().UpdateHunger(c.points - player().hungerPoints);
        EXPECT_EQ(player().HungerGUIText->material_color, c.colour);
    }
    // From 86 this would go far below zero, but it stops at 0.
    player().UpdateHunger(-500);
    EXPECT_FLOAT_EQ(player().hungerPoints, 0) << "food never takes hunger below 0";
}

// The thirst display is not merely hidden: with thirst switched off no object is made for it.
TEST_F(VitalsTest, OnlyHungerEnabledShowsTheHungerDisplayAlone) {
    load({.player = {{"usePlayerHunger", "true"}}});
    run(1);
    ASSERT_TRUE(player().hungerGuiObjInstance);
    EXPECT_TRUE(player().hungerGuiObjInstance->active_in_hierarchy());
    EXPECT_FALSE(player().thirstGuiObjInstance);
    EXPECT_EQ(world.find_path("/ThirstDisplay"), nullptr);
}

TEST_F(VitalsTest, ThirstStarvesTheSameWay) {
    // Health of 8 lasts for one tick of 5, which leaves 3. The second tick, 3 s later, takes it to
    // -2 and kills.
    load({.player = {{"usePlayerThirst", "true"}, {"thirstPoints", "99.5"}, {"hitPoints", "8"}}});
    run(7.1f);
    EXPECT_FLOAT_EQ(player().thirstPoints, 100);
    EXPECT_FLOAT_EQ(player().hitPoints, 3);
    run(3);
    EXPECT_FLOAT_EQ(player().hitPoints, -2);
    EXPECT_EQ(count("Death"), 1) << "thirst calls Die itself";
}

TEST_F(VitalsTest, DeathPlaysItsSoundAndTheFadeStartsGameOverTwoSecondsLater) {
    load();
    media.audio.clear_record();
    player().hitPoints = 5;
    player().ApplyDamage(10, nullptr, false);
    EXPECT_EQ(count("Death"), 1);
    run(1.9f);
    EXPECT_EQ(at<DeathWatch>("/Hunt").game_over_starts, 0);
    run(0.2f);
    EXPECT_EQ(at<DeathWatch>("/Hunt").game_over_starts, 1);

    player().ApplyDamage(10, nullptr, false);
    EXPECT_FLOAT_EQ(player().hitPoints, -5) << "the dead take no more damage";
    run(5);
    EXPECT_EQ(count("Death"), 1);
    EXPECT_EQ(at<DeathWatch>("/Hunt").game_over_starts, 1);
}

TEST_F(VitalsTest, DeathUnderZeroRules) {
    load({.player = {{"showHpUnderZero", "false"}}});
    // Below 1 the player already counts as dead. So the 0.4 is not subtracted, which would leave
    // 0.2; the health is set to 0.
    player().hitPoints = 0.6f;
    player().ApplyDamage(0.4f, nullptr, false);
    EXPECT_FLOAT_EQ(player().hitPoints, 0) << "a hit on the dead sets exactly 0";
    load({.player = {{"usePlayerHunger", "true"}, {"hungerPoints", "100"}, {"hitPoints", "0.6"}}});
    media.audio.clear_record();
    // Ten seconds cover the first hunger interval of 7 s and a further tick 3 s later; neither may
    // touch the health or cause a death.
    run(10);
    EXPECT_FLOAT_EQ(player().hitPoints, 0.6f) << "the dead do not starve";
    EXPECT_EQ(count("Death"), 0);
    EXPECT_EQ(at<DeathWatch>("/Hunt").game_over_starts, 0);
}

TEST_F(VitalsTest, DrowningDeathHasItsOwnSound) {
    load();
    media.audio.clear_record();
    movement().drowning = true;
    // 500 is more than the full 200, so the hit kills at once.
    player().ApplyDamage(500, nullptr, false);
    EXPECT_EQ(count("DeathDrown"), 1);
    EXPECT_EQ(count("Death"), 0);
}

}  // namespace
