/*
 * Feeds lines of command text to a Console and checks the exact printout, the exit code and the
 * effect on the scene, the prefs and the audio. ConsoleTest joins a Session whose prefs stay in
 * memory with a Console that writes to a string stream, and loads a small scene before each test.
 * Its run() passes the lines in and hands back what was printed, while messages from scripts land
 * in the log capture instead. Word splitting is tested on its own, and the last test builds two
 * sessions in turn to see that nothing carries over between them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "app/Console.h"
#include "app/Session.h"
#include "app/commands/AudioCommands.h"
#include "app/demo/HookReporter.h"
#include "app/demo/SceneKeeper.h"
#include "engine/core/Log.h"
#include "engine/media/AudioSystem.h"

using namespace fh;

namespace {
struct ConsoleTest : testing::Test {
    ConsoleTest() : session(options()), console(session.world(), session.prefs(), out) {}
    // Static because the constructor calls it while the members are still being built.
    static SessionOptions options() {
        SessionOptions o;
        o.memory_prefs = true;
        return o;
    }
    void SetUp() override {
        session.content().add_scene_text("Small", R"({"objects": [
          {"name": "Hunt", "children": [
            {"name": "Panel", "active": false},
            {"name": "Reporter", "components": [{"type": "HookReporter", "label": "rep", "frames_logged": 0}]}]},
          {"name": "Greeter", "components": [{"type": "DelayedGreeter", "delay_s": 0.25}]}]})");
        // A failed assertion in SetUp keeps the test body from running on an empty world.
        ASSERT_TRUE(session.world().load_scene_now("Small"));
    }
    // Runs the lines; returns what the console printed.
    std::string run(const std::string& lines, bool strict = false, int* code = nullptr) {
        // Empties the stream, so the returned text belongs to these lines alone. The console and
        // the session live on, so a test may call run() several times and build on earlier
        // effects.
        out.str("");
        std::istringstream in(lines);
        int c = console.run(in, strict);
        if (code) *code = c;
        return out.str();
    }
    // Members are built in this order and destroyed in reverse. The console is given the stream
    // and the session's world and prefs, so both must stand before it. The log capture opens first
    // and therefore also hears the session start.
    LogCapture log;
    std::ostringstream out;
    Session session;
    Console console;
};
}  // namespace

TEST_F(ConsoleTest, GetSetCallAndActiveOnScripts) {
    // A field address without an object path, such as #HookReporter.label, finds the component by
    // its type. The comment line, set, step and call print nothing, which leaves five printed
    // lines.
    std::string printed = run(
        "# a comment\n"
        "get /Hunt/Reporter#HookReporter.label\n"
        "set #HookReporter.label \"the reporter\"\n"
        "get #HookReporter.label\n"
        "step 3\n"
        "get #HookReporter.frames\n"
        "active /Hunt/Panel\n"
        "active /Hunt/Panel true\n"
        "call /Hunt/Reporter Report\n");
    EXPECT_EQ(printed,
              "/Hunt/Reporter#HookReporter.label = \"rep\"\n"
              "#HookReporter.label = \"the reporter\"\n"
              "#HookReporter.frames = 3\n"
              "/Hunt/Panel active = false\n"
              "/Hunt/Panel active = true\n");
    // Three steps of 1/60 s make 0.05 s. The new label in the message shows that set reached the
    // script's own field.
    EXPECT_TRUE(log.contains("the reporter report at 0.05"));
}

TEST_F(ConsoleTest, StaticsTimeScaleAndStepSeconds) {
    // step-seconds counts unscaled time: one second is 60 frames, during which only 0.5 s of
    // scaled time pass. That is still beyond the greeter's delay of 0.25 s, so it has greeted
    // once.
    std::string printed = run(
        "time-scale 0.5\n"
        "step-seconds 1\n"
        "get #DelayedGreeter.greetings\n"
        "time-scale\n");
    EXPECT_EQ(printed, "time-scale = 0.5\n#DelayedGreeter.greetings = 1\ntime-scale = 0.5\n");
    EXPECT_EQ(session.world().clock().frame(), 60u);
}

TEST_F(ConsoleTest, TheAudioListenerReadsAndSetsLikeStatics) {
    // These commands are registered separately and must be in place before the lines below use
    // them.
    add_audio_commands(console);
    AudioSystem* audio = session.world().find_system<AudioSystem>();
    ASSERT_NE(audio, nullptr);
    std::string printed = run(
        "get AudioSystem::master_volume\n"
        "set AudioSystem::master_volume 0.25\n"
        "get AudioSystem::master_volume\n"
        "set AudioSystem::master_volume 3\n"
        "get AudioSystem::paused\n"
        "set AudioSystem::paused true\n"
        "get AudioSystem::paused\n"
        "set AudioSystem::paused maybe\n"
        "get AudioSystem::loudness\n");
    // The two refused lines come last, so all the text before the first "error" can be compared
    // exactly. Setting the volume to 3 is no error and prints nothing.
    EXPECT_EQ(printed.substr(0, printed.find("error")),
              "AudioSystem::master_volume = 1\n"
              "AudioSystem::master_volume = 0.25\n"
              "AudioSystem::paused = false\n"
              "AudioSystem::paused = true\n");
    EXPECT_FLOAT_EQ(audio->master_volume(), 1) << "held to 0…1";
    // The refused value "maybe" leaves the earlier true in place.
    EXPECT_TRUE(audio->paused());
    EXPECT_NE(printed.find("maybe"), std::string::npos) << printed;
    EXPECT_NE(printed.find("AudioSystem has no static loudness"), std::string::npos) << printed;
}

TEST_F(ConsoleTest, PrefCommands) {
    // The set commands print nothing. Strings are shown in quotes, numbers bare, and an absent key
    // reads as "none" without being an error.
    std::string printed = run(
        "pref set-int Cash 500\n"
        "pref set-float Sensitivity 5.5\n"
        "pref set-string Animal \"Zebra\"\n"
        "pref get Cash\n"
        "pref get Sensitivity\n"
        "pref get Animal\n"
        "pref get Missing\n"
        "pref has Cash\n"
        "pref delete-all\n"
        "pref has Cash\n");
    EXPECT_EQ(printed,
              "pref Cash = 500\npref Sensitivity = 5.5\npref Animal = \"Zebra\"\npref Missing = none\n"
              "pref has Cash = true\npref has Cash = false\n");
}

TEST_F(ConsoleTest, BadLinesPrintOneErrorAndTheRunGoesOn) {
    struct Case {
        const char* line;
        const char* error;
    } cases[] = {
        {"frobnicate", "unknown command frobnicate"},
        {"get /Nowhere#HookReporter.label", "no object at /Nowhere"},
        {"get /Hunt#HookReporter.label", "/Hunt has no HookReporter"},
        {"get #NoSuchType.x", "unknown type NoSuchType"},
        {"get #HookReporter.nope", "HookReporter has no field nope"},
        {"call /Hunt/Reporter Nope", "nothing on /Hunt/Reporter has the operation Nope"},
        {"set #HookReporter.frames many", "expected an integer, got many"},
        {"get HookReporter::nothing", "HookReporter has no static nothing"},
        {"step -1", "usage: step N"},
        {"get \"/Hunt/Reporter#HookReporter.label", "a quote is not closed"},
        {"help frobnicate", "unknown command frobnicate"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The echo after each bad line proves that the run went on. Two line ends in the output
        // mean one line of error and one of echo.
        std::string printed = run(std::string(c.line) + "\necho still here\n");
        EXPECT_NE(printed.find(c.error), std::string::npos) << printed;
        EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 2) << printed;
        EXPECT_NE(printed.find("still here"), std::string::npos);
    }
    int code = 0;
    // In strict mode the first refused line ends the run with code 2, so the echo is not reached.
    std::string printed = run("frobnicate\necho never\n", true, &code);
    EXPECT_EQ(code, 2);
    EXPECT_EQ(printed.find("never"), std::string::npos);
}

TEST(SplitWords, QuotesKeepBlanksAndBackslashQuoteIsAQuote) {
    // Blanks and tabs separate words, and a quoted part may begin in the middle of one: /Main"
    // "Camera#T.f is a single word. Inside quotes a backslash escapes a quote or another backslash
    // and otherwise stays, as in \n. Outside quotes it is an ordinary character, and "" gives an
    // empty word.
    const struct {
        const char* line;
        std::vector<std::string> words;
    } cases[] = {
        {"get  /A#T.f\t", {"get", "/A#T.f"}},
        {"get \"/Main Camera#Camera.depth\"", {"get", "/Main Camera#Camera.depth"}},
        {"/Main\" \"Camera#T.f", {"/Main Camera#T.f"}},
        {"say \"a \\\"quoted\\\" word\" end", {"say", "a \"quoted\" word", "end"}},
        {"\"back\\\\slash\" \"\\n stays\"", {"back\\slash", "\\n stays"}},
        {"C:\\dir\\file \"\"", {"C:\\dir\\file", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::string error;
        EXPECT_EQ(split_words(c.line, &error), c.words);
        EXPECT_EQ(error, "");
    }
    std::string error;
    // The words are returned even when a quote stays open, so a caller has to look at the error
    // text to know that the line is bad.
    EXPECT_EQ(split_words("get \"open", &error), (std::vector<std::string>{"get", "open"}));
    EXPECT_EQ(error, "a quote is not closed");
}

TEST_F(ConsoleTest, QuotedWordsNameObjectsWithSpacesInEveryCommand) {
    session.content().add_scene_text("Spaced", R"({"objects": [
      {"name": "Main Camera", "components": [{"type": "HookReporter", "label": "cam", "frames_logged": 0}]},
      {"name": "Say \"hi\""}]})");
    ASSERT_TRUE(session.world().load_scene_now("Spaced"));
    std::string printed = run(
        "set \"/Main Camera#HookReporter.label\" \"a \\\"quoted\\\" label\"\n"
        "get \"/Main Camera#HookReporter.label\"\n"
        "call \"/Main Camera\" Report\n"
        "active \"/Say \\\"hi\\\"\" false\n"
        "pref set-string \"Two words\" \"Red Deer\"\n"
        "pref get \"Two words\"\n");
    // Printed strings are wrapped in quotes but not escaped, so the inner quotes appear bare and
    // this output could not be fed back in as a command.
    EXPECT_EQ(printed,
              "/Main Camera#HookReporter.label = \"a \"quoted\" label\"\n"
              "/Say \"hi\" active = false\n"
              "pref Two words = \"Red Deer\"\n");
    EXPECT_TRUE(log.contains("a \"quoted\" label report at"));
}

TEST_F(ConsoleTest, HelpListsEveryRegisteredCommandWithItsArguments) {
    // The handler does nothing; the test needs just the usage text that is registered with it.
    console.add_command("frob", "frob PATH [TIMES]", [](Console&, const Console::Args&, std::string_view) { return true; });
    const std::string all = run("help\n");
    // Each usage ends in a line break, so a text that carries on after the expected arguments does
    // not match.
    for (const char* usage : {"step [N]\n", "load NAME\n", "call PATH[#Type] OP [ARG]\n",
                              "get PATH#Type.field | get Type::field\n", "help [COMMAND]\n", "frob PATH [TIMES]\n"})
        EXPECT_NE(all.find(usage), std::string::npos) << usage << " in\n" << all;
    EXPECT_EQ(run("help frob\n"), "frob PATH [TIMES]\n");
}

TEST_F(ConsoleTest, LoadAndQuit) {
    session.content().add_scene_text("Other", R"({"objects": [{"name": "Elsewhere"}]})");
    // The line after load already finds the new scene's object, so the change happens at once.
    // Nothing after quit is carried out.
    std::string printed = run("load Other\nactive /Elsewhere\nquit\necho after quit\n");
    EXPECT_EQ(printed, "/Elsewhere active = true\n");
    EXPECT_TRUE(console.quit_requested());
}

TEST(SceneKeeperTest, EachSceneSetKeepsItsOwnKeeper) {
    LogCapture log;
    // The keeper of a scene set that is gone must not be taken for this one's.
    for (int run = 0; run < 2; ++run) {
        SessionOptions o;
        // Both passes start with empty prefs, so the second cannot pick up anything stored by the
        // first.
        o.memory_prefs = true;
        Session session(o);
        ASSERT_TRUE(session.world().load_scene_now("Demo"));
        session.world().step(0.1f);
        // The scene change is asked for here and takes place in the step that follows. The keeper
        // lives through it and counts Demo and Demo2.
        session.world().load_scene("Demo2");
        session.world().step(0.1f);
        auto* keeper = session.world().find_path("/Keeper")->get_component<demo::SceneKeeper>();
        ASSERT_NE(keeper, nullptr);
        EXPECT_EQ(keeper->scenes_seen, 2) << "run " << run;
    }
}
