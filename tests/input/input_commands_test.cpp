/*
 * Plays text commands through the console into a session's scripted input and checks what arrives.
 * A command queues a change, and a later step command runs the frames in which the loaded scene's
 * script and the input system see it. Accepted commands print nothing, so an empty result means
 * success, while a refused one prints its line number and reason and the batch goes on.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/Console.h"
#include "app/Session.h"
#include "app/commands/InputCommands.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"

using namespace fh;

namespace {

// Counts, each frame, what the scripts of the game would ask of the input.
class InputReader : public Script {
    FH_COMPONENT(InputReader)
public:
    int escape_presses = 0;
    float mouse_x_sum = 0;
    int touches_began = 0;
    // Adding up over frames tells a change that lasts one frame from one that stays. The input
    // system is used without a null check, so this script needs a world that has one.
    void on_frame() override {
        auto* in = world().find_system<InputSystem>();
        if (in->key_pressed("Escape")) ++escape_presses;
        mouse_x_sum += in->axis("Mouse X");
        for (const Touch& t : in->touches())
            if (t.phase == TouchPhase::began) ++touches_began;
    }
};

// The scene text names this type, so it has to be in the global registry before the scene loads.
// The fixture's constructor sees to that.
const TypeInfo& InputReader::static_type() {
    return define_type<InputReader>("InputReader", [](auto& t) {
        t.template base<Script>();
        t.field("escape_presses", &InputReader::escape_presses);
    });
}

struct InputCommandTest : testing::Test {
    InputCommandTest()
        : session(options()), input(session.input()), console(session.world(), session.prefs(), out) {
        TypeRegistry::global().add<InputReader>();
        add_input_commands(console, input);
    }
    static SessionOptions options() {
        SessionOptions o;
        o.memory_prefs = true;
        return o;
    }
    // The scene loads here and not in the constructor because ASSERT_TRUE returns from the
    // function on failure, which a constructor does not allow.
    void SetUp() override {
        session.content().add_scene_text("Pad", R"({"objects": [{"name": "Reader", "components": [{"type": "InputReader"}]}]})");
        ASSERT_TRUE(session.world().load_scene_now("Pad"));
    }
    std::string run(const std::string& lines) {
        // Emptying the stream first means the returned text belongs to this batch alone.
        out.str("");
        std::istringstream in(lines);
        console.run(in, false);
        return out.str();
    }
    InputReader& reader() { return *session.world().find_path("/Reader")->get_component<InputReader>(); }

    LogCapture log;
    // The stream and the session come before the console because it is built from both, and
    // members are initialised in the order of declaration.
    std::ostringstream out;
    Session session;  // its input system is fed by scripted input
    InputSystem& input;
    Console console;
};

}  // namespace

TEST_F(InputCommandTest, KeyAxisAndTouchReachTheScriptsAtTheNextFrame) {
    // Escape is held for three frames but counts as one press, and Mouse X falls back to zero
    // after its frame, so the sum stays 0.25 and does not grow to 0.75. Axis names with a space
    // work with or without quotes.
    EXPECT_EQ(run("key Escape down\n"
                  "axis Mouse X 0.25\n"
                  "touch 120 340 begin\n"
                  "step 3\n"
                  "key escape up\n"
                  "key left shift down\n"
                  "axis \"Horizontal\" -0.5\n"
                  "touch 130 350 move\n"
                  "step 1\n"),
              "");
    EXPECT_EQ(reader().escape_presses, 1);
    EXPECT_FLOAT_EQ(reader().mouse_x_sum, 0.25f);
    EXPECT_EQ(reader().touches_began, 1);
    EXPECT_FALSE(input.key_held("escape"));
    EXPECT_TRUE(input.key_held("left shift"));
    EXPECT_FLOAT_EQ(input.axis("Horizontal"), -0.5f);
    ASSERT_EQ(input.touch_count(), 1);
    EXPECT_EQ(input.touch(0)->position, (Vec2{130, 350}));
    EXPECT_EQ(input.touch(0)->phase, TouchPhase::moved);
    // A touch that has ended can still be read in the frame of its end.
    EXPECT_EQ(run("touch 130 350 end\nstep 1\n"), "");
    EXPECT_EQ(input.touch(0)->phase, TouchPhase::ended);
}

TEST_F(InputCommandTest, BadInputCommandsAreRefusedWithAReason) {
    std::string printed = run(
        "key hyperspace down\n"
        "key a sideways\n"
        "axis Mouse Z 1\n"
        "axis Mouse X fast\n"
        "touch 1 2 move\n"
        "touch 1 2 begin 4\n"
        "touch 1 2 begin 4\n"
        "touch x 2 begin\n"
        "touch 1 2 begin \"one\"\n");
    EXPECT_EQ(printed,
              "error (line 1): key: unknown key \"hyperspace\"\n"
              "error (line 2): usage: key NAME down|up\n"
              "error (line 3): axis: unknown axis \"Mouse Z\" (Mouse X, Mouse Y, Mouse ScrollWheel, Horizontal, Vertical)\n"
              "error (line 4): expected a number, got fast\n"
              "error (line 5): touch: touch 0 is not down\n"
              "error (line 7): touch: touch 4 is already down\n"
              "error (line 8): expected a number, got x\n"
              "error (line 9): expected an integer, got one\n");
}

TEST_F(InputCommandTest, InputFromDevicesIsNotPlayedByTheConsole) {
    struct Devices : InputSource {
        void sample(InputState&) override {}
    } devices;
    // The source's sample does nothing. What counts is that it is not the scripted one, so the
    // console has nowhere to queue the key.
    input.set_source(&devices);
    EXPECT_EQ(run("key a down\n"),
              "error (line 1): key: input comes from the devices in this run, not from the console\n");
}
