// Gaps in authored data that the game plays through: each is said once, when the scene is
// loaded, naming the object path and the field; playing on says nothing more about it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Session.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

using namespace fh;

namespace {

// Seven day buttons with their today and claimed markers, but for what `gap` leaves out.
std::string week(int day_without_claimed) {
    // Children and button references grow in the same loop, so button d always points at the
    // panel's child Day d. For the argument 3, Day3 gets its Today child and no Claimed one; a
    // number outside 1 to 7 would give a week without a gap.
    std::string days, refs;
    for (int d = 1; d <= 7; ++d) {
        std::string name = "Day" + std::to_string(d);
        // One operand has to be a std::string for + to join the pieces, since two plain literals
        // cannot be added.
        days += (d > 1 ? ", " : "") + std::string(R"({"name": ")") + name + R"(", "children": [{"name": "Today"})" +
                (d == day_without_claimed ? "" : R"(, {"name": "Claimed"})") + "]}";
        refs += (d > 1 ? ", " : "") + std::string("\"/Panel/") + name + "\"";
    }
    return R"({"objects": [{"name": "Panel", "children": [)" + days +
           R"(]}, {"name": "Rewards", "components": [{"type": "DailyReward", "DailyRewardPnl": "/Panel", "WeekDayButtons": [)" +
           refs + "]}]}]}";
}

// One scene with one gap in it. The text in play must contain both a "#" and a "." after it,
// because the test cuts it apart at these two marks.
struct Gap {
    const char* what;
    std::string scene;
    std::string line;       // the one warning, after "scene Gap: "
    std::string play = "";  // "/path#Type.Op" that meets the gap, beyond what frames do
};

// A fragment of an object list, without brackets, that the patrol scenes put in front of their own
// object.
const std::string points = R"({"name": "Cam"}, {"name": "P"})";

// Fields that would raise a second warning are filled in, because the test expects exactly one
// line for each scene. Patrol points are counted from 0 in the messages, so "point 1 of 2" is the
// null in second place, while days are counted from 1.
std::vector<Gap> gaps() {
    return {
        {"a dinosaur's patrol point left unset",
         R"({"objects": [)" + points + R"(, {"name": "Dino", "components": [
            {"type": "AttackingAI", "MainCam": "/Cam", "WayPoints": ["/P", null]}]}]})",
         "/Dino: AttackingAI.WayPoints: patrol point 1 of 2 is not set; no patrol orders while it is drawn"},
        {"a dinosaur without its camera",
         R"({"objects": [)" + points + R"(, {"name": "Dino", "components": [
            {"type": "AttackingAI", "WayPoints": ["/P"]}]}]})",
         "/Dino: AttackingAI.MainCam: not set; it gives no orders"},
        {"a beast without patrol points",
         R"({"objects": [)" + points + R"(, {"name": "Beast", "components": [{"type": "AttackingBeastAI"}]}]})",
         "/Beast: AttackingBeastAI.WayPoints: no patrol points; it does not patrol"},
        {"settings without their audio source",
         R"({"objects": [{"name": "Settings", "components": [{"type": "VolumeControl"}]}]})",
         "/Settings: VolumeControl: no audio source on its object; no music is started"},
        {"a music slider without its music",
         R"({"objects": [{"name": "Music", "components": [{"type": "Slider"}]},
            {"name": "Settings", "components": [{"type": "AudioSource"},
              {"type": "VolumeControl", "Musicslider": "/Music"}]}]})",
         "/Settings: VolumeControl.Source: a music slider but no music source"},
        {"a reward panel's day without its claimed marker", week(3),
         "/Rewards: DailyReward.WeekDayButtons: day 3 has no claimed marker; it is skipped",
         "/Rewards#DailyReward.RewardNotReady"},
        {"a health bar on a player without hit points",
         R"({"objects": [{"name": "Player"}, {"name": "Health", "components": [{"type": "Slider"}]},
            {"name": "Hunt", "components": [{"type": "GameManager", "_FPSPlayer": "/Player", "HealthSlider": "/Health"}]}]})",
         "/Hunt: GameManager._FPSPlayer: /Player has no player script with hit points: the health bar stands still"},
    };
}

SessionOptions in_memory() {
    SessionOptions o;
    o.memory_prefs = true;
    return o;
}

}  // namespace

TEST(AuthoredGaps, EachIsSaidOnceAtLoadNamingPathAndField) {
    for (const Gap& gap : gaps()) {
        SCOPED_TRACE(gap.what);
        // A new session for each gap, so a warning that is given once cannot have been used up by
        // an earlier case.
        Session session(in_memory());
        session.content().add_scene_text("Gap", gap.scene);
        // Opened before the load, because the warnings are expected during it.
        LogCapture log;
        ASSERT_TRUE(session.world().load_scene_now("Gap"));
        std::vector<std::string> said;
        // Searching backwards from position 0 can match at the very start only, so this keeps the
        // lines that begin with the scene's prefix.
        for (const std::string& l : log.lines())
            if (l.rfind("scene Gap: ", 0) == 0) said.push_back(l);
        EXPECT_EQ(said, std::vector<std::string>{"scene Gap: " + gap.line});

        // Play meets the gap and says nothing more of it.
        if (!gap.play.empty()) {
            // For "/Rewards#DailyReward.RewardNotReady" the path is "/Rewards", the type
            // DailyReward and the operation RewardNotReady. The dot is looked for after the "#",
            // so a dot in an object's name does no harm.
            const size_t hash = gap.play.find('#'), dot = gap.play.find('.', hash);
            SceneObject* o = session.world().find_path(gap.play.substr(0, hash));
            ASSERT_TRUE(o);
            const TypeInfo* type = TypeRegistry::global().find(gap.play.substr(hash + 1, dot - hash - 1));
            ASSERT_TRUE(type);
            Component* c = o->get_component(*type);
            const OpInfo* op = type->find_op(gap.play.substr(dot + 1));
            ASSERT_TRUE(c && op);
            op->call(*c, Value());
        }
        // Thirty steps of 0.05 s are 1.5 s of play, time enough for a warning made in each frame
        // to pile up.
        for (int i = 0; i < 30; ++i) session.world().step(0.05f);
        // Takes the text after the last ": ", for instance "it gives no orders" without path and
        // field, so a repeat under a different prefix is found too. The line from loading is among
        // those counted, hence the expected 1.
        const std::string what = gap.line.substr(gap.line.rfind(": ") + 2);
        int times = 0;
        for (const std::string& l : log.lines()) times += l.find(what) != std::string::npos;
        EXPECT_EQ(times, 1) << "said in play as well as at load";
    }
}
