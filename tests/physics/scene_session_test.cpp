// Physics as a session runs it: authored in a scene file, cast from the console, tapped
// through the main camera.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "app/Console.h"
#include "app/Session.h"
#include "app/commands/PhysicsCommands.h"
#include "engine/core/Log.h"
#include "engine/physics/TerrainCollider.h"

using namespace fh;

namespace {

// Loads a scene from text into a full Session and reaches its physics from outside: by console
// command, by screen touch and by direct rays onto authored terrain. A small script counts the
// taps delivered to its object, which is how the touch test sees where a tap landed. Setup order
// matters, as the script type must be registered before the scene that names it is loaded, and one
// step runs before a test asks anything.
class Tappable : public Script {
    FH_COMPONENT(Tappable)
public:
    int taps = 0;
    void on_tap() override { ++taps; }
};

// The name given here is the one the scene text uses as a component's "type". The lambda is
// generic, so base needs the template keyword to parse as a member template.
const TypeInfo& Tappable::static_type() {
    return define_type<Tappable>("Tappable", [](auto& t) {
        t.template base<Script>();
        t.field("taps", &Tappable::taps);
    });
}

// Camera at (0, 1, -10) looking along +z at a 2 m crate on layer 8; rolling ground
// below everything; a ball off to the side.
constexpr const char* scene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1, -10],
   "components": [{"type": "Camera", "field_of_view": 60}]},
  {"name": "Ground", "position": [-50, 0, -50],
   "components": [{"type": "TerrainCollider", "columns": 101, "rows": 101, "cell_size": 1,
                   "base_height": -1, "hill_height": 0.5, "hill_size": 20, "seed": 3}]},
  {"name": "Crate", "position": [0, 1, 0], "layer": 8,
   "components": [{"type": "BoxCollider", "size": [2, 2, 2]}, {"type": "Tappable"}]},
  {"name": "Ball", "position": [20, 1, 0],
   "components": [{"type": "SphereCollider", "radius": 1}, {"type": "Tappable"}]}
]})";

// Members are built in the order they are declared, not in initializer order. The console is made
// from the session and the stream, so it has to stay below both.
struct SessionPhysicsTest : testing::Test {
    SessionPhysicsTest() : session(options()), console(session.world(), session.prefs(), out) {}
    static SessionOptions options() {
        SessionOptions o;
        o.memory_prefs = true;
        return o;
    }
    void SetUp() override {
        TypeRegistry::global().add<Tappable>();
        add_physics_commands(console, session.physics());
        session.content().add_scene_text("Range", scene);
        ASSERT_TRUE(session.world().load_scene_now("Range"));
        session.world().step(1.0f / 60);
    }
    // Clears the stream first, so the result holds this command's output alone. Whether the
    // command succeeded is dropped, which is why the bad lines below call run_line directly.
    std::string run(const std::string& line) {
        out.str("");
        console.run_line(line);
        return out.str();
    }
    // The path must name an existing object with a Tappable, since neither lookup is checked for
    // null.
    int taps(const char* path) { return session.world().find_path(path)->get_component<Tappable>()->taps; }

    LogCapture log;
    std::ostringstream out;
    Session session;
    Console console;
};

}  // namespace

