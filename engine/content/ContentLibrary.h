#pragma once
// Scene and template files under content/: checked in full before anything is built.
//
// A scene file holds {"objects": [...]}; a template file holds one object. An object:
//   {"name": "Player", "tag": "Player", "layer": 8, "active": true,
//    "position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//    "components": [{"type": "FPSPlayer", "enabled": true, "maxHealth": 100,
//                    "gameManager": "/Hunt/GameManager"}],
//    "children": [...]}
// A placed template: {"template": "Raptor", "name": "Raptor1", "position": [...],
//    "overrides": {"#AttackingAI.health": 50, "Body/Head#Collider.enabled": false}}
// References are paths: "/Root/Child" from the scene's roots, "~/Child" from the root of
// the file (or template) that holds the reference, "~" for that root itself.
// Built, and before any hook runs, every component gets its type's load check (LoadReport):
// a scene with an error is taken down again; a template made in play is checked at its first copy.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"

namespace fh {

struct ContentPlan;

class ContentLibrary {
public:
    explicit ContentLibrary(std::filesystem::path root);
    ~ContentLibrary();
    ContentLibrary(const ContentLibrary&) = delete;
    ContentLibrary& operator=(const ContentLibrary&) = delete;

    const std::filesystem::path& root() const { return root_; }

    // Gives the scene set its scene builder, template finder and scene list
    // (content/scenes/list.json, the build order).
    void attach(World& world);

    // Checks a scene; every problem goes to errors as "file: object path: field: what".
    World::SceneBuild prepare_scene(const std::string& name, std::vector<std::string>& errors);
    // The same for scene text that does not come from a file (tests, tools).
    World::SceneBuild prepare_scene_text(std::string_view json, const std::string& source,
                                         std::vector<std::string>& errors);
    // A scene that exists only in memory, under a name the scene set can load.
    void add_scene_text(const std::string& name, std::string json);
    void add_template_text(const std::string& name, std::string json);

    // Fields whose text names an entry of a catalogue (FieldInfo::catalogue, e.g. "sound
    // clip") are checked at load by the check given for it: "" or what is wrong.
    using NameCheck = std::function<std::string(std::string_view text)>;
    void set_name_check(const std::string& catalogue, NameCheck check);

    TemplateRef find_template(const std::string& name, std::vector<std::string>& errors);
    std::vector<std::string> scene_list(std::vector<std::string>& errors) const;

private:
    class FileTemplate;
    std::shared_ptr<const ContentPlan> load_plan(const std::string& source, std::string_view text, bool is_template,
                                                 std::vector<std::string>& errors);

    std::filesystem::path root_;
    World* world_ = nullptr;
    std::map<std::string, std::string> scene_texts_;
    std::map<std::string, std::string> template_texts_;
    std::map<std::string, std::shared_ptr<FileTemplate>> templates_;
    std::map<std::string, NameCheck, std::less<>> name_checks_;
    TemplateFinder finder_;  // what the templates' fields are set from
};

}  // namespace fh
