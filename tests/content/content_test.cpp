/*
 * Turns scene and template JSON into live objects through ContentLibrary and checks either the
 * result in the World or the wording of the refusal. ContentTest registers the test scripts,
 * attaches a library to a world and adds a Raptor template. Scene text is then prepared, which
 * collects errors, and is loaded by name if it passed. Linker offers the loader fields of many
 * kinds to fill, and Door reports its own gaps when a scene is loaded or a template is copied.
 * ContentFolderTest works on a real folder with symbolic links.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/TestScripts.h"
#include "engine/content/ContentLibrary.h"

using namespace fh;
using namespace fh::test;

namespace {

// A script with one field for each kind of value the loader has to convert, from plain numbers to
// references, lists, templates and enum names.
class Linker : public Script {
    FH_COMPONENT(Linker)
public:
    int count = 0;
    float speed = 1;
    bool armed = false;
    Vec3 offset{};
    Color tint{};
    ObjectRef target;
    // Refers to a component, whereas an ObjectRef refers to an object. In JSON the component is
    // written as "/Hunt/Panel#Recorder", or as an object path whose object carries one.
    Ref<Recorder> recorder;
    std::vector<ObjectRef> points;
    std::vector<int> numbers;
    TemplateRef spawn;
    enum class Gun { Sniper, Asualt, Shotgun } gun = Gun::Sniper;

    // Notes whether the target was already resolved when the hook ran. The flag is not registered
    // as a field, so content cannot set it.
    void on_create() override { created_with_target = target.get() != nullptr; }
    bool created_with_target = false;
};

const TypeInfo& Linker::static_type() {
    // The names given here are the ones JSON has to use. A key that is not registered is refused
    // as an unknown field.
    return define_type<Linker>("Linker", [](auto& t) {
        t.template base<Script>();
        t.field("count", &Linker::count);
        t.field("speed", &Linker::speed);
        t.field("armed", &Linker::armed);
        t.field("offset", &Linker::offset);
        t.field("tint", &Linker::tint);
        t.field("target", &Linker::target);
        t.field("recorder", &Linker::recorder);
        t.field("points", &Linker::points);
        t.field("numbers", &Linker::numbers);
        t.field("spawn", &Linker::spawn);
        // The names stand in the order of the enumerators: "Shotgun" is third and gives
        // Gun::Shotgun. The spelling is what content must write, so a change here breaks scenes
        // that use the name.
        t.enum_field("gun", &Linker::gun, {"Sniper", "Asualt", "Shotgun"});
    });
}

// A door that needs its lock to work and tolerates a missing bell.
class Door : public Script {
    FH_COMPONENT(Door)
public:
    ObjectRef lock;
    ObjectRef bell;

private:
    // An error refuses the whole scene or copy, a warning lets it go ahead. The report adds the
    // object path and the type, so the text here starts with the field.
    void check_load(LoadReport& r) const {
        if (!lock) r.error("lock", "not set; the door cannot open");
        if (!bell) r.warn("bell", "not set; nobody hears the door");
    }
};

const TypeInfo& Door::static_type() {
    return define_type<Door>("Door", [](auto& t) {
        t.template base<Script>();
        t.field("lock", &Door::lock);
        t.field("bell", &Door::bell);
        // The private check can be named here because static_type is itself a member of Door.
        t.check(&Door::check_load);
    });
}

struct ContentTest : testing::Test {
    void SetUp() override {
        // The types have to be known before any text that names them is prepared; otherwise they
        // count as unknown component types.
        TypeRegistry::global().add<Recorder>();
        TypeRegistry::global().add<Linker>();
        TypeRegistry::global().add<Door>();
        // Attaching lets the world find scenes by name in this library, which load() relies on.
        lib.attach(world);
        // The Linker sits two levels down and points back with "~", the root of its own tree. Each
        // copy must resolve that to itself, which the placement tests check.
        lib.add_template_text("Raptor", R"({
            "name": "Raptor", "tag": "Enemy",
            "components": [{"type": "Recorder", "label": "raptor"}],
            "children": [
              {"name": "Body", "children": [{"name": "Head", "tag": "AttackHead",
                 "components": [{"type": "Linker", "target": "~", "recorder": "~"}]}]}
            ]})");
    }

    // Loads a scene from text; returns the errors.
    std::vector<std::string> load(const std::string& text) {
        std::vector<std::string> errors;
        // This pass serves to collect errors; its result is merely tested for success. The world
        // then prepares the text again when it loads the scene by name. Warnings from load checks
        // are not in the returned list but in the log.
        auto build = lib.prepare_scene_text(text, "test.json", errors);
        if (build) {
            lib.add_scene_text("Test", text);
            EXPECT_TRUE(world.load_scene_now("Test"));
        }
        return errors;
    }

    World world;
    // The folder does not exist, so content can come from the added texts alone.
    ContentLibrary lib{"/nonexistent-content"};
};

// Puts each entry on its own line, for failure messages and for searching several errors at once.
std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (auto& e : v) s += e + "\n";
    return s;
}
}  // namespace

TEST_F(ContentTest, BuildsObjectsFieldsAndReferences) {
    auto errors = load(R"({"objects": [
      {"name": "Hunt", "children": [
        {"name": "Panel", "active": false, "components": [{"type": "Recorder", "label": "panel"}]},
        {"name": "Manager", "layer": 8, "tag": "GameController", "position": [1, 2, 3], "rotation": [0, 90, 0],
         "components": [{"type": "Linker", "count": 3, "speed": 2.5, "armed": true, "offset": [1, 0, 0],
            "tint": [1, 0, 0], "target": "/Hunt/Panel", "recorder": "/Hunt/Panel#Recorder",
            "points": ["/Hunt/Panel", "~/Manager"], "numbers": [1, 2], "gun": "Shotgun", "spawn": "Raptor"}]}
      ]}]})");
    // Stops here with the errors in the message, because the checks below would otherwise follow
    // null pointers.
    ASSERT_TRUE(errors.empty()) << joined(errors);
    SceneObject* manager = world.find_path("/Hunt/Manager");
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->layer(), 8);
    EXPECT_EQ(manager->tag(), "GameController");
    // A turn of 90 degrees about y points forward along +x. The tolerance takes up the rounding of
    // the rotation.
    EXPECT_NEAR(manager->transform().forward().x, 1.0f, 1e-4f);
    auto* l = manager->get_component<Linker>();
    EXPECT_EQ(l->count, 3);
    EXPECT_FLOAT_EQ(l->speed, 2.5f);
    EXPECT_TRUE(l->armed);
    // Three numbers are enough for a colour; alpha then becomes 1.
    EXPECT_EQ(l->tint, (Color{1, 0, 0, 1}));
    // The panel is inactive, and both the reference and the path search still find it.
    EXPECT_EQ(l->target.get(), world.find_path("/Hunt/Panel"));
    EXPECT_TRUE(l->created_with_target);  // references are in place before on_create
    ASSERT_TRUE(l->recorder);
    EXPECT_EQ(l->recorder->label, "panel");
    ASSERT_EQ(l->points.size(), 2u);
    // In a scene "~" is the root of the tree the object stands in, here /Hunt, so "~/Manager" is
    // the object itself.
    EXPECT_EQ(l->points[1].get(), manager);
    EXPECT_EQ(l->numbers, (std::vector<int>{1, 2}));
    EXPECT_EQ(l->gun, Linker::Gun::Shotgun);
    ASSERT_TRUE(l->spawn);
    EXPECT_EQ(l->spawn->name(), "Raptor");
    EXPECT_FALSE(world.find_path("/Hunt/Panel")->active_self());
}

TEST_F(ContentTest, PlacedTemplatesTakeOverridesAndKeepInnerReferences) {
    // An override key is a path inside the template followed by "#Type.field" for a component or
    // ".property" for the object. With no path it means the root, as in "#Recorder.label".
    auto errors = load(R"({"objects": [
      {"template": "Raptor", "name": "Raptor1", "position": [5, 0, 0],
       "overrides": {"#Recorder.label": "first", "Body/Head.tag": "Head", "Body/Head#Linker.count": 7}},
      {"template": "Raptor", "name": "Raptor2"}]})");
    ASSERT_TRUE(errors.empty()) << joined(errors);
    SceneObject* r1 = world.find_path("/Raptor1");
    SceneObject* head1 = world.find_path("/Raptor1/Body/Head");
    SceneObject* head2 = world.find_path("/Raptor2/Body/Head");
    ASSERT_TRUE(r1 && head1 && head2);
    EXPECT_EQ(r1->get_component<Recorder>()->label, "first");
    // The second copy keeps the template's values, so an override changes its own copy and not the
    // shared template.
    EXPECT_EQ(world.find_path("/Raptor2")->get_component<Recorder>()->label, "raptor");
    EXPECT_EQ(head1->tag(), "Head");
    EXPECT_EQ(head2->tag(), "AttackHead");
    EXPECT_EQ(head1->get_component<Linker>()->count, 7);
    // "~" in the template means each copy's own root.
    EXPECT_EQ(head1->get_component<Linker>()->target.get(), r1);
    EXPECT_EQ(head2->get_component<Linker>()->target.get(), world.find_path("/Raptor2"));
    EXPECT_EQ(r1->transform().position(), (Vec3{5, 0, 0}));
}

TEST_F(ContentTest, TemplateInstantiatedAtRunTime) {
    ASSERT_TRUE(load(R"({"objects": [{"name": "Spawner", "components": [{"type": "Linker", "spawn": "Raptor"}]}]})").empty());
    auto* l = world.find_by_name("Spawner")->get_component<Linker>();
    // Drops what the scene load may have written, so the first entry is the first hook of the new
    // copy.
    journal().clear();
    SceneObject* made = world.instantiate(*l->spawn, {0, 0, 9}, Quat::identity());
    ASSERT_NE(made, nullptr);
    // The copy gets the template's name and stands at the top of the scene.
    EXPECT_EQ(made->path(), "/Raptor");
    EXPECT_EQ(journal().front(), "raptor.create");
    EXPECT_EQ(made->transform().find("Body/Head")->object().get_component<Linker>()->target.get(), made);
}

TEST_F(ContentTest, TemplateFieldsAreFoundInTheLibraryThatLoadsThemWhateverWorldCameLast) {
    // A second scene set, made later and with no templates of its own, must not be asked.
    World other;
    ContentLibrary other_lib{"/nonexistent-content"};
    // Attached last and without a Raptor: if the lookup went to the latest library, the reference
    // would stay empty.
    other_lib.attach(other);
    LogCapture log;
    ASSERT_TRUE(load(R"({"objects": [{"name": "Spawner", "components": [{"type": "Linker", "spawn": "Raptor"}]}]})").empty());
    auto* l = world.find_by_name("Spawner")->get_component<Linker>();
    ASSERT_TRUE(l->spawn) << joined(log.lines());
    EXPECT_EQ(l->spawn->name(), "Raptor");
    // An empty log also rules out a lookup that failed first and then found the template
    // elsewhere.
    EXPECT_TRUE(log.lines().empty()) << joined(log.lines());
}

TEST_F(ContentTest, LoadChecksWarnOnceAboutGapsAndRefuseAnUnworkableScene) {
    LogCapture log;
    ASSERT_TRUE(load(R"({"objects": [{"name": "Lock"},
      {"name": "Hall", "children": [{"name": "Door", "components": [{"type": "Door", "lock": "/Lock"}]}]}]})").empty());
    // The comparison covers the whole log, so a second warning would fail it as surely as none.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"scene Test: /Hall/Door: Door.bell: not set; nobody hears the door"}));
    EXPECT_NE(world.find_path("/Hall/Door"), nullptr);
    log.clear();
    world.step(0.1f);
    EXPECT_TRUE(log.lines().empty()) << joined(log.lines());

    // No lock: the scene cannot work and is not started; nothing of it stays.
    lib.add_scene_text("Locked", R"({"objects": [{"name": "Door", "components": [
        {"type": "Recorder", "label": "door"}, {"type": "Door", "bell": "~"}]}]})");
    journal().clear();
    log.clear();
    EXPECT_FALSE(world.load_scene_now("Locked"));
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"scene Locked: /Door: Door.lock: not set; the door cannot open"}));
    EXPECT_EQ(world.find_path("/Door"), nullptr);
    EXPECT_TRUE(journal().empty()) << "no hook of a refused scene runs: " << joined(journal());
    // No scene is active after this refusal. A scene whose text cannot be prepared is turned away
    // earlier, and there the old scene stays active, as RefusedSceneIsNotStartedAndTheOldOneStays
    // shows.
    EXPECT_EQ(world.active_scene_name(), "");
}

TEST_F(ContentTest, ATemplateMadeInPlayIsCheckedAtItsFirstCopy) {
    lib.add_template_text("Bellless", R"({"name": "Bellless", "children": [{"name": "Lock"}],
        "components": [{"type": "Door", "lock": "~/Lock"}]})");
    lib.add_template_text("Lockless", R"({"name": "Lockless", "components": [{"type": "Door", "bell": "~"}]})");
    ASSERT_TRUE(load(R"({"objects": [{"name": "Spawner", "components": [{"type": "Linker", "spawn": "Bellless"}]}]})").empty());
    std::vector<std::string> errors;
    TemplateRef bellless = lib.find_template("Bellless", errors);
    TemplateRef lockless = lib.find_template("Lockless", errors);
    ASSERT_TRUE(bellless && lockless) << joined(errors);
    // Opened after the scene load, so the log holds just what the copies below cause.
    LogCapture log;
    EXPECT_NE(world.instantiate(*bellless), nullptr);
    EXPECT_NE(world.instantiate(*bellless), nullptr);
    // Two copies are made and one warning is given: the gap belongs to the template, so it is not
    // told again for each copy.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"template Bellless: /Bellless: Door.bell: not set; nobody hears the door"}));
    log.clear();
    // The refusal holds for each attempt, and both return null, though the reason is logged at the
    // first one only.
    EXPECT_EQ(world.instantiate(*lockless), nullptr);
    EXPECT_EQ(world.instantiate(*lockless), nullptr);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"template Lockless: /Lockless: Door.lock: not set; the door cannot open"}));
    EXPECT_EQ(world.find_path("/Lockless"), nullptr);
}

TEST_F(ContentTest, BadScenesAreRefusedNamingFileObjectAndField) {
    // The message is searched for as a part of the errors. The expected texts lead from the file
    // to the object path to the field, so an author can find the spot. The template placed without
    // a name is reported under the template's own, /Raptor.
    struct Case {
        const char* what;
        const char* text;
        const char* message;
    } cases[] = {
        {"malformed JSON", "{\"objects\": [\n  {\"name\": \"A\",,}\n]}", "test.json: line 2"},
        {"unknown type", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "test.json: /A: unknown component type Nope"},
        {"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "Linker", "cnt": 1}]}]})",
         "test.json: /A: Linker.cnt: unknown field"},
        {"wrong kind", R"({"objects": [{"name": "A", "components": [{"type": "Linker", "count": "three"}]}]})",
         "test.json: /A: Linker.count: expected an integer"},
        {"fraction for an int", R"({"objects": [{"name": "A", "components": [{"type": "Linker", "count": 1.5}]}]})",
         "test.json: /A: Linker.count: expected an integer"},
        {"wrong vector", R"({"objects": [{"name": "A", "position": [1, 2]}]})", "test.json: /A: position: expected [x, y, z]"},
        {"reference to nothing",
         R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Linker", "target": "/A/C"}]}]}]})",
         "test.json: /A/B: Linker.target: reference to nothing: /A/C"},
        {"reference without the component",
         R"({"objects": [{"name": "A", "components": [{"type": "Linker", "recorder": "/A"}]}]})",
         "test.json: /A: Linker.recorder: /A has no Recorder"},
        {"missing template", R"({"objects": [{"name": "A", "components": [{"type": "Linker", "spawn": "Nope"}]}]})",
         "test.json: /A: Linker.spawn: no template named \"Nope\""},
        {"unknown enum name", R"({"objects": [{"name": "A", "components": [{"type": "Linker", "gun": "Bow"}]}]})",
         "test.json: /A: Linker.gun: unknown name \"Bow\""},
        {"bad override", R"({"objects": [{"template": "Raptor", "overrides": {"#Recorder.lable": "x"}}]})",
         "test.json: /Raptor: Recorder.lable: unknown field"},
        {"layer out of range", R"({"objects": [{"name": "A", "layer": 40}]})", "test.json: /A: layer: expected an integer 0-31"},
        {"unknown property", R"({"objects": [{"name": "A", "colour": 1}]})", "test.json: /A: colour: unknown object property"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> errors;
        // The text is only prepared here and nothing is loaded, so the cases cannot affect each
        // other through the world.
        auto build = lib.prepare_scene_text(c.text, "test.json", errors);
        EXPECT_FALSE(build);
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(joined(errors).find(c.message), std::string::npos) << joined(errors);
    }
}

TEST_F(ContentTest, RefusedSceneIsNotStartedAndTheOldOneStays) {
    ASSERT_TRUE(load(R"({"objects": [{"name": "Old"}]})").empty());
    lib.add_scene_text("Broken", R"({"objects": [{"name": "New", "components": [{"type": "Nope"}]}]})");
    LogCapture log;
    // This merely asks for the scene; the step below attempts the change, and the refusal then
    // shows in the log.
    world.load_scene("Broken");
    world.step(0.1f);
    EXPECT_EQ(world.active_scene_name(), "Test");
    EXPECT_NE(world.find_by_name("Old"), nullptr);
    EXPECT_EQ(world.find_by_name("New"), nullptr);
    EXPECT_TRUE(log.contains("unknown component type Nope"));
}

// Content that once crashed or hung the game, or was taken silently.
TEST_F(ContentTest, ValuesBeyondWhatTheGameCanHoldAreRefusedNamingTheField) {
    // Several numbers are picked because wrapping would make them look harmless:
    // 18446744073709551611 is 2^64 - 5 and would become -5, 4294967297 is 2^32 + 1 and would
    // become 1, and the layer 4294967304 would become a valid 8. The value 1e39 fits a double but
    // not a float, whose largest is about 3.4e38, while 1e400 fits neither and already fails while
    // the JSON is read, so that message names a line and no field.
    struct Case {
        const char* what;
        const char* text;
        const char* message;
    } cases[] = {
        {"a number beyond a double", R"({"objects":[{"name":"A","components":[{"type":"Linker","speed":1e400}]}]})",
         "test.json: line 1"},
        {"a number beyond a float", R"({"objects":[{"name":"A","components":[{"type":"Linker","speed":1e39}]}]})",
         "test.json: /A: Linker.speed: 1e+39 is beyond a float's range"},
        {"a colour beyond a float", R"({"objects":[{"name":"A","components":[{"type":"Linker","tint":[1,-1e39,0]}]}]})",
         "test.json: /A: Linker.tint: -1e+39 is beyond a float's range"},
        {"an integer beyond 64 bits", R"({"objects":[{"name":"A","components":[{"type":"Linker","count":18446744073709551611}]}]})",
         "test.json: /A: Linker.count: integer out of range"},
        {"a list element beyond 32 bits", R"({"objects":[{"name":"A","components":[{"type":"Linker","numbers":[1, 4294967297]}]}]})",
         "test.json: /A: Linker.numbers: element 1: integer out of range"},
        {"a layer that wraps to a small one", R"({"objects":[{"name":"A","layer":4294967304}]})",
         "test.json: /A: layer: expected an integer 0-31"},
        {"a position far off the world", R"({"objects":[{"name":"Terrain","position":[-160, 0, 2147483648]}]})",
         "test.json: /Terrain: position: 2147483648 lies beyond the world's extent"},
        {"a scale far off the world", R"({"objects":[{"name":"A","children":[{"name":"B","scale":[1,1e30,1]}]}]})",
         "test.json: /A/B: scale: 1e+30 lies beyond the world's extent"},
        {"an override far off the world",
         R"({"objects":[{"template":"Raptor","overrides":{"Body.position":[0,0,-1e12]}}]})",
         "test.json: /Raptor/Body: position: -1000000000000.0 lies beyond"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> errors;
        // Declared outside the macro, because a variable made inside its statement would be gone
        // by the next line.
        World::SceneBuild build;
        ASSERT_NO_THROW(build = lib.prepare_scene_text(c.text, "test.json", errors));
        EXPECT_FALSE(build);
        EXPECT_NE(joined(errors).find(c.message), std::string::npos) << joined(errors);
    }
}

// For depth 2 the text holds an N inside an N, and the innermost one has an empty child list. That
// "[]" is the only one in the text, which the template case below makes use of.
std::string nested(int depth) {
    std::string s = R"({"objects": [)";
    for (int i = 0; i < depth; ++i) s += R"({"name": "N", "children": [)";
    for (int i = 0; i < depth; ++i) s += "]}";
    return s + "]}";
}

TEST_F(ContentTest, DeepNestingIsRefusedWithOneErrorAndAShallowerTreeLoads) {
    ASSERT_TRUE(load(nested(200)).empty());
    EXPECT_NE(world.find_path("/N/N/N/N/N/N/N/N/N/N/N/N/N/N/N/N/N/N/N/N/N"), nullptr);

    std::vector<std::string> errors;
    // Far beyond the limit, there must still be a single error and not one for each level.
    EXPECT_FALSE(lib.prepare_scene_text(nested(20000), "test.json", errors));
    ASSERT_EQ(errors.size(), 1u) << joined(errors);
    EXPECT_NE(errors[0].find("test.json: "), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("nested deeper than 256 levels"), std::string::npos) << errors[0];

    // A template placed deep enough counts its own levels too.
    lib.add_template_text("Deep", R"({"name": "D", "children": [{"name": "E", "children": [{"name": "F"}]}]})");
    // Puts the template into the innermost empty list: 255 levels of N and then D, E and F make
    // 258, which is over the limit of 256.
    std::string deep = nested(255);
    deep.replace(deep.find("[]"), 2, R"([{"template": "Deep"}])");
    errors.clear();
    EXPECT_FALSE(lib.prepare_scene_text(deep, "test.json", errors));
    EXPECT_NE(joined(errors).find("nested deeper than 256 levels"), std::string::npos) << joined(errors);
}

TEST_F(ContentTest, DuplicateNamesAndKeysAreRefusedNamingThePath) {
    // A repeated name would make a path ambiguous, and a repeated key would leave open which value
    // counts. A template placed without a name takes the template's own, so it clashes with a
    // plain object called Raptor.
    struct Case {
        const char* what;
        const char* text;
        const char* message;
    } cases[] = {
        {"two roots", R"({"objects": [{"name": "Hunt"}, {"name": "Hunt"}]})",
         "test.json: /Hunt: name: another object here is named \"Hunt\""},
        {"two children", R"({"objects": [{"name": "Hunt", "children": [{"name": "Panel"}, {"name": "X"}, {"name": "Panel"}]}]})",
         "test.json: /Hunt/Panel: name: another object here is named \"Panel\""},
        {"a placed template and a child", R"({"objects": [{"name": "Raptor"}, {"template": "Raptor"}]})",
         "test.json: /Raptor: name: another object here is named \"Raptor\""},
        {"two placements", R"({"objects": [{"template": "Raptor", "name": "R"}, {"template": "Raptor", "name": "R"}]})",
         "test.json: /R: name: another object here is named \"R\""},
        {"a key twice in an object", R"({"objects": [{"name": "Hunt", "children": [{"name": "A", "position": [1,2,3], "position": [0,0,0]}]}]})",
         "test.json: /Hunt/A: \"position\" is written twice in one object"},
        {"a key twice in a component", R"({"objects": [{"name": "A", "components": [{"type": "Linker", "count": 1, "count": 2}]}]})",
         "test.json: /A: \"count\" is written twice in one object"},
        {"the scene's own key twice", R"({"objects": [], "objects": []})", "test.json: /: \"objects\" is written twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> errors;
        EXPECT_FALSE(lib.prepare_scene_text(c.text, "test.json", errors));
        EXPECT_NE(joined(errors).find(c.message), std::string::npos) << joined(errors);
    }
    // Same names under different parents are fine.
    EXPECT_TRUE(load(R"({"objects": [{"name": "A", "children": [{"name": "X"}]}, {"name": "B", "children": [{"name": "X"}]}]})").empty());
}

TEST_F(ContentTest, AByteOrderMarkBeforeASceneOrATemplateIsAccepted) {
    // The three bytes are the UTF-8 byte order mark. The escape \xBF ends at the brace because
    // that is no hex digit; a letter from a to f in its place would be read as part of the escape.
    lib.add_template_text("Marked", "\xEF\xBB\xBF{\"name\": \"Marked\"}");
    // The scene carries the mark too and refers to the template, so a template refused for its
    // mark would show up among these errors.
    auto errors = load("\xEF\xBB\xBF{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Linker\", \"spawn\": \"Marked\"}]}]}");
    EXPECT_TRUE(errors.empty()) << joined(errors);
    EXPECT_NE(world.find_path("/A"), nullptr);
}

// A content folder on disk, with links in and out of it.
struct ContentFolderTest : testing::Test {
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "fh-content-XXXXXX").string();
        // mkdtemp replaces the X's in the string's own buffer, so the pattern has to be a writable
        // string and is copied to dir afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        std::filesystem::create_directories(dir / "content" / "scenes");
        std::filesystem::create_directories(dir / "content" / "templates");
        std::filesystem::create_directories(dir / "outside");
        // A well-formed scene, so that its place outside the content folder is the reason left for
        // refusing it.
        write(dir / "outside" / "Secret.json", R"({"objects": [{"name": "Secret"}]})");
        write(dir / "content" / "scenes" / "Inside.json", R"({"objects": [{"name": "Inside"}]})");
    }
    // Removing the tree deletes the links themselves and does not follow them.
    void TearDown() override { std::filesystem::remove_all(dir); }
    static void write(const std::filesystem::path& p, const std::string& text) { std::ofstream(p) << text; }
    std::filesystem::path dir;
};

TEST_F(ContentFolderTest, FilesReachedThroughALinkMustLieInsideTheFolder) {
    namespace fs = std::filesystem;
    fs::create_symlink(dir / "outside" / "Secret.json", dir / "content" / "scenes" / "Out.json");
    // A linked folder leads outside as well, next to the linked file of the same name below.
    fs::create_symlink(dir / "outside", dir / "content" / "templates" / "more");
    fs::create_symlink(dir / "outside" / "Secret.json", dir / "content" / "templates" / "Secret.json");
    // A relative target is resolved from the link's own folder, so this one stays within scenes.
    fs::create_symlink("Inside.json", dir / "content" / "scenes" / "Alias.json");
    ContentLibrary lib(dir / "content");

    std::vector<std::string> errors;
    EXPECT_FALSE(lib.prepare_scene("Out", errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("leads outside the content folder"), std::string::npos) << errors[0];
    errors.clear();
    EXPECT_FALSE(lib.find_template("Secret", errors));
    // Secret can be reached both through the linked file and through the linked folder, and a
    // single error is expected.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("leads outside the content folder"), std::string::npos) << errors[0];

    errors.clear();
    // The message after << is evaluated only if the check fails. On success the list is empty and
    // at(0) would throw.
    EXPECT_TRUE(lib.prepare_scene("Alias", errors)) << errors.at(0);  // a link that stays inside is fine
    EXPECT_TRUE(lib.prepare_scene("Inside", errors));
    EXPECT_TRUE(errors.empty());
}
