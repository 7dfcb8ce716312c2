#pragma once
// A scene set with the content loader and the widget types, for widget tests.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/ContentLibrary.h"
#include "engine/ui/UiTypes.h"
#include "ui/UiTestScripts.h"

namespace fh::test {

struct UiFixture : testing::Test {
    UiFixture() {
        register_ui_types();
        TypeRegistry::global().add<Receiver>();
        lib.attach(world);
        ui_journal().clear();
    }

    // Loads the scene text; returns the load errors, one a line ("" when it loaded).
    std::string load(const std::string& json) {
        std::vector<std::string> errors;
        if (lib.prepare_scene_text(json, "test.json", errors)) {
            lib.add_scene_text("Test", json);
            EXPECT_TRUE(world.load_scene_now("Test"));
        }
        std::string all;
        for (auto& e : errors) all += e + "\n";
        return all;
    }
    template <class T>
    T& at(const std::string& path) {
        SceneObject* o = world.find_path(path);
        EXPECT_NE(o, nullptr) << path;
        T* c = o ? o->get_component<T>() : nullptr;
        if (!c) throw std::runtime_error(path + " has no such component");
        return *c;
    }

    World world;
    ContentLibrary lib{"/nonexistent-content"};
};

}  // namespace fh::test