TEST_F(SessionPhysicsTest, RaycastCommandPrintsTheHitOrNone) {
    // The crate is 2 m deep around z = 0, so its near face is at z = -1, 9 m from the start at
    // -10.
    EXPECT_EQ(run("raycast 0 1 -10 0 0 1 100"), "raycast = /Crate at (0, 1, -1) distance 9\n");
    // The last argument is a layer mask: 256 is 1 << 8, the crate's layer. It may also be written
    // in hex, as in the next call.
    EXPECT_EQ(run("raycast 0 1 -10 0 0 1 100 256"), "raycast = /Crate at (0, 1, -1) distance 9\n");
    EXPECT_EQ(run("raycast 0 1 -10 0 0 1 100 0x1"), "raycast = none\n");  // layer 8 masked out
    EXPECT_EQ(run("raycast 0 1 -10 0 0 1 5"), "raycast = none\n");          // too short
    // Straight down onto the ball, whose top is at 1 + 1 = 2, so 3 m below the start.
    EXPECT_EQ(run("raycast 20 5 0 0 -1 0 10"), "raycast = /Ball at (20, 2, 0) distance 3\n");

    // In turn: no length, a negative mask, a mask that is a word, a zero direction, a zero length
    // and a coordinate that is not a number.
    for (const char* bad : {"raycast 0 1 -10 0 0 1", "raycast 0 1 -10 0 0 1 100 -1", "raycast 0 1 -10 0 0 1 100 lots",
                            "raycast 0 1 -10 0 0 0 100", "raycast 0 1 -10 0 0 1 0", "raycast a 1 -10 0 0 1 100"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(console.run_line(bad));
    }
}

TEST_F(SessionPhysicsTest, TapReachesTheScriptsOfTheObjectUnderIt) {
    ScriptedInput& input = session.scripted_input();
    input.touch_begin({640, 360});  // the middle of the 1280 x 720 screen: the crate
    // A touch is only queued until the world steps, so each change of input is followed by one.
    session.world().step(1.0f / 60);
    EXPECT_EQ(taps("/Crate"), 1);
    session.world().step(1.0f / 60);  // holding is no second tap
    input.touch_end({640, 360});
    session.world().step(1.0f / 60);
    EXPECT_EQ(taps("/Crate"), 1);

    input.touch_begin({10, 10});  // low on the left: the ground, which has no script
    session.world().step(1.0f / 60);
    input.touch_end({10, 10});
    session.world().step(1.0f / 60);
    EXPECT_EQ(taps("/Crate"), 1);
    EXPECT_EQ(taps("/Ball"), 0);
}

TEST_F(SessionPhysicsTest, AuthoredTerrainIsWhereItsHeightsSayAndTheSeedFixesThem) {
    auto* ground = session.world().find_path("/Ground")->get_component<TerrainCollider>();
    ASSERT_TRUE(ground->in_world());
    float lo = 1e9f, hi = -1e9f;
    for (float x : {-45.0f, -12.3f, 0.5f, 17.0f, 44.2f})
        for (float z : {-40.0f, -3.7f, 9.9f, 38.0f}) {
            // Leaving out layer 8 keeps the crate from covering the ground. The ball shares the
            // ground's layer, so it can still be hit and is skipped by name.
            auto hit = session.physics().raycast({x, 10, z}, {0, -1, 0}, 30, ~layer_bit(8));
            auto h = ground->height_at({x, 0, z});
            ASSERT_TRUE(hit && h) << x << ", " << z;
            if (hit->object->name() != "Ground") continue;  // the crate or the ball
            EXPECT_NEAR(hit->point.y, *h, 2e-3f) << x << ", " << z;
            lo = std::min(lo, *h);
            hi = std::max(hi, *h);
        }
    EXPECT_GT(hi - lo, 0.2f);  // hills, not flat ground
    // Heights stay within base_height plus or minus hill_height: -1 - 0.5 = -1.5 and -1 + 0.5 =
    // -0.5, with a little slack for rounding.
    EXPECT_GE(lo, -1.5f - 1e-4f);
    EXPECT_LE(hi, -0.5f + 1e-4f);
    // 101 columns of 1 m make 100 cells, from x = -50 to 50, so 60 is off the grid and has no
    // height.
    EXPECT_FALSE(ground->height_at({60, 0, 0}));

    // The twin is not placed where Ground is, so equal samples show that they come from the
    // settings and seed and not from the position.
    SceneObject& twin = session.world().create_object("Twin");
    auto& same = twin.add_component<TerrainCollider>();
    same.columns = same.rows = 101;
    same.cell_size = 1;
    same.base_height = -1;
    same.hill_height = 0.5f;
    same.hill_size = 20;
    same.seed = 3;
    same.refresh();
    EXPECT_EQ(same.samples(), ground->samples());
    // Only the seed differs now, and refresh() is called again so that the samples are rebuilt
    // from it.
    same.seed = 4;
    same.refresh();
    EXPECT_NE(same.samples(), ground->samples());
}
