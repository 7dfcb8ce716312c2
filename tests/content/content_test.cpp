#include <gtest/gtest.h>

#include "core/TestScripts.h"
#include "engine/content/ContentLibrary.h"

using namespace fh;
using namespace fh::test;

namespace {

class Linker : public Script {
    FH_COMPONENT(Linker)
public:
    int count = 0;
    float speed = 1;
    bool armed = false;
    Vec3 offset{};
    Color tint{};
    ObjectRef target;
    Ref<Recorder> recorder;
    std::vector<ObjectRef> points;
    std::vector<int> numbers;
    TemplateRef spawn;
    enum class Gun { Sniper, Asualt, Shotgun } gun = Gun::Sniper;

    void on_create() override { created_with_target = target.get() != nullptr; }
    bool created_with_target = false;
};

const TypeInfo& Linker::static_type() {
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
        t.enum_field("gun", &Linker::gun, {"Sniper", "Asualt", "Shotgun"});
    });
}

struct ContentTest : testing::Test {
    void SetUp() override {
        TypeRegistry::global().add<Recorder>();
        TypeRegistry::global().add<Linker>();
        lib.attach(world);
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
        auto build = lib.prepare_scene_text(text, "test.json", errors);
        if (build) {
            lib.add_scene_text("Test", text);
            EXPECT_TRUE(world.load_scene_now("Test"));
        }
        return errors;
    }

    World world;
    ContentLibrary lib{"/nonexistent-content"};
};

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
    ASSERT_TRUE(errors.empty()) << joined(errors);
    SceneObject* manager = world.find_path("/Hunt/Manager");
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->layer(), 8);
    EXPECT_EQ(manager->tag(), "GameController");
    EXPECT_NEAR(manager->transform().forward().x, 1.0f, 1e-4f);
    auto* l = manager->get_component<Linker>();
    EXPECT_EQ(l->count, 3);
    EXPECT_FLOAT_EQ(l->speed, 2.5f);
    EXPECT_TRUE(l->armed);
    EXPECT_EQ(l->tint, (Color{1, 0, 0, 1}));
    EXPECT_EQ(l->target.get(), world.find_path("/Hunt/Panel"));
    EXPECT_TRUE(l->created_with_target);  // references are in place before on_create
    ASSERT_TRUE(l->recorder);
    EXPECT_EQ(l->recorder->label, "panel");
    ASSERT_EQ(l->points.size(), 2u);
    EXPECT_EQ(l->points[1].get(), manager);
    EXPECT_EQ(l->numbers, (std::vector<int>{1, 2}));
    EXPECT_EQ(l->gun, Linker::Gun::Shotgun);
    ASSERT_TRUE(l->spawn);
    EXPECT_EQ(l->spawn->name(), "Raptor");
    EXPECT_FALSE(world.find_path("/Hunt/Panel")->active_self());
}

TEST_F(ContentTest, PlacedTemplatesTakeOverridesAndKeepInnerReferences) {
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
    journal().clear();
    SceneObject* made = world.instantiate(*l->spawn, {0, 0, 9}, Quat::identity());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->path(), "/Raptor");
    EXPECT_EQ(journal().front(), "raptor.create");
    EXPECT_EQ(made->transform().find("Body/Head")->object().get_component<Linker>()->target.get(), made);
}

TEST_F(ContentTest, BadScenesAreRefusedNamingFileObjectAndField) {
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
    world.load_scene("Broken");
    world.step(0.1f);
    EXPECT_EQ(world.active_scene_name(), "Test");
    EXPECT_NE(world.find_by_name("Old"), nullptr);
    EXPECT_EQ(world.find_by_name("New"), nullptr);
    EXPECT_TRUE(log.contains("unknown component type Nope"));
}
