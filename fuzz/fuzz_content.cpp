// Scene and template text through the loader: every input is refused with errors or
// builds as the game would build it; nothing may crash, hang, or grow without bound.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/AllTypes.h"
#include "app/Session.h"
#include "engine/core/Log.h"

namespace {

std::unique_ptr<fh::Session> session;  // the shipped content, a store in memory

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fh::register_all_types();
    fh::SessionOptions options;
    options.content_dir = FH_CONTENT_DIR;
    options.memory_prefs = true;
    fh::LogCapture quiet;
    session = std::make_unique<fh::Session>(options);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    fh::LogCapture quiet;
    fh::ContentLibrary& content = session->content();
    std::vector<std::string> errors;
    // As a scene, built when it checks out.
    if (content.prepare_scene_text(text, "fuzz.json", errors)) {
        content.add_scene_text("Fuzzed", text);
        session->world().load_scene_now("Fuzzed");
    }
    // As a template placed by a scene.
    errors.clear();
    content.add_template_text("Fuzzed", text);
    content.prepare_scene_text(R"({"objects": [{"template": "Fuzzed", "name": "F"}]})", "placing.json", errors);
    return 0;
}
